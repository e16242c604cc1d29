#include "PurchaseDialogs.h"

#if __has_include("bills/lists/BillListSearch.h")
#include "bills/lists/BillListSearch.h"
#define JXC_HAS_BILL_LISTS 1
#endif
#if __has_include("bills/lists/TfrmOrderList.h")
#include "bills/lists/TfrmBuyList.h"
#include "bills/lists/TfrmOrderList.h"
#define JXC_HAS_SOURCE_LISTS 1
#endif
#if __has_include("purchase/dialogs/TfrmSupplierGoods.h")
#include "purchase/dialogs/TfrmDispStock.h"
#include "purchase/dialogs/TfrmHistoryPrice.h"
#include "purchase/dialogs/TfrmSupplierGoods.h"
#define JXC_HAS_PURCHASE_DIALOGS 1
#endif

namespace jxc {

QString searchPurchaseBills(QWidget* parent, Connection& conn, const QString& listClass,
                            QString& conditionSql, QString& conditionCaption) {
#ifdef JXC_HAS_BILL_LISTS
    BillListCondition condition{conditionSql, conditionCaption};
    const QString number = SearchBills(parent, conn, listClass, condition);
    conditionSql = condition.sql;
    conditionCaption = condition.caption;
    return number;
#else
    Q_UNUSED(parent)
    Q_UNUSED(conn)
    Q_UNUSED(listClass)
    Q_UNUSED(conditionSql)
    Q_UNUSED(conditionCaption)
    return {};
#endif
}

QString choosePurchaseOrder(QWidget* parent, Connection& conn, int supplierId) {
#ifdef JXC_HAS_SOURCE_LISTS
    return TfrmOrderList::choose(parent, conn, OrderListKind::Purchase, supplierId);
#else
    Q_UNUSED(parent)
    Q_UNUSED(conn)
    Q_UNUSED(supplierId)
    return {};
#endif
}

QString choosePurchase(QWidget* parent, Connection& conn, int supplierId) {
#ifdef JXC_HAS_SOURCE_LISTS
    return TfrmBuyList::choose(parent, conn, supplierId);
#else
    Q_UNUSED(parent)
    Q_UNUSED(conn)
    Q_UNUSED(supplierId)
    return {};
#endif
}

bool runSupplierGoods(QWidget* parent, Connection& conn, BillDocument& order, int supplierId) {
#ifdef JXC_HAS_PURCHASE_DIALOGS
    return TfrmSupplierGoods::run(parent, conn, order, supplierId);
#else
    Q_UNUSED(parent)
    Q_UNUSED(conn)
    Q_UNUSED(order)
    Q_UNUSED(supplierId)
    return false;
#endif
}

void showStockAndCost(QWidget* parent, Connection& conn, int goodsId, const QString& goodsName) {
#ifdef JXC_HAS_PURCHASE_DIALOGS
    TfrmDispStock::showFor(parent, conn, goodsId, goodsName);
#else
    Q_UNUSED(parent)
    Q_UNUSED(conn)
    Q_UNUSED(goodsId)
    Q_UNUSED(goodsName)
#endif
}

void showHistoryPrice(QWidget* parent, Connection& conn, int kind, int goodsId, int partnerId) {
#ifdef JXC_HAS_PURCHASE_DIALOGS
    TfrmHistoryPrice::showFor(parent, conn, kind, goodsId, partnerId);
#else
    Q_UNUSED(parent)
    Q_UNUSED(conn)
    Q_UNUSED(kind)
    Q_UNUSED(goodsId)
    Q_UNUSED(partnerId)
#endif
}

} // namespace jxc
