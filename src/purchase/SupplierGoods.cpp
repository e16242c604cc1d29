/*
 * Supports the supplier-goods helper of purchase orders. OpenSupplierGoods fills an in-memory row
 * set with each goods item bought from a supplier, with stock and average sales. ApplyStockDays
 * then fills each row's DaysNum and BuyQty through SuggestStock for the days ParseStockDays read.
 * AppendSupplierGoods copies chosen rows into the order's lines, setting price and quantity
 * through the order's rules so the amounts follow.
 */
#include "SupplierGoods.h"

#include "bills/engine/BillDocument.h"
#include "bills/engine/LineIteration.h"
#include "db/BasicQueries.h"
#include "db/Connection.h"
#include "db/Messages.h"

#include <cmath>

namespace jxc {

StockSuggestion SuggestStock(double stockQty, double dayQty, int days) {
    StockSuggestion s;
    // nearbyint rounds in the default mode: to nearest, halves to even.
    s.daysNum = dayQty != 0 ? std::nearbyint(stockQty / dayQty) : 0;
    // For 15 days at 6 a day with 45 in stock: 90 - 45 = 45 to buy.
    s.buyQty = dayQty * days - stockQty;
    return s;
}

bool OpenSupplierGoods(Connection& conn, int supplierId, DataSet& rows, const QDate& today) {
    // The stock is summed per goods item in its own sub-select: joined to the purchase lines it would
    // count once for every line bought.
    static const QString sql =
        QStringLiteral("select a.GoodsId,c.Code,c.BarCode,c.Name,c.Unit1,c.Model,"
                       "(select sum(d.Quantity) from D_Stock d where d.GoodsId=a.GoodsId) as StockQty,"
                       "(select sum(e.Quantity) from vSale e where e.GoodsId=a.GoodsId "
                       "and DayDiff(e.BillDate,:Today)<=30)/30 as DayQty,"
                       "c.TopQty as DaysNum,c.TopQty as BuyQty,c.CPrice,c.SPrice1 "
                       "from (select distinct x.GoodsId from I_BuyDetail x join I_Buy b on x.BillNo=b.BillNo "
                       "where b.SupplierId=:SupplierId) a "
                       "left join B_Goods c on c.GoodsId=a.GoodsId order by c.Code");
    // Closing first lets the set be reopened with the batch-optimistic lock. DaysNum and BuyQty
    // are selected from TopQty only as slots that ApplyStockDays overwrites.
    rows.Close();
    rows.setLockType(ltBatchOptimistic);
    // An invalid date falls back to the server's date, not the local clock.
    const QDate day = today.isValid() ? today : GetServerDateTime(conn).date();
    return rows.open(conn, sql, {{QStringLiteral("SupplierId"), supplierId}, {QStringLiteral("Today"), day}});
}

std::optional<int> ParseStockDays(const QString& text) {
    bool ok = false;
    // Surrounding spaces are accepted, and so is a sign: "-3" gives -3 days.
    const int days = text.trimmed().toInt(&ok);
    if (ok) return days;
    ShowMsgCaption(QStringLiteral("预备库存天数不是整数！"), QStringLiteral("提示"), MsgKind::Info);
    return std::nullopt;
}

void ApplyStockDays(DataSet& rows, int days) {
    // Each row is put in edit, given both values and posted; Post's result is what the callback
    // returns to forEachLine.
    forEachLine(rows, [days](DataSet& ds) {
        const StockSuggestion s = SuggestStock(ds.FieldByName(QStringLiteral("StockQty")).AsFloat(),
                                               ds.FieldByName(QStringLiteral("DayQty")).AsFloat(), days);
        ds.Edit();
        ds.FieldByName(QStringLiteral("DaysNum")).setValue(s.daysNum);
        ds.FieldByName(QStringLiteral("BuyQty")).setValue(s.buyQty);
        return ds.Post();
    });
}

int AppendSupplierGoods(BillDocument& order, DataSet& rows, const QList<int>& rowPositions) {
    DataSet& lines = order.lines();
    int appended = 0;
    for (int position : rowPositions) {
        // A position that can't be made current is skipped, while a line the order won't append
        // stops the loop.
        if (!rows.setCurrentRow(position)) continue;
        if (!order.appendLine()) break;
        {
            // The four fields are copied while the rules are muted, up to the closing brace; price
            // and quantity are then set through setAndRecompute.
            LineRules::Mute mute(order.rules());
            for (const char* c : {"GoodsId", "Code", "Name", "Unit1"})
                lines.FieldByName(QLatin1String(c)).setValue(rows.FieldByName(QLatin1String(c)).Value());
        }
        // The goods' default price, as entering its code gives, then the amount from the quantity.
        if (Field* price = lines.FindField(QStringLiteral("Price")))
            if (order.kind().priceRule != PriceRule::None)
                order.rules().setAndRecompute(
                    *price,
                    order.rules().defaultPrice(int(rows.FieldByName(QStringLiteral("GoodsId")).AsInteger()),
                                               rows.FieldByName(QStringLiteral("CPrice")).AsFloat(),
                                               rows.FieldByName(QStringLiteral("SPrice1")).AsFloat()));
        order.rules().setAndRecompute(lines.FieldByName(QStringLiteral("Quantity")),
                                      rows.FieldByName(QStringLiteral("BuyQty")).Value());
        // A failed Post ends the loop, so the count returned covers only posted lines.
        if (!lines.Post()) break;
        ++appended;
    }
    return appended;
}

} // namespace jxc
