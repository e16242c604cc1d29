#include "GoodsQueries.h"

#include "db/Connection.h"
#include "db/WorkingState.h"

#include <QtMath>

#include <cmath>

namespace jxc {

namespace {

// How many of a supplier's latest purchases the last-price look-up reads before it searches them all.
constexpr int kRecentPurchases = 200;

double number(Connection& conn, const QString& sql, const Params& params) {
    const QVariant v = conn.scalar(sql, params);
    return v.isValid() && !v.isNull() ? v.toDouble() : 0.0;
}

} // namespace

double LastBuyPrice(Connection& conn, int supplierId, int goodsId) {
    // The price of the supplier's newest purchase (by date, then number) that has the goods. Goods are
    // mostly bought again from the supplier they came from last, so the supplier's latest bills are read
    // first (their lines by number: "+" keeps SQLite from walking every line of the goods for each
    // bill instead); only when none of them has the goods are all the goods' purchase lines searched.
    const Params params{{QStringLiteral("SupplierId"), supplierId}, {QStringLiteral("GoodsId"), goodsId}};
    const QString newest =
        QStringLiteral("select a.Price from (select BillNo,BillDate from I_Buy where SupplierId=:SupplierId "
                       "order by BillDate desc,BillNo desc limit %1) b join I_BuyDetail a on "
                       "a.BillNo=b.BillNo where +a.GoodsId=:GoodsId order by b.BillDate desc,b.BillNo desc "
                       "limit 1");
    const QVariant recent = conn.scalar(newest.arg(kRecentPurchases), params);
    if (recent.isValid()) return recent.isNull() ? 0.0 : recent.toDouble();
    const QVariant bills = conn.scalar(
        QStringLiteral("select count(*) from (select BillNo from I_Buy where SupplierId=:SupplierId "
                       "limit %1) t")
            .arg(kRecentPurchases + 1),
        {{QStringLiteral("SupplierId"), supplierId}});
    if (bills.isValid() && bills.toInt() <= kRecentPurchases) return 0.0; // all of them were read
    return number(conn,
                  QStringLiteral("select a.Price from I_BuyDetail a join I_Buy b on a.BillNo=b.BillNo "
                                 "where b.SupplierId=:SupplierId and a.GoodsId=:GoodsId "
                                 "order by b.BillDate desc,b.BillNo desc limit 1"),
                  params);
}

double LastSalePrice(Connection& conn, int clientId, int goodsId) {
    // The sales tables come with the sales bills; until then a client has no last sale price.
    if (!conn.tableExists(QStringLiteral("O_Sale1Detail"))) return 0.0;
    const QString sales =
        QStringLiteral("(select a.BillNo,a.GoodsId,a.Price,b.ClientId,b.BillDate from O_Sale1Detail a "
                       "join O_Sale1 b on a.BillNo=b.BillNo union all "
                       "select a.BillNo,a.GoodsId,a.Price,b.ClientId,b.BillDate from O_Sale2Detail a "
                       "join O_Sale2 b on a.BillNo=b.BillNo)");
    return number(conn,
                  QStringLiteral("select Price from %1 s where ClientId=:ClientId and GoodsId=:GoodsId and "
                                 "BillDate=(select max(BillDate) from %1 t where ClientId=:ClientId and "
                                 "GoodsId=:GoodsId) order by BillNo desc limit 1")
                      .arg(sales),
                  {{QStringLiteral("ClientId"), clientId}, {QStringLiteral("GoodsId"), goodsId}});
}

double LevelPrice(Connection& conn, int clientId, int goodsId) {
    const int level = int(number(conn, QStringLiteral("select PriceLevel from B_Client where ClientId=:Id"),
                                 {{QStringLiteral("Id"), clientId}}));
    const QString column =
        level >= 1 && level <= 4 ? QStringLiteral("SPrice%1").arg(level) : QStringLiteral("SPrice1");
    return number(conn, QStringLiteral("select %1 from B_Goods where GoodsId=:Id").arg(column),
                  {{QStringLiteral("Id"), goodsId}});
}

double CostRatePrice(Connection& conn, double cost) {
    const QVariant rate =
        conn.scalar(QStringLiteral("select CPriceRate from S_AccountInfo where AccountId=:Id"),
                    {{QStringLiteral("Id"), workingState().accSetId}});
    if (!rate.isValid()) return RoundTo2(cost);
    return RoundTo2(cost * (rate.isNull() ? 0.0 : rate.toDouble()));
}

double StockQty(Connection& conn, int goodsId, int storeId) {
    if (storeId != 0)
        return number(
            conn, QStringLiteral("select Quantity from D_Stock where GoodsId=:GoodsId and StoreId=:StoreId"),
            {{QStringLiteral("GoodsId"), goodsId}, {QStringLiteral("StoreId"), storeId}});
    return number(conn, QStringLiteral("select sum(Quantity) from D_Stock where GoodsId=:GoodsId"),
                  {{QStringLiteral("GoodsId"), goodsId}});
}

int IsStockGoods(Connection& conn, int goodsId) {
    return int(number(conn, QStringLiteral("select IsStock from B_Goods where GoodsId=:GoodsId"),
                      {{QStringLiteral("GoodsId"), goodsId}}));
}

double GoodsCostPrice(Connection& conn, int goodsId) {
    return number(conn, QStringLiteral("select CPrice from B_Goods where GoodsId=:GoodsId"),
                  {{QStringLiteral("GoodsId"), goodsId}});
}

bool BuyDispCPrice(Connection& conn) {
    const QVariant v =
        conn.scalar(QStringLiteral("select BuyDispCPrice from S_AccountInfo where AccountId=:Id"),
                    {{QStringLiteral("Id"), workingState().accSetId}});
    if (!v.isValid()) return true;
    return !v.isNull() && v.toInt() != 0;
}

double RoundTo2(double value) {
    return std::trunc(value / 0.01 + 0.5) * 0.01;
}

double ReadBack(double value, int decimals) {
    // The fixed-decimal text of the value, read back: half away from zero on the stored double.
    return QString::number(value, 'f', decimals).toDouble();
}

} // namespace jxc
