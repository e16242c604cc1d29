/*
 * Asks for a report name in a small modal dialog with a name edit and OK and Cancel buttons. OK is
 * the default button, so Enter accepts. rptName gives the trimmed text only after acceptance. ask
 * presets and selects the old name, so typing replaces it.
 */
#include "frmInputRptName.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace jxc {

TfrmInputRptName::TfrmInputRptName(QWidget* parent)
    : TfrmDialogBase(parent), m_name(new QLineEdit(this)),
      m_ok(new QPushButton(QStringLiteral("确定"), this)),
      m_cancel(new QPushButton(QStringLiteral("取消"), this)) {
    setWindowTitle(QStringLiteral("报表名称输入"));
    m_name->setObjectName(QStringLiteral("edtRptName"));
    m_name->setMinimumWidth(220);
    m_ok->setObjectName(QStringLiteral("spbOK"));
    // As the default button, OK also takes Enter from the line edit.
    m_ok->setDefault(true);
    m_cancel->setObjectName(QStringLiteral("spbCancel"));

    auto* nameRow = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("报表名称："), this);
    label->setBuddy(m_name);
    nameRow->addWidget(label);
    nameRow->addWidget(m_name, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(nameRow);
    layout->addLayout(buttons);

    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

QString TfrmInputRptName::rptName() const {
    // Gives a trimmed name, " 月报 " becoming "月报", only after acceptance; a cancelled or
    // never-shown dialog gives an empty string.
    return result() == QDialog::Accepted ? m_name->text().trimmed() : QString();
}

QString TfrmInputRptName::ask(QWidget* parent, const QString& preset) {
    TfrmInputRptName prompt(parent);
    prompt.m_name->setText(preset);
    // Selecting the preset lets typing replace it while Enter keeps it.
    prompt.m_name->selectAll();
    prompt.exec();
    // Callers cannot tell a cancel from an accepted blank name; both come back empty.
    return prompt.rptName();
}

} // namespace jxc
