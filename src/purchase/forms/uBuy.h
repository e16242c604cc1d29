#pragma once

#include "PurchaseBill.h"

namespace jxc {

class StampLabel;

// "进货单": goods received into a store from a supplier; picks up the open lines of the supplier's
// orders ("选订单") and, once stored, opens the payment of the purchase ("付款"). The stamp shows a
// purchase paid in full.
class TfrmBuy : public TfrmPurchaseBill {
    Q_OBJECT
public:
    explicit TfrmBuy(QWidget* parent = nullptr);

    LookupEdit* dbeStoreName() const { return m_store; }
    StampLabel* imgIsPay() const { return m_paid; }

    void acNewExecute() override;
    void SetBillState(BillState state) override;
    // "选订单": an open order of the supplier, its open lines picked up.
    void tbAAClick();
    // "付款": the payment of this stored purchase.
    void tbBBClick();

protected:
    void dtsMasterAfterOpen() override;

private:
    LookupEdit* m_store;
    StampLabel* m_paid;
};

} // namespace jxc
