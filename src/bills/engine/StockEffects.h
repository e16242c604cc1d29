#pragma once

namespace jxc {

class DataSet;
struct EffectContext;

// The moving-average cost after a movement of q units at unit price p, with stock s at cost c before
// it. Returns c (or p) where an average would be meaningless: no stock or no cost yet, negative stock,
// a free or negative price, a movement that empties the stock, a non-positive value.
double movingAverageCost(double s, double c, double q, double p);

// Moves every line's Quantity into (incoming) or out of a store's D_Stock row, for goods whose stock is
// kept. With ctx.checkNegStock an outgoing line that would leave the store negative fails the whole
// movement with the goods-specific message; lines are applied one by one, so later lines of the same
// goods see the stock the earlier ones left.
bool UpdateStock(EffectContext& ctx, int storeId, DataSet& lines, bool incoming);

// Recomputes each line's goods cost (B_Goods.CPrice) as a moving average over the total stock before
// the movement; run it before UpdateStock. The line's Discount, when above 0, scales its Price; tax is
// not part of cost.
bool UpdateCostPrice(EffectContext& ctx, DataSet& lines, bool incoming);

} // namespace jxc
