#include "PurchaseDialogs.h"

#include "bills/lists/BillListSearch.h"
#include "bills/lists/TfrmBuyList.h"
#include "bills/lists/TfrmOrderList.h"
#include "purchase/dialogs/TfrmDispStock.h"
#include "purchase/dialogs/TfrmHistoryPrice.h"
#include "purchase/dialogs/TfrmSupplierGoods.h"

namespace jxc {

QString searchPurchaseBills(QWidget* parent, Connection& conn, const QString& listClass,
                            QString& conditionSql, QString& conditionCaption) {
    BillListCondition condition{conditionSql, conditionCaption};
    const QString number = SearchBills(parent, conn, listClass, condition);
    conditionSql = condition.sql;
    conditionCaption = condition.caption;
    return number;
}

QString choosePurchaseOrder(QWidget* parent, Connection& conn, int supplierId) {
    return TfrmOrderList::choose(parent, conn, OrderListKind::Purchase, supplierId);
}

QString choosePurchase(QWidget* parent, Connection& conn, int supplierId) {
    return TfrmBuyList::choose(parent, conn, supplierId);
}

bool runSupplierGoods(QWidget* parent, Connection& conn, BillDocument& order, int supplierId) {
    return TfrmSupplierGoods::run(parent, conn, order, supplierId);
}

void showStockAndCost(QWidget* parent, Connection& conn, int goodsId, const QString& goodsName) {
    TfrmDispStock::showFor(parent, conn, goodsId, goodsName);
}

void showHistoryPrice(QWidget* parent, Connection& conn, int kind, int goodsId, int partnerId) {
    TfrmHistoryPrice::showFor(parent, conn, kind, goodsId, partnerId);
}

} // namespace jxc
