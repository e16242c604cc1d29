#pragma once

#include "db/OperatorLogin.h"
#include "framework/forms/DialogBase.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace jxc {

// "用户登录" on the current set: the operators by name (never their passwords), the password typed as
// asterisks; OK logs the chosen operator in (LoginAs), a wrong password keeps the dialog open.
class TfrmUserLogin : public TfrmDialogBase {
    Q_OBJECT
public:
    explicit TfrmUserLogin(QWidget* parent = nullptr);

    void InitForm() override;

    QComboBox* cmbUserName = nullptr;
    QLineEdit* edtPassword = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

public Q_SLOTS:
    void btnOKClick();
    void btnCancelClick();

protected:
    // The operators offered; nullopt when they cannot be read.
    virtual std::optional<QList<OperatorEntry>> loadOperators(Connection& conn);
    virtual bool login(Connection& conn, const QString& code, const QString& name, const QString& password);
};

} // namespace jxc
