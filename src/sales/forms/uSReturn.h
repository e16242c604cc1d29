#pragma once

#include "SalesBill.h"

#include "bills/trade/forms/ReturnBill.h"

namespace jxc {

// "销售退货单": goods of a credit or cash sale coming back, refunded from an account ("退现款") or offset
// against the receivable ("冲应收款"); picks up the open lines of the client's sales ("选销售单").
class TfrmSReturn : public TReturnBill<TfrmSalesBill> {
    Q_OBJECT
public:
    explicit TfrmSReturn(QWidget* parent = nullptr);

    // "选销售单".
    void tbAAClick();
};

} // namespace jxc
