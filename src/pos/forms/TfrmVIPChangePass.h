#pragma once

#include "framework/forms/DialogBase.h"

class QLineEdit;
class QPushButton;

namespace jxc {

// "更改储值卡会员密码": a card's password changed after its old one was given (PosPasswords).
class TfrmVIPChangePass : public TfrmDialogBase {
    Q_OBJECT
public:
    explicit TfrmVIPChangePass(QWidget* parent = nullptr);

    // "确定": the change; closes the form when it went through.
    bool btnOKClick();

    QLineEdit* edtVIPCardNo() const { return m_card; }
    QLineEdit* edtOldPass() const { return m_old; }
    QLineEdit* edtNewPass() const { return m_new; }
    QLineEdit* edtNewPass2() const { return m_new2; }

private:
    QLineEdit* m_card;
    QLineEdit* m_old;
    QLineEdit* m_new;
    QLineEdit* m_new2;
};

} // namespace jxc
