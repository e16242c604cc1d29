#pragma once

#include <QVariant>

namespace jxc {

class Connection;

// Prices and stock figures the line rules and the effects read. A statement that finds no row gives 0;
// so does a database error (the reason stays in conn.lastError()).

// Price of this supplier's purchase line of the goods on the latest bill date; among several lines of
// that date the one with the greatest bill number.
double LastBuyPrice(Connection& conn, int supplierId, int goodsId);
// The same over the credit and cash sales.
double LastSalePrice(Connection& conn, int clientId, int goodsId);
// The sale price of the client's price level (1 to 4; any other level gives SPrice1).
double LevelPrice(Connection& conn, int clientId, int goodsId);
// Cost times the open set's CPriceRate, by the 2-decimal rounding rule; the cost itself (rounded) when
// the set has no parameter row.
double CostRatePrice(Connection& conn, double cost);
// Stock of the goods in a store; over all stores with storeId 0.
double StockQty(Connection& conn, int goodsId, int storeId);
// 1 when stock is kept for the goods item.
int IsStockGoods(Connection& conn, int goodsId);
double GoodsCostPrice(Connection& conn, int goodsId);
// The open set's BuyDispCPrice, read at each use; true when the set has no parameter row (the
// column's default).
bool BuyDispCPrice(Connection& conn);

// The engine's rounding to 2 decimals: trunc(value / 0.01 + 0.5) * 0.01 in double precision (halves
// up for positive values; negative values follow the same formula).
double RoundTo2(double value);
// A value read back from a fixed-decimal text: rounded half away from zero to `decimals` places.
double ReadBack(double value, int decimals);

} // namespace jxc
