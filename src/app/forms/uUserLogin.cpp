/*
 * Implements the login dialog. InitForm fills the user combo box with the operators read from the
 * dialog's connection, using each operator's name as the item text and its code as the item data.
 * OK passes the chosen name, its code and the typed password to login, and accepts on success.
 * loadOperators and login are virtual wrappers over ListOperators and LoginAs.
 */
#include "uUserLogin.h"

#include "db/Connection.h"
#include "db/Messages.h"
#include "framework/forms/ButtonRow.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace jxc {

TfrmUserLogin::TfrmUserLogin(QWidget* parent) : TfrmDialogBase(parent) {
    setWindowTitle(QStringLiteral("用户登录"));
    auto* layout = new QVBoxLayout(this);
    auto* fields = new QFormLayout;
    cmbUserName = new QComboBox(this);
    cmbUserName->setObjectName(QStringLiteral("cmbUserName"));
    cmbUserName->setMinimumWidth(180);
    edtPassword = new QLineEdit(this);
    edtPassword->setObjectName(QStringLiteral("edtPassword"));
    edtPassword->setEchoMode(QLineEdit::Password);
    fields->addRow(QStringLiteral("用户名："), cmbUserName);
    fields->addRow(QStringLiteral("密  码："), edtPassword);
    layout->addLayout(fields);

    btnOK = new QPushButton(QStringLiteral("确定"), this);
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("取消"), this);
    layout->addLayout(buttonRow({btnOK, btnCancel}));

    connect(btnOK, &QPushButton::clicked, this, &TfrmUserLogin::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmUserLogin::btnCancelClick);
}

void TfrmUserLogin::InitForm() {
    TfrmDialogBase::InitForm();
    // Cleared first so that running InitForm again does not duplicate entries; the list stays
    // empty when there is no connection or reading fails.
    cmbUserName->clear();
    Connection* conn = connection();
    if (!conn) return;
    const auto operators = loadOperators(*conn);
    if (!operators) {
        ShowMsg(QStringLiteral("读取操作员失败！原因：") + conn->lastError().description);
        return;
    }
    for (const OperatorEntry& op : *operators)
        cmbUserName->addItem(op.name, op.code);
    // An index of -1 shows no selection for an empty list; otherwise the first operator is
    // preselected.
    cmbUserName->setCurrentIndex(operators->isEmpty() ? -1 : 0);
    edtPassword->setFocus();
}

std::optional<QList<OperatorEntry>> TfrmUserLogin::loadOperators(Connection& conn) {
    return ListOperators(conn);
}

bool TfrmUserLogin::login(Connection& conn, const QString& code, const QString& name,
                          const QString& password) {
    return LoginAs(conn, code, name, password);
}

void TfrmUserLogin::btnOKClick() {
    Connection* conn = connection();
    if (!conn) return;
    const QString name = cmbUserName->currentText();
    // An empty name, meaning nothing is selected, sends an empty code instead of reading the item
    // data.
    const QString code = name.isEmpty() ? QString() : cmbUserName->currentData().toString();
    // On failure the password is selected for retyping and the dialog stays open; this slot shows
    // no message itself.
    if (!login(*conn, code, name, edtPassword->text())) {
        edtPassword->selectAll();
        edtPassword->setFocus();
        return;
    }
    accept();
}

void TfrmUserLogin::btnCancelClick() {
    reject();
}

} // namespace jxc
