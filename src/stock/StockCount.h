#pragma once

#include "bills/engine/BillSaver.h"

#include <QDate>
#include <QString>

#include <functional>
#include <optional>

namespace jxc {

class BillDocument;
class Connection;
class DataSet;
struct BillKind;

// A stock count: one store (optionally one goods type) frozen in the snapshot D_TmpStock when the
// count starts, counted quantities entered and saved over any number of sittings without touching the
// stock, then finished (the differences go into the store's current stock) or aborted. One count at
// a time per set: its check bill carries IsFinish -1 from the start until it is finished.

// The check bill as the counting form keeps it: each goods line takes its book quantity from the
// snapshot, the difference follows the counted quantity, and saving changes no stock until the bill is
// saved finished (IsFinish 1), which applies the differences and empties the snapshot.
const BillKind& stockCountKind();

extern const QString kCountInProgress; // a second count cannot start
extern const QString kNoCountInProgress;

// The number of the count in progress, empty when there is none; nullopt on a database error.
std::optional<QString> CountInProgress(Connection& conn);

struct CountStart {
    QString billNo;      // the started count; empty when it did not start
    bool inProgress = false; // refused: another count is in progress
    QString errorText;   // why it did not start
};
// Starts a count of a store and, when typeCode is not empty, of the goods of exactly that type: in one
// transaction the count's head is stored (IsFinish -1, the working date) and the snapshot replaced by
// the store's D_Stock rows (zero quantities included). Refused while another count is in progress,
// also when two desktops start at once. The bill date is the working date and the number a new one of
// kind "Check", unless they are given.
CountStart StartCount(Connection& conn, int storeId, const QString& typeCode, const QDate& billDate = {},
                      const QString& billNo = {});

// The book quantity of a goods item in the snapshot; nullopt when the snapshot has no row for it.
std::optional<double> SnapshotQuantity(Connection& conn, int goodsId, int storeId);

// The answers to "该货品已有盘点记录" (the same goods counted on two lines).
enum class CountedTwice { Cancel = -1, Add = 0, Replace = 1 };
// After the current line was posted with a goods item that an earlier line already counts: asks
// `choose`; Cancel deletes the new line, Add and Replace delete the earlier one, the new line then
// counting both quantities (Add) or its own (Replace). Nothing happens without such a line. False
// when the new line was deleted.
bool MergeCountedTwice(BillDocument& doc, const std::function<CountedTwice()>& choose);

enum class CountFinish { Partial = 0, Full = 1 };
// Finishes the count the document shows (saving its pending edits first): with Full, every snapshot
// goods item without a line gets one counted 0; lines without a difference are dropped; then one
// transaction stores the bill finished, adds each difference to the store's stock and empties the
// snapshot. On failure the document shows the stored count again.
SaveResult FinishCount(BillDocument& doc, CountFinish mode);

// Deletes the count in progress, whatever bill is shown, and empties the snapshot, in one
// transaction; the stock is untouched. The number of the deleted count in `billNo`.
TransactionOutcome AbortCount(Connection& conn, QString* billNo = nullptr);

// Deletes a finished count through the plain check bill, taking its differences back: the document
// then shows the following bill. Refused while a count is in progress (message shown).
bool DeleteFinishedCount(BillDocument& doc, bool askFirst = true);

// The snapshot goods without a stored line in the bill (Code, BarCode, Name, Unit1, Model,
// AccountQty, CPrice, Amount).
bool OpenUncountedGoods(Connection& conn, const QString& billNo, DataSet& out);

} // namespace jxc
