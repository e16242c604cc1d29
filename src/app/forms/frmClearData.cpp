/*
 * Asks whether basic data is to be kept and empties the open set through ClearAccountSet, showing
 * its percentages in a bar that is painted at once. InitForm refuses the OK button to anyone but a
 * system manager. The dialog is accepted only when the clearing succeeded, and cancelling rejects
 * it.
 */
#include "frmClearData.h"

#include "db/ClearAccountData.h"
#include "db/Messages.h"
#include "db/WorkingState.h"
#include "framework/forms/ButtonRow.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace jxc {

TfrmClearData::TfrmClearData(QWidget* parent) : TfrmDialogBase(parent) {
    setWindowTitle(QStringLiteral("帐套清空"));
    auto* layout = new QVBoxLayout(this);
    auto* explain = new QLabel(
        QStringLiteral(
            "帐套清空将删除该帐套的所有数据。如果你想保留基本资料，请选择下面的保留基本资料选项。"),
        this);
    explain->setWordWrap(true);
    explain->setMinimumWidth(360);
    layout->addWidget(explain);
    chkBaseData = new QCheckBox(QStringLiteral("保留基本资料"), this);
    layout->addWidget(chkBaseData);
    layout->addWidget(new QLabel(QStringLiteral("注意：在清空帐套之前，请先备份数据！"), this));
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setVisible(false);
    layout->addWidget(ProgressBar1);

    btnOK = new QPushButton(QStringLiteral("确定"), this);
    btnCancel = new QPushButton(QStringLiteral("取消"), this);
    layout->addLayout(buttonRow({btnOK, btnCancel}));

    connect(btnOK, &QPushButton::clicked, this, &TfrmClearData::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmClearData::btnCancelClick);
}

void TfrmClearData::InitForm() {
    TfrmDialogBase::InitForm();
    // When noRight reports no right, InitForm stops here and the system-manager refusal is not
    // applied on top.
    if (noRight()) return;
    RefuseUnlessSystemManager(btnOK);
}

void TfrmClearData::btnOKClick() {
    Connection* conn = connection();
    if (!conn) return;
    // Reset before each run so that a second attempt does not start from the last run's value.
    ProgressBar1->setValue(0);
    ProgressBar1->setVisible(true);
    const bool cleared =
        ClearAccountSet(*conn, chkBaseData->isChecked(), [this](int percent, const QString&) {
            ProgressBar1->setValue(percent);
            // The clearing runs inside this click, so the bar is repainted at once rather than
            // when the event loop resumes.
            ProgressBar1->repaint();
        });
    ProgressBar1->setVisible(false);
    // On failure the dialog stays open with the bar hidden, so the user can try again or cancel.
    if (cleared) accept();
}

void TfrmClearData::btnCancelClick() {
    reject();
}

} // namespace jxc
