#pragma once

#include "framework/forms/DialogBase.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace jxc {

// "修改密码": the logged-in operator's own password.
class TfrmChangePass : public TfrmDialogBase {
    Q_OBJECT
public:
    explicit TfrmChangePass(QWidget* parent = nullptr);

    void InitForm() override;
    // "确定": closes when the password was changed.
    bool btnOKClick();

    QLineEdit* edtOldPass() const { return m_old; }
    QLineEdit* edtNewPass() const { return m_new; }
    QLineEdit* edtNewPass1() const { return m_new1; }

private:
    QLabel* m_user;
    QLineEdit* m_old;
    QLineEdit* m_new;
    QLineEdit* m_new1;
};

} // namespace jxc
