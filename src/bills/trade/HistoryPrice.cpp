/*
 * Loads the recent prices of one goods item for the recent-price display: the goods name, the
 * latest line with the given partner, and a few latest lines with other partners. One statement
 * builder serves both kinds and both cases. It swaps the purchase or sales tables and uses = or <>
 * on the partner column. rowOf turns each result row into display text. out is reset first, and a
 * true result needs both history queries to succeed.
 */
#include "HistoryPrice.h"

#include "db/Connection.h"

#include <QDate>
#include <QSqlQuery>

namespace jxc {

namespace {

// The loop over the other partners' lines stops once out.others holds this many rows.
constexpr int kOtherRows = 3;

// The lines of the goods item with this partner (same) or the others, latest first.
QString historySql(int kind, bool same) {
    // Any kind other than HistorySale builds the purchase statement.
    const bool sale = kind == HistorySale;
    // %4 is the partner id column of both the bill head and the partner table, so the join and the
    // filter share it. Ordering by date, then partner, keeps one partner's lines of a day next to
    // each other.
    return QStringLiteral("select c.Code,c.Name,b.BillDate,a.BillNo,a.Price from %1 a "
                          "left join %2 b on a.BillNo=b.BillNo "
                          "left join %3 c on c.%4=b.%4 "
                          "where a.GoodsId=:GoodsId and b.%4%5:PartnerId "
                          "order by b.BillDate desc,b.%4,a.BillNo desc limit 1000")
        .arg(sale ? QStringLiteral("O_SaleDetail") : QStringLiteral("I_BuyDetail"),
             sale ? QStringLiteral("O_Sale") : QStringLiteral("I_Buy"),
             sale ? QStringLiteral("B_Client") : QStringLiteral("B_Supplier"),
             sale ? QStringLiteral("ClientId") : QStringLiteral("SupplierId"),
             same ? QStringLiteral("=") : QStringLiteral("<>"));
}

// Columns as selected: 0 code, 1 name, 2 date, 3 bill number, 4 price.
HistoryPriceRow rowOf(const QSqlQuery& q) {
    // SQLite hands dates over as their stored text.
    const QVariant date = q.value(2);
    // Only the first ten characters are parsed, so stored text with a time after the date still
    // gives the day.
    const QDate day = date.typeId() == QMetaType::QString
                          ? QDate::fromString(date.toString().left(10), QStringLiteral("yyyy-MM-dd"))
                          : date.toDate();
    // Up to 15 significant digits with no trailing zeros, so 12.50 shows as "12.5".
    return {q.value(1).toString(), day.toString(QStringLiteral("yyyy-MM-dd")),
            QString::number(q.value(4).toDouble(), 'g', 15)};
}

} // namespace

QString HistoryPriceCaption(int kind) {
    return kind == HistorySale ? QStringLiteral("最近销售价") : QStringLiteral("最近进货价");
}

QStringList HistoryPriceTitles(int kind) {
    if (kind == HistorySale)
        return {QStringLiteral("客户名称"), QStringLiteral("销售日期"), QStringLiteral("销售单价")};
    return {QStringLiteral("供应商名称"), QStringLiteral("进货日期"), QStringLiteral("进货单价")};
}

bool LoadHistoryPrices(Connection& conn, int kind, int goodsId, int partnerId, HistoryPrices& out) {
    out = {};
    const Params params{{QStringLiteral("GoodsId"), goodsId}, {QStringLiteral("PartnerId"), partnerId}};
    const QVariant name = conn.scalar(QStringLiteral("select Name from B_Goods where GoodsId=:GoodsId"),
                                      {{QStringLiteral("GoodsId"), goodsId}});
    out.goodsName = name.toString();
    auto own = conn.query(historySql(kind, true), params);
    if (!own) return false;
    // Only the first, latest row with this partner is kept; with none, out.own keeps its empty
    // texts.
    if (own->next()) out.own = rowOf(*own);
    auto others = conn.query(historySql(kind, false), params);
    if (!others) return false;
    QString lastCode;
    // Repeated partner codes are dropped only when they are adjacent. With codes A, A, B, A, C the
    // kept rows are A, B, A, and the cap stops the loop there.
    while (out.others.size() < kOtherRows && others->next()) {
        const QString code = others->value(0).toString();
        if (!out.others.isEmpty() && code == lastCode) continue;
        out.others << rowOf(*others);
        lastCode = code;
    }
    return true;
}

} // namespace jxc
