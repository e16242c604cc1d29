#pragma once

#include "db/DataSet.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace jxc {

class BillDocument;
class Connection;

// What the stock of one goods item suggests for a purchase order covering `days` of sales: the days the
// stock lasts at the daily sales (to the nearest whole day, halves to even; 0 without sales) and the
// quantity to buy (the sales of those days less the stock, negative when the stock already covers them).
struct StockSuggestion {
    double daysNum = 0;
    double buyQty = 0;
};
StockSuggestion SuggestStock(double stockQty, double dayQty, int days);

// Every goods item ever bought from the supplier: GoodsId, Code, BarCode, Name, Unit1, Model, StockQty
// (all stores), DayQty (average daily sales over the 30 days up to `today`), and DaysNum and BuyQty to
// be filled by ApplyStockDays. The rows are edited in memory only. False on a database error (the
// reason in rows.errorText()).
bool OpenSupplierGoods(Connection& conn, int supplierId, DataSet& rows,
                       const QDate& today = QDate::currentDate());

// The days of stock to keep as typed ("预备库存天数"); nullopt after the message "预备库存天数不是整数！"
// when the text is not an integer.
std::optional<int> ParseStockDays(const QString& text);
// DaysNum and BuyQty of every row for that many days.
void ApplyStockDays(DataSet& rows, int days);

// Appends one order line per given row (positions in rows) with the goods, its code, name and unit, its
// default price as entering the code gives and Quantity := BuyQty, numbered on from the order's last
// line. The number of lines appended.
int AppendSupplierGoods(BillDocument& order, DataSet& rows, const QList<int>& rowPositions);

} // namespace jxc
