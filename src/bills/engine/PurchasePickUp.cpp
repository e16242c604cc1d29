/*
 * Gives the purchase and the purchase return their pick-up sources and hands them to the shared
 * PickUpFromSource. Each source names the source line table, an SQL condition for lines still
 * open, the open-quantity expression and the link columns written on the picked lines.
 */
#include "PurchasePickUp.h"

#include "SourcePickUp.h"

namespace jxc {

namespace {

const PickUpSource& orderSource() {
    // An order line stays open while Quantity exceeds TakeQty, with a null TakeQty counting as 0:
    // ordered 10 and taken 4 leaves 6 to pick up.
    static const PickUpSource s{QStringLiteral("I_BOrderDetail"),
                                QStringLiteral("a.Quantity>COALESCE(a.TakeQty,0)"),
                                QStringLiteral("a.Quantity-COALESCE(a.TakeQty,0)"),
                                QStringLiteral("OrderBillNo"),
                                QStringLiteral("OrderItemNo"),
                                QStringLiteral("单据不是在编辑状态，不能选择订单！"),
                                QStringLiteral("SupplierId"),
                                QStringLiteral("请先输入供应商！"),
                                {},
                                {QStringLiteral("SPrice1")}};
    return s;
}

const PickUpSource& buySource() {
    // A purchase line stays open for return while ReturnQty (null counting as 0) is below
    // Quantity; the difference is what a return may take.
    static const PickUpSource s{QStringLiteral("I_BuyDetail"),
                                QStringLiteral("COALESCE(a.ReturnQty,0)<a.Quantity"),
                                QStringLiteral("a.Quantity-COALESCE(a.ReturnQty,0)"),
                                QStringLiteral("BuyBillNo"),
                                QStringLiteral("BuyItemNo"),
                                QStringLiteral("单据不是在编辑状态，不能选择进货单！"),
                                QStringLiteral("SupplierId"),
                                QStringLiteral("请先输入供应商！"),
                                {},
                                {QStringLiteral("SPrice1")}};
    return s;
}

} // namespace

bool PickUpOrder(BillDocument& buy, const QString& orderBillNo) {
    if (!PickUpFromSource(buy, orderBillNo, orderSource())) return false;
    // The order's salesman is taken over only after the pick-up has succeeded.
    TakeOrderSalesman(buy, QStringLiteral("I_BOrder"), orderBillNo);
    return true;
}

bool PickUpBuy(BillDocument& ret, const QString& buyBillNo) {
    return PickUpFromSource(ret, buyBillNo, buySource());
}

bool PickUpOrderLine(BillDocument& buy, const QString& orderBillNo, int itemNo) {
    return PickUpFromSource(buy, orderBillNo, orderSource(), itemNo);
}

bool PickUpBuyLine(BillDocument& ret, const QString& buyBillNo, int itemNo) {
    return PickUpFromSource(ret, buyBillNo, buySource(), itemNo);
}

} // namespace jxc
