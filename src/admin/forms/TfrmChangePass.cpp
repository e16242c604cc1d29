/*
 * Lets the logged-in operator change their own password. The dialog shows the operator's name and
 * three masked edits: old, new and confirm. "确定" passes the three texts and the operator code to
 * ChangeOwnPassword, which does all the checking. The dialog closes on success; on failure, focus
 * moves to the field the result names. The name is filled in InitForm, not at construction.
 */
#include "TfrmChangePass.h"

#include "admin/PasswordChange.h"
#include "db/WorkingState.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace jxc {

namespace {

// Shared builder for the three masked edits. The object name comes as a Latin-1 C string.
QLineEdit* secretEdit(QWidget* parent, const char* name) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setEchoMode(QLineEdit::Password);
    edit->setMinimumWidth(180);
    return edit;
}

} // namespace

TfrmChangePass::TfrmChangePass(QWidget* parent)
    : TfrmDialogBase(parent), m_user(new QLabel(this)), m_old(secretEdit(this, "edtOldPass")),
      m_new(secretEdit(this, "edtNewPass")), m_new1(secretEdit(this, "edtNewPass1")) {
    setWindowTitle(QStringLiteral("修改密码"));
    m_user->setObjectName(QStringLiteral("lblUserName"));
    auto* ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    cancel->setObjectName(QStringLiteral("btnCancel"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("用户名称："), m_user);
    form->addRow(QStringLiteral("旧密码："), m_old);
    form->addRow(QStringLiteral("新密码："), m_new);
    form->addRow(QStringLiteral("确认新密码："), m_new1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);

    // A lambda is used because btnOKClick returns a bool that the button does not need.
    connect(ok, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmChangePass::InitForm() {
    TfrmDialogBase::InitForm();
    // The name comes from the shared working state at InitForm time, so it matches the operator
    // logged in then.
    m_user->setText(workingState().operatorName);
}

bool TfrmChangePass::btnOKClick() {
    // Without a connection nothing is checked and the dialog stays open.
    if (!connection()) return false;
    const PasswordChangeResult r = ChangeOwnPassword(*connection(), workingState().operatorCode,
                                                     m_old->text(), m_new->text(), m_new1->text());
    if (r.ok) {
        accept();
        return true;
    }
    // Every focus other than Old, such as a mismatch in the confirmation, lands on the
    // new-password edit. Selecting its text lets the user type straight over it.
    QLineEdit* focus = r.focus == PasswordField::Old ? m_old : m_new;
    focus->setFocus();
    focus->selectAll();
    return false;
}

} // namespace jxc
