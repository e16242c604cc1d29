#pragma once

#include "framework/forms/DialogBase.h"

class QLineEdit;
class QPushButton;

namespace jxc {

// "操作员设置": code, name, password and its confirmation of one operator. An existing operator's
// password is not shown (only its hash is stored): left empty, it stays as it is.
class TfrmOperatorDetail : public TfrmDialogBase {
    Q_OBJECT
public:
    explicit TfrmOperatorDetail(QWidget* parent = nullptr);

    // 0 for a new operator.
    int OperatorId = 0;

    void InitForm() override;
    // "保存": the operator's save; closes the dialog when it went through.
    bool btnSaveClick();

    QLineEdit* dbeCode() const { return m_code; }
    QLineEdit* dbeName() const { return m_name; }
    QLineEdit* dbePassword() const { return m_password; }
    QLineEdit* dbePassword1() const { return m_password1; }
    QPushButton* btnSave() const { return m_save; }

private:
    QLineEdit* m_code;
    QLineEdit* m_name;
    QLineEdit* m_password;
    QLineEdit* m_password1;
    QPushButton* m_save;
    QPushButton* m_exit;
};

} // namespace jxc
