#pragma once

#include "CheckBillForm.h"

namespace jxc {

// The plain check bill ("库存盘点" as shown from reports and the bill history): gains (positive) and
// losses (negative) typed per goods item go into the store's stock when the bill is saved. A count in
// progress shown here can be neither changed nor deleted.
class TfrmCheck : public TfrmCheckBill {
    Q_OBJECT
public:
    explicit TfrmCheck(QWidget* parent = nullptr);

    void acNewExecute() override;
    void SetBillState(BillState state) override;
};

} // namespace jxc
