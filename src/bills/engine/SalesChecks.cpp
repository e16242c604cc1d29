/*
 * Two sales refusal checks that read the client and goods tables through the connection.
 */
#include "SalesChecks.h"

#include "GoodsQueries.h"
#include "KindSupport.h"

#include "db/Connection.h"
#include "db/Messages.h"

#include <QSqlQuery>

namespace jxc {

bool CreditExceeded(Connection& conn, int clientId, double amount) {
    bool exceeded = false;
    conn.readQuery(QStringLiteral("select Credit,COALESCE(Receive,0)-COALESCE(PreReceive,0) from B_Client "
                                  "where ClientId=:ClientId"),
                   {{QStringLiteral("ClientId"), clientId}}, [&](QSqlQuery& q) {
                       if (q.next()) {
                           const double credit = q.value(0).isNull() ? 0.0 : q.value(0).toDouble();
                           // Credit 1000 with Receive 800 and PreReceive 100 gives 700 + 400 =
                           // 1100 for an amount of 400, which is over the limit; a null or 0
                           // credit never is.
                           exceeded = credit != 0 && q.value(1).toDouble() + amount > credit;
                       }
                       return true;
                   });
    return exceeded;
}

bool FindBelowCost(Connection& conn, DataSet& lines) {
    QString below;
    bool found = false;
    kinds::allGoodsLines(lines, [&](DataSet& ds) {
        const int goodsId = int(ds.FieldByName(QStringLiteral("GoodsId")).AsInteger());
        // A price equal to the cost passes; returning false ends the walk at the first line below
        // cost.
        if (ds.FieldByName(QStringLiteral("Price")).AsFloat() >= GoodsCostPrice(conn, goodsId)) return true;
        below = ds.FieldByName(QStringLiteral("Name")).AsString();
        found = true;
        return false;
    });
    if (!found) return false;
    ShowMsg(QStringLiteral("货品“%1“的销售价低于成本价！,您没有低价销售权，不能销售。").arg(below));
    return true;
}

} // namespace jxc
