/*
 * Reads a goods item's stock per store and turns it into display text, with quantity or cost price
 * replaced by kHiddenValue when the working operator lacks the matching right.
 */
#include "StockAndCost.h"

#include "db/Connection.h"
#include "db/FieldFormat.h"
#include "db/WorkingState.h"
#include "framework/Rights.h"

#include <QSqlQuery>

namespace jxc {

// Both rights are checked for the operator code held in the working state.
StockCostRights StockCostRightsOfOperator(Connection& conn) {
    const QString op = workingState().operatorCode;
    return {HasModuleRight(conn, op, QStringLiteral("CPrice")),
            HasModuleRight(conn, op, QStringLiteral("StockQty"))};
}

bool LoadStockAndCost(Connection& conn, int goodsId, const StockCostRights& rights,
                      QList<StockCostRow>& rows) {
    rows.clear();
    // The cost is rounded to four decimals in the query itself, before any formatting.
    auto q = conn.query(
        QStringLiteral("select storeCode,StoreName,Quantity,RoundTo(CPrice,4) as CPrice from vstock "
                       "where GoodsId=:GoodsId order by storeCode"),
        {{QStringLiteral("GoodsId"), goodsId}});
    if (!q) return false;
    const QString format = QStringLiteral("0.#####");
    while (q->next()) {
        // A hidden column gives kHiddenValue, a null value an empty text, and any other value its
        // number with up to five decimals.
        const auto shown = [&](int column, bool visible) {
            if (!visible) return kHiddenValue;
            return q->value(column).isNull() ? QString() : formatFloat(format, q->value(column).toDouble());
        };
        rows << StockCostRow{q->value(0).toString(), q->value(1).toString(), shown(2, rights.stock),
                             shown(3, rights.cost)};
    }
    return true;
}

} // namespace jxc
