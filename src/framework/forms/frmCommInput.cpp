/*
 * Builds the one-line prompt as a label, an edit and an OK button in one row. Both OK and Enter in
 * the edit accept the dialog. getText runs the modal round trip and writes the edited text back
 * only on acceptance.
 */
#include "frmCommInput.h"

#include "KeyNavigation.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace jxc {

TfrmCommInput::TfrmCommInput(QWidget* parent)
    : TfrmDialogBase(parent), m_label(new QLabel(QStringLiteral("输入提示："))), m_edit(new QLineEdit),
      m_ok(new QPushButton(QStringLiteral("确定"))) {
    m_edit->setObjectName(QStringLiteral("edtInput"));
    m_ok->setObjectName(QStringLiteral("BitBtn1"));
    // OK is not made the auto-default button; Enter in the edit is handled by returnPressed below
    // instead.
    m_ok->setAutoDefault(false);
    m_edit->setMinimumWidth(160);
    m_label->setBuddy(m_edit);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_label);
    layout->addWidget(m_edit, 1);
    layout->addWidget(m_ok);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    KeyNavigation::markKeepsEnter(m_edit); // Enter confirms the prompt rather than moving on
    connect(m_edit, &QLineEdit::returnPressed, this, &QDialog::accept);
}

void TfrmCommInput::setPrompt(const QString& label) {
    m_label->setText(label);
}

QString TfrmCommInput::inputText() const {
    return m_edit->text();
}

void TfrmCommInput::setInputText(const QString& text) {
    m_edit->setText(text);
}

// text is both the preset and the result; on cancel the caller's value is left untouched.
bool TfrmCommInput::getText(QWidget* parent, const QString& caption, const QString& label, QString& text) {
    TfrmCommInput dialog(parent);
    dialog.setWindowTitle(caption);
    dialog.setPrompt(label);
    dialog.setInputText(text);
    if (dialog.exec() != QDialog::Accepted) return false;
    // Read before the dialog leaves scope, since the dialog lives on this stack frame.
    text = dialog.inputText();
    return true;
}

} // namespace jxc
