#include "GoodsQueries.h"

#include "db/Connection.h"
#include "db/WorkingState.h"

#include <QDate>
#include <QSqlQuery>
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

namespace {

// The newest line of the client's bills of one sales table with the goods: the client's latest bills are
// read first, as for the last purchase price; only when none of them has the goods and the client has
// more bills are all the goods' lines of that table searched. False when there is none.
bool newestSaleLine(Connection& conn, const QString& head, int clientId, int goodsId, QDate& date,
                    QString& billNo, double& price) {
    const Params params{{QStringLiteral("ClientId"), clientId}, {QStringLiteral("GoodsId"), goodsId}};
    bool found = false;
    const auto read = [&](QSqlQuery& q) {
        found = q.next();
        if (found) {
            date = q.value(0).toDate();
            billNo = q.value(1).toString();
            price = q.value(2).isNull() ? 0.0 : q.value(2).toDouble();
        }
        return true;
    };
    conn.readQuery(QStringLiteral("select b.BillDate,b.BillNo,a.Price from (select BillNo,BillDate from %1 "
                                  "where ClientId=:ClientId order by BillDate desc,BillNo desc limit %2) b "
                                  "join %1Detail a on a.BillNo=b.BillNo where +a.GoodsId=:GoodsId "
                                  "order by b.BillDate desc,b.BillNo desc limit 1")
                       .arg(head)
                       .arg(kRecentPurchases),
                   params, read);
    if (found) return true;
    const QVariant bills = conn.scalar(
        QStringLiteral("select count(*) from (select BillNo from %1 where ClientId=:ClientId limit %2) t")
            .arg(head)
            .arg(kRecentPurchases + 1),
        {{QStringLiteral("ClientId"), clientId}});
    if (!bills.isValid() || bills.toInt() <= kRecentPurchases) return false; // all of them were read
    conn.readQuery(QStringLiteral("select b.BillDate,b.BillNo,a.Price from %1Detail a join %1 b on "
                                  "a.BillNo=b.BillNo where b.ClientId=:ClientId and a.GoodsId=:GoodsId "
                                  "order by b.BillDate desc,b.BillNo desc limit 1")
                       .arg(head),
                   params, read);
    return found;
}

} // namespace

double LastSalePrice(Connection& conn, int clientId, int goodsId) {
    // The newest of the client's credit and cash sales with the goods (by date, then number), each
    // table searched as its own newest first.
    QDate bestDate;
    QString bestNo;
    double best = 0;
    bool any = false;
    for (const QString& head : {QStringLiteral("O_Sale1"), QStringLiteral("O_Sale2")}) {
        QDate date;
        QString no;
        double price = 0;
        if (!newestSaleLine(conn, head, clientId, goodsId, date, no, price)) continue;
        if (!any || date > bestDate || (date == bestDate && no > bestNo)) {
            bestDate = date;
            bestNo = no;
            best = price;
            any = true;
        }
    }
    return best;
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
