/*
 * Checks and readers that several bill kinds plug in. They read the current line or the head
 * through num() and walk the lines with forEachLine. A refusal either shows its message and puts
 * the field back through the document's line rules, or returns the text to the caller to show.
 */
#include "KindSupport.h"

#include "BillDocument.h"
#include "GoodsQueries.h"
#include "MoneyRounding.h"

#include "db/Connection.h"
#include "db/Messages.h"
#include "db/WorkingState.h"

namespace jxc::kinds {

// The column and table are placed into the statement text, while the bill and item numbers are
// bound; a null result or no row reads 0.
double sourceValue(Connection& conn, const QString& table, const QString& column, const QVariant& billNo,
                   const QVariant& itemNo) {
    const QVariant v = conn.scalar(
        QStringLiteral("select %1 from %2 where BillNo=:BillNo and ItemNo=:ItemNo").arg(column, table),
        {{QStringLiteral("BillNo"), billNo}, {QStringLiteral("ItemNo"), itemNo}});
    return v.isValid() && !v.isNull() ? v.toDouble() : 0.0;
}

// Example: store stock 5, and the line held 3 when it was read. A typed 8 gives available 8 and is
// accepted. A typed 9 is refused and the message shows 8. The restore turns a new line's null old
// value into 0.
bool checkStockOnEntry(BillDocument& doc, Field& quantity) {
    if (workingState().negStock) return true;
    DataSet& ds = doc.lines();
    Connection& conn = doc.connection();
    const int goodsId = int(ds.FieldByName(QStringLiteral("GoodsId")).AsInteger());
    const double qty = quantity.AsFloat();
    if (qty == 0 || IsStockGoods(conn, goodsId) != 1) return true;
    const QVariant previous = quantity.OldValue();
    const bool previousIsNumber = !previous.isNull() && previous.isValid();
    const double available = StockQty(conn, goodsId, headInt(doc.head(), "StoreId")) +
                             (previousIsNumber ? previous.toDouble() : 0.0);
    if (qty <= available) return true;
    ShowMsg(QStringLiteral("输入的数量可能使库存数量变为负数！\r\n输入数量不能大于%1\r\n\r\n"
                           "如果允许负库存，请在帐套参数中设置。")
                .arg(QString::asprintf("%g", available)));
    doc.rules().restore(quantity, true);
    return false;
}

void orderLineCheck(BillDocument& doc, Field& field) {
    if (isField(field, "Quantity") && num(doc.lines(), "TakeQty") > field.AsFloat()) {
        ShowMsg(QStringLiteral("订货数量不能小于已收货数量！ "));
        doc.rules().restore(field);
    }
}

// Stops at the first line still short of its quantity; with no lines the flag becomes 1.
void setOrderFinished(BillDocument& doc) {
    bool allTaken = true;
    forEachLine(doc.lines(), [&](DataSet& ds) {
        if (num(ds, "Quantity") > num(ds, "TakeQty")) allTaken = false;
        return allTaken;
    });
    doc.head().FieldByName(QStringLiteral("IsFinish")).setValue(allTaken ? 1 : 0);
}

// Stops at the first line with anything taken; the refusal text is returned for the caller to
// show.
QString orderDeleteRefusal(BillDocument& doc) {
    bool taken = false;
    forEachLine(doc.lines(), [&](DataSet& ds) {
        taken = num(ds, "TakeQty") != 0;
        return !taken;
    });
    return taken ? QStringLiteral("该单已发生了收货业务，不能删除！ ") : QString();
}

QString orderLineDeleteRefusal(BillDocument& doc) {
    return num(doc.lines(), "TakeQty") != 0 ? QStringLiteral("已发生了收货业务,不能删除！ ") : QString();
}

QString returnedLineDeleteRefusal(BillDocument& doc) {
    return num(doc.lines(), "ReturnQty") != 0 ? QStringLiteral("已发生了退货业务,不能删除！ ") : QString();
}

// Example: settled 100.00 against a new total of 99.99 is refused, 10000 cents being above 9999.
bool settledWithinTotal(BillDocument& doc, const QString& message) {
    DataSet& head = doc.head();
    // Nothing settled passes whatever the total (a red reversal's is negative).
    const long long taken = moneyCents(num(head, "TakeAmount"));
    if (taken == 0 || taken <= moneyCents(num(head, "Amount"))) return true;
    ShowMsg(message);
    return false;
}

} // namespace jxc::kinds
