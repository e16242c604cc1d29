#pragma once

#include "CheckBillForm.h"

class QLabel;

namespace jxc {

// "库存盘点", the counting procedure: "开始盘点" freezes a store's book quantities, the counted quantities
// are entered and saved over as many sittings as needed without touching the stock, and "结束盘点" adds
// the differences to the stock ("终止盘点" throws the count away). The form opens on the count in
// progress; finished counts are shown read-only and may be deleted only while no count is in progress.
class TfrmCheckStock : public TfrmCheckBill {
    Q_OBJECT
public:
    explicit TfrmCheckStock(QWidget* parent = nullptr);
    ~TfrmCheckStock() override;

    QLabel* lblStatus() const { return m_status; }
    QAction* N4() const { return m_n4; }
    QAction* N15() const { return m_n15; }
    bool countIdle() const { return m_countIdle; }

    void InitForm() override;
    void SetBillState(BillState state) override;
    // "开始盘点".
    void acNewExecute() override;
    void acEditExecute() override;
    void acSaveExecute() override;
    void acDelExecute() override;
    // "终止盘点": the count in progress, whichever bill is shown.
    void tbAAClick();
    // "结束盘点".
    void tbBBClick();
    // "显示未盘点货品", "显示有盈亏货品".
    void N4Click();
    void N15Click();

private:
    // The same goods counted on a second line: one line stays, as the user chooses.
    void dtsDetailAfterPost();
    void refreshCountState();
    void lockStore();

    QLabel* m_status;
    QAction* m_n4;
    QAction* m_n15;
    bool m_countIdle = true;
    bool m_quiet = false; // the form's own posts (saving, finishing) do not ask
    int m_afterPost = -1;
    int m_headObserver = -1;
};

} // namespace jxc
