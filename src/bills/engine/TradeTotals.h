#pragma once

#include <QStringList>

namespace jxc {

class Connection;
class DataSet;
struct EffectContext;

// The trade bills whose lines the monthly totals keep: they hold nearly all of a set's lines, so the
// reports over long periods read a row per goods item (or client) and month instead of every line.
enum class TradeBill { Buy, BReturn, Sale1, Sale2, SReturn };

// Adds a stored bill's lines to the monthly totals (sign +1, after its rows are written) or takes them
// out (sign -1, before its rows are deleted): R_StockMonth (quantities in and out per goods item, store
// and month, as vRptStockMove counts them) and, for sales and sales returns, R_SaleGoodsMonth and
// R_SaleClientMonth (the figures of vRptSaleLine per goods item or client and month). A total no line
// contributes to any more is removed.
bool KeepTradeTotals(EffectContext& ctx, TradeBill bill, DataSet& head, int sign);

// The statements that add one bill's lines (the parameter :BillNo) to the totals, times sign.
QStringList tradeTotalUpserts(TradeBill bill, int sign);

// Makes the monthly totals again from every stored trade bill, in the caller's transaction (a history
// written without the engine, or totals that were changed by hand).
bool RebuildTradeTotals(Connection& conn);

// The tables of the monthly totals.
const QStringList& tradeTotalTables();

} // namespace jxc
