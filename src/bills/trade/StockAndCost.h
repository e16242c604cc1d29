#pragma once

#include <QList>
#include <QString>

namespace jxc {

class Connection;

// What the working operator may see of stock and cost: cost prices with the right "CPrice", stock
// quantities with "StockQty" (system managers see both).
struct StockCostRights {
    bool cost = false;
    bool stock = false;
};
StockCostRights StockCostRightsOfOperator(Connection& conn);

// One store's stock of a goods item as shown: quantity and cost price (4 decimals, shown "0.#####"),
// each "******" when hidden.
struct StockCostRow {
    QString storeCode;
    QString storeName;
    QString quantity;
    QString cost;
    bool operator==(const StockCostRow&) const = default;
};

// The text of a hidden value.
inline const QString kHiddenValue = QStringLiteral("******");

// False on a database error (the reason in conn.lastError()).
bool LoadStockAndCost(Connection& conn, int goodsId, const StockCostRights& rights,
                      QList<StockCostRow>& rows);

} // namespace jxc
