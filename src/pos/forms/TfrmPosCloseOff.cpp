/*
 * A dialog that explains the POS close-off and runs it on OK. RunPosCloseOff summarises the
 * unclosed POS bills up to the current time. Its status then picks the message shown and whether
 * the dialog is accepted, rejected or stays open. The file also registers the POS bill and
 * close-off forms.
 */
#include "TfrmPosCloseOff.h"

#include "TfrmPosBill.h"

#include "db/Messages.h"
#include "db/Wait.h"
#include "framework/SystemLog.h"
#include "framework/forms/FormRegistry.h"
#include "pos/PosCloseOff.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace jxc {

TfrmPosCloseOff::TfrmPosCloseOff(QWidget* parent) : TfrmDialogBase(parent) {
    setObjectName(QStringLiteral("TfrmPosCloseOff"));
    setModuleCode(QStringLiteral("frmPosCloseoff"));
    setWindowTitle(QStringLiteral("POS日结"));
    const QString texts[4] = {
        QStringLiteral("1. POS日结是把当天以前未日结的POS单作一个汇总,并生成一张或多张现款销售单。"
                       "作日结以后，POS销售情况可以在销售报表中体现出来。"),
        QStringLiteral("2. 做POS日结之前，请确认所有POS机的本地数据都已经上传到服务器。"),
        QStringLiteral("3. 做POS日结之前，所有的POS收银机应停止使用。"),
        QStringLiteral("4. POS日结可以每天做，也可以多天做一次。")};
    auto* layout = new QVBoxLayout(this);
    // The four notes are shown one per label, named Label1 to Label4 in order.
    for (int i = 0; i < 4; ++i) {
        m_labels[i] = new QLabel(texts[i], this);
        m_labels[i]->setObjectName(QStringLiteral("Label%1").arg(i + 1));
        m_labels[i]->setWordWrap(true);
        m_labels[i]->setMinimumWidth(420);
        layout->addWidget(m_labels[i]);
    }
    auto* ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addSpacing(8);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &TfrmPosCloseOff::btnOKClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmPosCloseOff::btnOKClick() {
    Connection* conn = connection();
    // Without a connection, OK does nothing and the dialog stays open.
    if (!conn) return;
    // The same instant supplies both the time and the date passed to the close-off.
    const QDateTime now = QDateTime::currentDateTime();
    CloseOffResult r;
    {
        // A close-off of many days' bills is one long transaction.
        WaitScope wait(QStringLiteral("正在做POS日结，请稍候..."));
        // The inner block ends the WaitScope before any message box is shown.
        r = RunPosCloseOff(*conn, now, now.date());
    }
    // With nothing to close, the message is shown and the dialog stays open.
    if (r.status == CloseOffResult::NothingToClose) {
        ShowMsg(closeOffNothingMessage());
        return;
    }
    if (r.status == CloseOffResult::Done) {
        // The log lists the bills made, for example "POS日结 (A,B)" for two bill numbers.
        WriteSystemLog(*conn, QStringLiteral("POS日结 (%1)").arg(r.billNos.join(QStringLiteral(","))));
        ShowMsg(closeOffDoneMessage());
        accept();
        return;
    }
    // Any other status shows the failure message and rejects the dialog.
    ShowMsg(closeOffFailedMessage());
    reject();
}

// The bill form and the close-off dialog are registered under their class names.
void registerPosBillForms() {
    registerFormClass<TfrmPosBill>(QStringLiteral("TfrmPosBill"));
    registerFormClass<TfrmPosCloseOff>(QStringLiteral("TfrmPosCloseOff"));
}

} // namespace jxc
