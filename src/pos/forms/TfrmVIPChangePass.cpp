/*
 * Shows a card number field and three password fields, and passes all four texts to
 * ChangeCardPassword when 确定 is pressed. That call returns the field at fault, or
 * CardPassField::None on success. On success the dialog is accepted. On a fault it stays open with
 * that field focused and selected for retyping.
 */
#include "TfrmVIPChangePass.h"

#include "framework/forms/ButtonRow.h"
#include "pos/PosPasswords.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace jxc {

namespace {

// Every field takes at most 40 characters, and secret fields are masked.
QLineEdit* edit(QWidget* parent, const char* name, bool secret) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    if (secret) e->setEchoMode(QLineEdit::Password);
    e->setMaxLength(40);
    e->setMinimumWidth(180);
    return e;
}

} // namespace

TfrmVIPChangePass::TfrmVIPChangePass(QWidget* parent)
    : TfrmDialogBase(parent), m_card(edit(this, "edtVIPCardNo", false)), m_old(edit(this, "edtOldPass", true)),
      m_new(edit(this, "edtNewPass", true)), m_new2(edit(this, "edtNewPass2", true)) {
    setObjectName(QStringLiteral("TfrmVIPChangePass"));
    setModuleCode(QStringLiteral("frmVIPChangePass"));
    setWindowTitle(QStringLiteral("更改储值卡会员密码"));
    auto* ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setObjectName(QStringLiteral("btnOK"));
    // Enter in any field presses 确定.
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    cancel->setObjectName(QStringLiteral("btnCance"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("会员卡号："), m_card);
    form->addRow(QStringLiteral("原 密 码："), m_old);
    form->addRow(QStringLiteral("新 密 码："), m_new);
    form->addRow(QStringLiteral("确认密码："), m_new2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttonRow({ok, cancel}));

    connect(ok, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

bool TfrmVIPChangePass::btnOKClick() {
    if (!connection()) return false;
    const CardPassField focus =
        ChangeCardPassword(*connection(), m_card->text(), m_old->text(), m_new->text(), m_new2->text());
    if (focus == CardPassField::None) {
        accept();
        return true;
    }
    // OldPass and NewPass focus their own fields; any other fault goes to the card number field.
    QLineEdit* e = focus == CardPassField::OldPass ? m_old : focus == CardPassField::NewPass ? m_new : m_card;
    e->setFocus();
    // The whole text is selected so the next keystrokes replace it.
    e->selectAll();
    return false;
}

} // namespace jxc
