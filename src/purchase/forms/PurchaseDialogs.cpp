/*
 * Thin wrappers that pass the purchase forms' requests to the order list, the purchase list and
 * the supplier-goods dialog. Each returns that callee's result unchanged.
 */
#include "PurchaseDialogs.h"

#include "bills/lists/TfrmBuyList.h"
#include "bills/lists/TfrmOrderList.h"
#include "purchase/dialogs/TfrmSupplierGoods.h"

namespace jxc {

QString choosePurchaseOrder(QWidget* parent, Connection& conn, int supplierId) {
    // The purchase kind of the order list, limited to this supplier.
    return TfrmOrderList::choose(parent, conn, OrderListKind::Purchase, supplierId);
}

QString choosePurchase(QWidget* parent, Connection& conn, int supplierId) {
    return TfrmBuyList::choose(parent, conn, supplierId);
}

bool runSupplierGoods(QWidget* parent, Connection& conn, BillDocument& order, int supplierId) {
    return TfrmSupplierGoods::run(parent, conn, order, supplierId);
}

} // namespace jxc
