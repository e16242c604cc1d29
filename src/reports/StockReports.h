#pragma once

#include "framework/QueryConditions.h"

#include <QDate>
#include <QString>

namespace jxc {
class Connection;
class DataSet;
} // namespace jxc

namespace jxc::reports {

class ReportEngine;

// What the seven-argument stock procedures are asked: the days, the goods by code, name and type code
// (empty: all), the store (-1: every store), and the filter on the end quantity that the condition
// dialog's "StockQty_E" row gives (empty: none).
struct StockQuery {
    QDate start;
    QDate end;
    QString goodsCode;
    QString goodsName;
    QString goodsTypeCode;
    int storeId = -1;
    QString filter;
};

// "'start','end','code','name','type',store,''" and the days' split by months (MonthWindow): texts
// with their quotes doubled. A missing start reaches back before any bill (1900-01-01), a missing end
// on past the last one (9999-12-31).
QString stockArguments(const StockQuery& query);

// The "StockQty_E" filter of a condition row: the column, the operator of the row's Chinese text and
// its value; "1=1" for any other operator or a value that is no number.
QString stockQtyFilter(const QString& op, const QString& value);

// The query the condition rows give: "BillDate" the days, "StoreId" the store key, "GoodsCode",
// "GoodsName" and "GoodsTypeCode" the goods, and (where the report filters) "StockQty_E" the filter.
// Missing rows leave the days empty and every store.
StockQuery stockQueryFrom(const QList<QueryCondition>& conditions, bool withFilter);

// Runs a stock quantity report for a query: the argument list as its condition, the caption, then the
// end-quantity filter on the rows. A search without a filter row shows every row again: a filter kept
// from an earlier search would hide rows under a caption that no longer names it.
bool runStockQuantity(ReportEngine& engine, const StockQuery& query, const QString& caption, DataSet& result,
                      QString* error = nullptr);

// Goods by store: one column per store, named after it (the names quoted as identifiers, so any
// character may be in them; a name given twice gets its store code in brackets), in B_Store order,
// then the total; one "%s" for the condition at the end. Empty with the reason when the stores cannot
// be read.
QString goodsStockStatement(Connection& conn, QString* error = nullptr);
// The statement with the given store columns ("(...) as \"名称\", " each); without any, the goods and
// their total alone (the data dictionary's row).
QString goodsStockStatementWith(const QString& storeColumns);

// The profit statement's argument list "'start','end'".
QString profitArguments(const QDate& start, const QDate& end);

// The profit statement's search: the "BillDate" row gives the days (missing: every day); nothing runs
// when there are no rows or the argument list is the one in force (false without error).
bool searchProfit(ReportEngine& engine, const QList<QueryCondition>& conditions, const QString& caption,
                  DataSet& result, QString* error = nullptr);

} // namespace jxc::reports
