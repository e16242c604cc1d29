#pragma once

namespace jxc {

class BillDocument;

// Spreads a typed total over the goods lines of a sale being edited: each line is priced at its cost
// scaled by total / (the lines' total cost), rounded to a whole unit (halves to even), then the first
// line's price takes up the rounding so that the lines add up to the total (with tax or a discount on
// that line they may still differ). Prices are set as typing them would, so the line rules and checks
// run. Nothing happens for a total of 0, a bill not edited, no goods lines, or a cost total that does
// not give a positive scale. A line of quantity 0 shows "明细中有数量为0的记录！" and ends the spreading
// (lines already repriced stay so). True when every line was repriced.
bool SpreadTotal(BillDocument& doc, double total);

} // namespace jxc
