#pragma once

#include "PurchaseBill.h"
#include "bills/trade/forms/ReturnBill.h"

namespace jxc {

// "进货退货单": goods of a purchase sent back, refunded in cash into an account ("退现款") or offset
// against the payable ("冲应付款"); picks up the open lines of the supplier's purchases ("选进货单").
class TfrmBReturn : public TReturnBill<TfrmPurchaseBill> {
    Q_OBJECT
public:
    explicit TfrmBReturn(QWidget* parent = nullptr);

    // "选进货单".
    void tbAAClick();
};

} // namespace jxc
