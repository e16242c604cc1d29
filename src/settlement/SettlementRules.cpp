/*
 * Implements the settlement rules on a BillDocument, taking every table and column name from the
 * SettlementTerms of the document's kind. The usual path is OpenBills, then the check-mark helpers
 * on that list, then CopyMarkedBills into a set made by PrepareChosenBills, then AppendChosenBills
 * to turn the rows into lines. PresetBill and AppendOpenBill add a single bill directly.
 * AutoAllocate spreads the head's amount over the lines. The set of bills already on the
 * document's lines is used both to exclude them from the open list and to keep them from being
 * appended twice.
 */
#include "SettlementRules.h"

#include "bills/engine/BillDocument.h"
#include "bills/engine/LineIteration.h"
#include "bills/engine/SettlementKinds.h"
#include "db/Connection.h"
#include "db/DataSet.h"
#include "db/Messages.h"

#include <QSet>

namespace jxc {

namespace {

// The terms pointer is dereferenced unchecked, so every function here expects a document of a
// settlement kind.
const SettlementTerms& termsOf(BillDocument& doc) {
    return *settlementTerms(doc.kind());
}

// Only bill lines count, and their numbers are trimmed so they compare equal to the trimmed
// numbers used when appending.
QSet<QString> allocatedBills(BillDocument& doc) {
    QSet<QString> bills;
    forEachLine(doc.lines(), [&](DataSet& ds) {
        if (doc.isBillLine(ds)) bills.insert(ds.FieldByName(QStringLiteral("RBillNo")).AsString().trimmed());
        return true;
    });
    return bills;
}

// Gives 0 when the head has no partner column or its value is null.
int headPartner(BillDocument& doc) {
    const Field* f = doc.head().FindField(termsOf(doc).partnerId);
    return f && !f->IsNull() ? int(f->AsInteger()) : 0;
}

} // namespace

bool OpenBills(BillDocument& doc, int partnerId, DataSet& out) {
    const SettlementTerms& t = termsOf(doc);
    Params params{{QStringLiteral("Partner"), partnerId}};
    QStringList excluded;
    for (const QString& bill : allocatedBills(doc)) {
        // Each allocated bill gets its own bound parameter, named from the count taken so far. For
        // example, two allocated bills give "a.BillNo not in (:b0,:b1)".
        const QString name = QStringLiteral("b%1").arg(excluded.size());
        excluded << QStringLiteral(":%1").arg(name);
        params.insert(name, bill);
    }
    const QString sql = openBillsSql(
        t, excluded.isEmpty() ? QString() : QStringLiteral("a.BillNo not in (%1)").arg(excluded.join(QLatin1Char(','))));
    out.Close();
    out.setLockType(ltBatchOptimistic); // nothing of the list is ever written back
    if (!out.open(doc.connection(), sql, params)) return false;
    // Every row's mark is cleared after loading, so the list always starts unmarked.
    forEachLine(out, [](DataSet& ds) {
        return ds.Edit() && ds.FieldByName(QStringLiteral("IsSelected")).Clear() && ds.Post();
    });
    // The cleared marks are accepted in the set itself; the set is only read, so nothing goes back
    // to the database.
    out.CommitUpdates();
    out.First();
    return true;
}

bool PrepareChosenBills(BillDocument& doc, DataSet& chosen) {
    const SettlementTerms& t = termsOf(doc);
    chosen.Close();
    chosen.setLockType(ltBatchOptimistic);
    // "where 1=2" returns no rows, only the column layout. TakeAmount is repeated under the names
    // ReturnAmount and the open column, so each field has the same name as in the open list.
    // CopyMarkedBills copies by those names.
    return chosen.open(doc.connection(),
                       QStringLiteral("select BillNo,BillDate,Amount as TotalAmount,TakeAmount,TakeAmount as "
                                      "ReturnAmount,TakeAmount as %2 from %1 where 1=2")
                           .arg(t.sourceTable, t.openColumn));
}

namespace {

const QString kMark = QStringLiteral("√");

bool setMark(DataSet& ds, bool marked) {
    return ds.Edit() && ds.FieldByName(QStringLiteral("IsSelected")).setValue(marked ? kMark : QString()) &&
           ds.Post();
}

bool isMarked(const DataSet& ds) {
    return ds.FieldByName(QStringLiteral("IsSelected")).AsString() == kMark;
}

} // namespace

// Does nothing on a closed or empty list. Otherwise it flips only the current row.
void ToggleMark(DataSet& list) {
    if (list.Active() && !list.IsEmpty()) setMark(list, !isMarked(list));
}

void MarkAll(DataSet& list, bool marked) {
    forEachLine(list, [&](DataSet& ds) { return setMark(ds, marked); });
}

// Each field of `chosen` is read from the list's field of the same name, so every column of
// `chosen` must exist in the list.
int CopyMarkedBills(DataSet& list, DataSet& chosen) {
    int copied = 0;
    forEachLine(list, [&](DataSet& ds) {
        if (!isMarked(ds)) return true;
        if (!chosen.Append()) return false;
        for (int i = 0; i < chosen.FieldCount(); ++i) {
            Field& f = chosen.Fields(i);
            f.setValue(ds.FieldByName(f.FieldName()).Value());
        }
        ++copied;
        return chosen.Post();
    });
    return copied;
}

int AppendChosenBills(BillDocument& doc, DataSet& chosen) {
    // Blank lines are removed first, so the new lines follow the filled ones.
    doc.deleteBlankLines();
    QSet<QString> bills = allocatedBills(doc);
    int added = 0;
    forEachLine(chosen, [&](DataSet& row) {
        const QString bill = row.FieldByName(QStringLiteral("BillNo")).AsString().trimmed();
        // Rows with an empty number are skipped. A bill listed twice in `chosen`, or already
        // allocated, is added once because each added bill joins the set.
        if (bill.isEmpty() || bills.contains(bill)) return true;
        if (!appendSettledBill(doc, row, QStringLiteral("TotalAmount"))) return false;
        bills.insert(bill);
        ++added;
        return true;
    });
    return added;
}

bool AppendOpenBill(BillDocument& doc, const QString& billNo) {
    DataSet open;
    // The reopened list already leaves out allocated bills and other partners' bills. Any such
    // bill therefore fails the Locate, and the lines stay unchanged.
    if (!OpenBills(doc, headPartner(doc), open) || !open.Locate(QStringLiteral("BillNo"), billNo.trimmed()))
        return false;
    doc.deleteBlankLines();
    return appendSettledBill(doc, open, QStringLiteral("TotalAmount"));
}

bool PresetBill(BillDocument& doc, const QString& billNo) {
    const SettlementTerms& t = termsOf(doc);
    DataSet bill;
    bill.setLockType(ltReadOnly);
    // No partner filter is applied, so any bill number is accepted. COALESCE turns null settled
    // and returned amounts into 0 before the open amount is computed.
    const QString sql =
        QStringLiteral("select a.%3,b.Name as %4,a.BillNo,a.BillDate,a.Amount,COALESCE(a.TakeAmount,0) as TakeAmount,"
                       "COALESCE(a.ReturnAmount,0) as ReturnAmount,"
                       "%6 as %5 from %1 a left join %2 b on a.%3=b.%3 where a.BillNo=:BillNo")
            .arg(t.sourceTable, t.partnerTable, t.partnerId, t.partnerName, t.openColumn, openAmountSql());
    // An unknown number gives an empty set and returns false before any line is touched.
    if (!bill.open(doc.connection(), sql, {{QStringLiteral("BillNo"), billNo}}) || bill.IsEmpty()) return false;
    doc.deleteBlankLines();
    if (!appendSettledBill(doc, bill, QStringLiteral("Amount"))) return false;
    DataSet& head = doc.head();
    // The head is put into edit only when it is not already editing or inserting. If that edit
    // fails, the appended line stays but the partner is not written.
    if (head.State() != DataSetState::Edit && head.State() != DataSetState::Insert && !head.Edit()) return false;
    head.FieldByName(t.partnerId).setValue(bill.FieldByName(t.partnerId).Value());
    head.FieldByName(t.partnerName).setValue(bill.FieldByName(t.partnerName).Value());
    return true;
}

bool AutoAllocate(BillDocument& doc, AutoAllocation atSave) {
    const SettlementTerms& t = termsOf(doc);
    if (!doc.isEditing()) return false;
    // Pending edits are posted first, so the amount read below is the one just typed.
    doc.postEdits();
    const double amount = doc.head().FieldByName(QStringLiteral("Amount")).AsFloat();
    const bool hasAmount = amount != 0;
    // A zero amount still goes on to spread 0 over the lines, and it switches the allocation at
    // save off.
    if (!hasAmount) ShowMsg(t.enterAmount);
    spreadAmount(doc, amount);
    // The save spreads it again over the open amounts as they are then.
    doc.setAutoAllocation(hasAmount ? atSave : AutoAllocation::Off, amount);
    // The cursor returns to the first line after the spread.
    doc.lines().First();
    return hasAmount;
}

} // namespace jxc
