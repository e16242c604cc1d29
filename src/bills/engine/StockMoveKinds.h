#pragma once

#include <QString>

namespace jxc {

class BillDocument;
class DataSet;
struct BillKind;
struct EffectContext;

// The stock bills of moves and checks: the stock move between two stores, and the plain check bill
// whose gain and loss quantities go into the store at once.
const BillKind& stockMoveKind();
const BillKind& checkBillKind();

// What every check bill does to the stock: its quantities go into (sign +1) or back out of (-1) the
// bill's store, except while the bill is a count in progress (IsFinish -1), which has not touched it.
bool CheckBillEffects(EffectContext& ctx, DataSet& head, DataSet& lines, int sign);
// The arithmetic of a line valued at cost: Amount := Quantity × CPrice.
void CostLineArithmetic(BillDocument& doc, const QString& changed);

// True when the check bill with this number is a count in progress.
bool IsCountInProgress(BillDocument& doc, const QString& billNo);

} // namespace jxc
