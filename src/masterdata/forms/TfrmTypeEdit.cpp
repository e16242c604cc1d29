/*
 * A small node dialog that shows a generated code it does not let the operator edit, together with
 * a name field. confirm stores both trimmed texts as the results and cancel clears them, so
 * callers treat an empty name as "nothing to store". TfrmIETypeEdit adds an income/expense choice
 * below the name. It shows flag 1 as income and anything else as expense, and reports the choice
 * back as 1 or 0.
 */
#include "TfrmTypeEdit.h"

#include "framework/forms/ButtonRow.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace jxc {

TfrmTypeEdit::TfrmTypeEdit(const QString& caption, QWidget* parent)
    : TfrmDialogBase(parent), m_code(new QLineEdit), m_name(new QLineEdit),
      m_ok(new QPushButton(QStringLiteral("确定"))), m_cancel(new QPushButton(QStringLiteral("取消"))) {
    setWindowTitle(caption);
    m_code->setObjectName(QStringLiteral("edtCode"));
    m_name->setObjectName(QStringLiteral("edtName"));
    m_ok->setObjectName(QStringLiteral("btnOK"));
    m_cancel->setObjectName(QStringLiteral("btnCancel"));
    m_code->setEnabled(false); // codes are generated
    m_name->setMinimumWidth(220);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("类别代码："), m_code);
    form->addRow(QStringLiteral("类别名称："), m_name);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttonRow({m_ok, m_cancel}));
    connect(m_ok, &QPushButton::clicked, this, &TfrmTypeEdit::confirm);
    connect(m_cancel, &QPushButton::clicked, this, &TfrmTypeEdit::cancel);
}

// The base dialog ignores the flag, because it has no choice to show it in.
void TfrmTypeEdit::setValues(const QString& code, const QString& name, const QVariant&) {
    m_code->setText(code);
    m_name->setText(name);
}

void TfrmTypeEdit::confirm() {
    m_editedCode = m_code->text().trimmed();
    m_editedName = m_name->text().trimmed();
    accept();
}

void TfrmTypeEdit::cancel() {
    m_editedCode.clear();
    m_editedName.clear();
    reject();
}

// The dialog is reused, so focus goes to the name again on every showing.
void TfrmTypeEdit::showEvent(QShowEvent* event) {
    TfrmDialogBase::showEvent(event);
    m_name->setFocus();
}

void TfrmTypeEdit::addExtra(QWidget* widget) {
    // Index 1 lies after the form layout (index 0) and before the button row, so this depends on
    // the layout the constructor builds.
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    layout->insertWidget(1, widget);
}

TfrmIETypeEdit::TfrmIETypeEdit(QWidget* parent)
    : TfrmTypeEdit(QStringLiteral("收支类别编辑"), parent), m_group(new QGroupBox),
      m_income(new QRadioButton(QStringLiteral("收入"))),
      m_expense(new QRadioButton(QStringLiteral("支出"))) {
    m_group->setObjectName(QStringLiteral("rdgInOut"));
    auto* row = new QHBoxLayout(m_group);
    row->addWidget(m_income);
    row->addWidget(m_expense);
    m_expense->setChecked(true);
    addExtra(m_group);
}

void TfrmIETypeEdit::setValues(const QString& code, const QString& name, const QVariant& flag) {
    TfrmTypeEdit::setValues(code, name, flag);
    // A null flag, or any value other than 1, shows as expense.
    const bool income = !flag.isNull() && flag.toInt() == 1;
    (income ? m_income : m_expense)->setChecked(true);
}

QVariant TfrmIETypeEdit::editedFlag() const {
    return m_income->isChecked() ? 1 : 0;
}

} // namespace jxc
