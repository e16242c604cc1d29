#pragma once

namespace jxc {

class DataSet;
struct EffectContext;

// The returned quantity of each sale line a return line names (SaleBillNo, SaleItemNo): on the credit
// sale's line, or on the cash sale's when no credit sale has that number; for a return offset against
// the receivable (isRCash 0) also the credit sale's ReturnAmount. A cash sale has no returned amount.
bool UpdateSaleReturned(EffectContext& ctx, DataSet& lines, int sign, int isRCash);

} // namespace jxc
