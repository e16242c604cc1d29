/*
 * Describes the two sources that sales bills pick lines up from, and hands them to
 * PickUpFromSource. Order lines are open while Quantity exceeds TakeQty (a null TakeQty counts as
 * 0), and they link through OrderBillNo and OrderItemNo. Sale lines come from the combined sales
 * line view, are open while ReturnQty is below Quantity, and link through SaleBillNo and
 * SaleItemNo. Both sources need the bill's ClientId first. Picking up a whole order also copies
 * its salesman; the line variants pass one item number.
 */
#include "SalesPickUp.h"

#include "SourcePickUp.h"

namespace jxc {

namespace {

const PickUpSource& orderSource() {
    static const PickUpSource s{QStringLiteral("O_SOrderDetail"),
                                QStringLiteral("a.Quantity>COALESCE(a.TakeQty,0)"),
                                QStringLiteral("a.Quantity-COALESCE(a.TakeQty,0)"),
                                QStringLiteral("OrderBillNo"),
                                QStringLiteral("OrderItemNo"),
                                QStringLiteral("单据不是在编辑状态，不能选择订单！"),
                                QStringLiteral("ClientId"),
                                QStringLiteral("请先输入客户！"),
                                {},
                                {QStringLiteral("CPrice")}};
    return s;
}

// Credit and cash sale lines alike, through the sales line view.
const PickUpSource& saleSource() {
    static const PickUpSource s{QStringLiteral("O_SaleDetail"),
                                QStringLiteral("COALESCE(a.ReturnQty,0)<a.Quantity"),
                                QStringLiteral("a.Quantity-COALESCE(a.ReturnQty,0)"),
                                QStringLiteral("SaleBillNo"),
                                QStringLiteral("SaleItemNo"),
                                QStringLiteral("单据不是在编辑状态，不能选择销售单！"),
                                QStringLiteral("ClientId"),
                                QStringLiteral("请先输入客户！"),
                                {QStringLiteral("CPrice")},
                                {}};
    return s;
}

} // namespace

bool PickUpSalesOrder(BillDocument& sale, const QString& orderBillNo) {
    if (!PickUpFromSource(sale, orderBillNo, orderSource())) return false;
    // The salesman is copied only after a successful pick-up, and its outcome does not change the
    // true returned.
    TakeOrderSalesman(sale, QStringLiteral("O_SOrder"), orderBillNo);
    return true;
}

bool PickUpSale(BillDocument& ret, const QString& saleBillNo) {
    return PickUpFromSource(ret, saleBillNo, saleSource());
}

bool PickUpSalesOrderLine(BillDocument& sale, const QString& orderBillNo, int itemNo) {
    return PickUpFromSource(sale, orderBillNo, orderSource(), itemNo);
}

bool PickUpSaleLine(BillDocument& ret, const QString& saleBillNo, int itemNo) {
    return PickUpFromSource(ret, saleBillNo, saleSource(), itemNo);
}

} // namespace jxc
