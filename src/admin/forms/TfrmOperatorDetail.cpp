/*
 * Edit dialog for one operator: code, name, and a masked password with its confirmation. The
 * caller sets OperatorId and the connection before InitForm. InitForm then clears both password
 * edits and, for an existing id, loads the code and name. Save packs the edits into an
 * OperatorInput for SaveOperator, which checks and writes them. It returns the operator's id, or
 * the field to focus when the save failed.
 */
#include "TfrmOperatorDetail.h"

#include "admin/OperatorAdmin.h"
#include "db/Connection.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace jxc {

namespace {

// The secret flag decides whether the edit masks its text.
QLineEdit* makeEdit(QWidget* parent, const char* name, bool secret) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    if (secret) edit->setEchoMode(QLineEdit::Password);
    edit->setMinimumWidth(200);
    return edit;
}

} // namespace

TfrmOperatorDetail::TfrmOperatorDetail(QWidget* parent)
    : TfrmDialogBase(parent), m_code(makeEdit(this, "dbeCode", false)),
      m_name(makeEdit(this, "dbeName", false)), m_password(makeEdit(this, "dbePassword", true)),
      m_password1(makeEdit(this, "dbePassword1", true)),
      m_save(new QPushButton(QStringLiteral("保存(F4)"), this)),
      m_exit(new QPushButton(QStringLiteral("退出(Esc)"), this)) {
    setWindowTitle(QStringLiteral("操作员设置"));
    // Typed input is capped at 20 characters for the code and 40 for the name.
    m_code->setMaxLength(20);
    m_name->setMaxLength(40);
    m_save->setObjectName(QStringLiteral("spSave"));
    // F4 triggers the save, as the caption says.
    m_save->setShortcut(QKeySequence(Qt::Key_F4));
    m_exit->setObjectName(QStringLiteral("spExit"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("操作员代码："), m_code);
    form->addRow(QStringLiteral("操作员名称："), m_name);
    form->addRow(QStringLiteral("操作员密码："), m_password);
    form->addRow(QStringLiteral("密码确认："), m_password1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_save);
    buttons->addWidget(m_exit);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);

    connect(m_save, &QPushButton::clicked, this, [this] { btnSaveClick(); });
    connect(m_exit, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmOperatorDetail::InitForm() {
    TfrmDialogBase::InitForm();
    // Both password edits are cleared on every InitForm, so no earlier entry stays behind.
    m_password->clear();
    m_password1->clear();
    // For a new operator (id 0), or with no connection, nothing is loaded and no placeholder is
    // set.
    if (OperatorId == 0 || !connection()) return;
    connection()->readQuery(QStringLiteral("SELECT Code, Name FROM B_Operator WHERE OperatorId = :id"),
                            {{QStringLiteral("id"), OperatorId}}, [this](QSqlQuery& q) {
                                // When no row has this id, the code and name edits stay empty.
                                if (q.next()) {
                                    m_code->setText(q.value(0).toString());
                                    m_name->setText(q.value(1).toString());
                                }
                                return true;
                            });
    // The placeholder tells the user that an empty password keeps the stored one.
    m_password->setPlaceholderText(QStringLiteral("不修改"));
}

bool TfrmOperatorDetail::btnSaveClick() {
    if (!connection()) return false;
    OperatorInput input{m_code->text(), m_name->text(), m_password->text(), m_password1->text()};
    // A new operator always sets a password. When editing, say, operator 7 with both edits empty,
    // the value is false and the stored password stays. Typing only the confirmation makes it
    // true, so SaveOperator sees the mismatch.
    input.setPassword = OperatorId == 0 || !input.password.isEmpty() || !input.confirm.isEmpty();
    const OperatorSaveResult r = SaveOperator(*connection(), OperatorId, input);
    if (r.ok) {
        // Taking the returned id lets the list locate a newly created operator.
        OperatorId = r.operatorId;
        accept();
        return true;
    }
    // Any focus other than Name or Password goes to the code edit.
    QLineEdit* focus = r.focus == OperatorField::Name       ? m_name
                       : r.focus == OperatorField::Password ? m_password
                                                            : m_code;
    focus->setFocus();
    focus->selectAll();
    return false;
}

} // namespace jxc
