#pragma once

#include "framework/forms/DialogBase.h"

#include <QList>

class QCheckBox;
class QDateEdit;
class QProgressBar;
class QPushButton;

namespace jxc {

// "数据清理": deletes the bills of the ticked kinds in a period at once on 确定 (BillCleanup). No module
// code: it admits system managers only.
class TfrmDelBillData : public TfrmDialogBase {
    Q_OBJECT
public:
    explicit TfrmDelBillData(QWidget* parent = nullptr);

    void InitForm() override;
    void btnOKClick();

    QDateEdit* dtStartDate;
    QDateEdit* dtEndDate;
    // In the order of cleanupKinds(), named after their check boxes.
    QList<QCheckBox*> checkBoxes;
    QProgressBar* ProgressBar1;
    QPushButton* btnOK;
    QPushButton* btnCancel;
};

} // namespace jxc
