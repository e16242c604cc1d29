/*
 * These are thin entry points through which the trade bill forms open the bill search and the
 * stock or recent-price displays.
 */
#include "TradeDialogs.h"

#include "TfrmDispStock.h"
#include "TfrmHistoryPrice.h"
#include "bills/lists/BillListSearch.h"

namespace jxc {

QString searchTradeBills(QWidget* parent, Connection& conn, const QString& listClass, QString& conditionSql,
                         QString& conditionCaption) {
    // The condition is copied in and written back, so the caller's strings hold whatever
    // SearchBills left, even when no bill was chosen.
    BillListCondition condition{conditionSql, conditionCaption};
    const QString number = SearchBills(parent, conn, listClass, condition);
    conditionSql = condition.sql;
    conditionCaption = condition.caption;
    return number;
}

void showStockAndCost(QWidget* parent, Connection& conn, int goodsId, const QString& goodsName) {
    TfrmDispStock::showFor(parent, conn, goodsId, goodsName);
}

void showHistoryPrice(QWidget* parent, Connection& conn, int kind, int goodsId, int partnerId) {
    TfrmHistoryPrice::showFor(parent, conn, kind, goodsId, partnerId);
}

} // namespace jxc
