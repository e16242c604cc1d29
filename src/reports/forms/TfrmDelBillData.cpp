/*
 * Deletes the bills of the ticked kinds within a date range. The constructor builds two date
 * pickers, one check box per cleanup kind in a four-column grid, a warning, a hidden progress bar
 * and the buttons. InitForm sets both dates to the working date and leaves 确定 enabled only for a
 * system manager. btnOKClick walks cleanupKinds() in order, pairing kind i with check box i, and
 * deletes each ticked kind through BillCleanup while advancing the progress bar.
 */
#include "TfrmDelBillData.h"

#include "db/Messages.h"
#include "db/WorkingState.h"
#include "framework/forms/ButtonRow.h"
#include "reports/BillCleanup.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace jxc {

namespace {

// Builds a date editor with a calendar popup and the yyyy-MM-dd format, named for lookup.
QDateEdit* datePicker(QWidget* parent, const char* name) {
    auto* edit = new QDateEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setCalendarPopup(true);
    edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    return edit;
}

} // namespace

TfrmDelBillData::TfrmDelBillData(QWidget* parent) : TfrmDialogBase(parent) {
    setWindowTitle(QStringLiteral("数据清理"));
    auto* layout = new QVBoxLayout(this);

    dtStartDate = datePicker(this, "dtStartDate");
    dtEndDate = datePicker(this, "dtEndDate");
    auto* period = new QHBoxLayout;
    period->addWidget(new QLabel(QStringLiteral("时间段： 从"), this));
    period->addWidget(dtStartDate);
    period->addWidget(new QLabel(QStringLiteral("至"), this));
    period->addWidget(dtEndDate);
    period->addStretch(1);
    layout->addLayout(period);

    auto* kinds = new QGroupBox(this);
    auto* grid = new QGridLayout(kinds);
    const int columns = 4;
    for (const CleanupKind& k : cleanupKinds()) {
        auto* box = new QCheckBox(k.caption, kinds);
        box->setObjectName(k.checkBox);
        // The index is the number of boxes so far. For example, the sixth box has i 5 and goes to
        // row 1, column 1.
        const int i = int(checkBoxes.size());
        grid->addWidget(box, i / columns, i % columns);
        checkBoxes << box;
    }
    layout->addWidget(kinds);

    auto* warning = new QHBoxLayout;
    auto* title = new QLabel(QStringLiteral("警告："), this);
    title->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    auto* text = new QLabel(QStringLiteral("数据清理将删除一段时间内选定单据的数据，删除后的数据不能还原。"
                                           "强烈建议做数据清理前先做数据备份。请仔细选择各选项，以免误操作。"),
                            this);
    text->setWordWrap(true);
    text->setMinimumWidth(420);
    warning->addWidget(title);
    warning->addWidget(text, 1);
    layout->addLayout(warning);

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setVisible(false);
    layout->addWidget(ProgressBar1);

    btnOK = new QPushButton(QStringLiteral("确定(&Y)"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel = new QPushButton(QStringLiteral("取消(&N)"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    layout->addLayout(buttonRow({btnOK, btnCancel}));

    // There are no bills to step through here: Alt+N is the cancel button's.
    action(QStringLiteral("acNext"))->setShortcut(QKeySequence());
    connect(btnOK, &QPushButton::clicked, this, &TfrmDelBillData::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmDelBillData::InitForm() {
    TfrmDialogBase::InitForm();
    // The working date is used when it is valid; otherwise today is used.
    const QDate today = workingState().workDate.date().isValid() ? workingState().workDate.date() : QDate::currentDate();
    dtStartDate->setDate(today);
    dtEndDate->setDate(today);
    RefuseUnlessSystemManager(btnOK);
}

void TfrmDelBillData::btnOKClick() {
    Connection* conn = connection();
    // A refused, disabled 确定 also blocks direct calls.
    if (!conn || !btnOK->isEnabled()) return;
    ProgressBar1->setValue(5);
    ProgressBar1->setVisible(true);
    BillCleanup cleanup(*conn);
    const QList<CleanupKind>& kinds = cleanupKinds();
    for (int i = 0; i < kinds.size(); ++i) {
        if (!checkBoxes.at(i)->isChecked()) continue;
        CleanupOutcome outcome;
        // A failed reading of the bills ends the run at this kind; the kinds before it stay deleted.
        if (!cleanup.deleteBills(kinds.at(i), dtStartDate->date(), dtEndDate->date(), outcome)) {
            ProgressBar1->setVisible(false);
            return;
        }
        // Each ticked kind adds its own step, capped at 100. For example, a bar at 95 with a step
        // of 10 goes to 100.
        ProgressBar1->setValue(qMin(100, ProgressBar1->value() + kinds.at(i).progressStep));
        ProgressBar1->repaint();
    }
    // The bar shows complete while the message is open and is hidden once it is dismissed.
    ProgressBar1->setValue(100);
    ShowMsg(QStringLiteral("清理数据完成！"));
    ProgressBar1->setVisible(false);
}

} // namespace jxc
