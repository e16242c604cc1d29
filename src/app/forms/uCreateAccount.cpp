/*
 * Implements the new-account-set dialog: two name fields with default values, a hidden progress
 * bar, and Create and Exit buttons. OK either creates the set on the dialog's connection,
 * reporting progress to the bar, or, in names-only mode, only checks the names. A successful
 * result is kept for created() and the dialog accepts; a refusal leaves the dialog open.
 */
#include "uCreateAccount.h"
#include "framework/forms/ButtonRow.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace jxc {

TfrmCreateAccount::TfrmCreateAccount(QWidget* parent) : TfrmDialogBase(parent) {
    setWindowTitle(QStringLiteral("新建帐套"));
    auto* layout = new QVBoxLayout(this);
    auto* fields = new QFormLayout;
    edtAccountName = new QLineEdit(QStringLiteral("第一套帐"), this);
    edtAccountName->setObjectName(QStringLiteral("edtAccountName"));
    edtDBName = new QLineEdit(QStringLiteral("A2002"), this);
    edtDBName->setObjectName(QStringLiteral("edtDBName"));
    fields->addRow(QStringLiteral("帐 套 名"), edtAccountName);
    fields->addRow(QStringLiteral("数据库名"), edtDBName);
    layout->addLayout(fields);
    layout->addWidget(new QLabel(QStringLiteral("注意：创建帐套必须在服务器上进行"), this));
    prbCreate = new QProgressBar(this);
    prbCreate->setRange(0, 100);
    prbCreate->setVisible(false);
    layout->addWidget(prbCreate);

    btbOK = new QPushButton(QStringLiteral("创建"), this);
    btbCancel = new QPushButton(QStringLiteral("退出"), this);
    layout->addLayout(buttonRow({btbOK, btbCancel}));
    setMinimumWidth(320);

    connect(btbOK, &QPushButton::clicked, this, &TfrmCreateAccount::btbOKClick);
    connect(btbCancel, &QPushButton::clicked, this, &TfrmCreateAccount::btbCancelClick);
}

void TfrmCreateAccount::btbOKClick() {
    Connection* conn = connection();
    // Without a connection, OK does nothing and the dialog stays open.
    if (!conn) return;
    prbCreate->setValue(0);
    prbCreate->setVisible(true);
    const CreateAccountSetResult r =
        m_namesOnly ? CheckNewAccountSetNames(*conn, edtAccountName->text(), edtDBName->text())
                    : CreateAccountSet(*conn, edtAccountName->text(), edtDBName->text(),
                                       [this](int percent, const QString&) {
                                           // The progress callback runs inside this slot, so
                                           // repaint draws the bar at once instead of waiting for
                                           // the event loop.
                                           prbCreate->setValue(percent);
                                           prbCreate->repaint();
                                       });
    // Hidden again whether the step succeeded or not.
    prbCreate->setVisible(false);
    if (r.ok) {
        m_created = r;
        accept();
        return;
    }
    // A refusal about neither field selects nothing, but the dialog still stays open for another
    // try.
    QLineEdit* named = r.refused == CreateField::DbName       ? edtDBName
                       : r.refused == CreateField::AccSetName ? edtAccountName
                                                              : nullptr;
    if (named) {
        named->selectAll();
        named->setFocus();
    }
}

void TfrmCreateAccount::btbCancelClick() {
    reject();
}

} // namespace jxc
