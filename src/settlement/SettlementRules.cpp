#include "SettlementRules.h"

#include "bills/engine/BillDocument.h"
#include "bills/engine/GoodsQueries.h"
#include "bills/engine/LineIteration.h"
#include "bills/engine/SettlementKinds.h"
#include "db/Connection.h"
#include "db/DataSet.h"
#include "db/Messages.h"

#include <QSet>

namespace jxc {

namespace {

const SettlementTerms& termsOf(BillDocument& doc) {
    return *settlementTerms(doc.kind());
}

QSet<QString> allocatedBills(BillDocument& doc) {
    QSet<QString> bills;
    forEachLine(doc.lines(), [&](DataSet& ds) {
        if (doc.isBillLine(ds)) bills.insert(ds.FieldByName(QStringLiteral("RBillNo")).AsString().trimmed());
        return true;
    });
    return bills;
}

// The figures of a bill row (an open-bill list's, a preset's) into a new line of the document.
bool appendBillLine(BillDocument& doc, const DataSet& row, const QString& totalColumn) {
    const SettlementTerms& t = termsOf(doc);
    DataSet& lines = doc.lines();
    if (!doc.appendLine()) return false;
    lines.FieldByName(QStringLiteral("RBillNo")).setValue(row.FieldByName(QStringLiteral("BillNo")).Value());
    for (const char* c : {"BillDate", "TakeAmount", "ReturnAmount"})
        lines.FieldByName(QLatin1String(c)).setValue(row.FieldByName(QLatin1String(c)).Value());
    lines.FieldByName(QStringLiteral("TotalAmount")).setValue(row.FieldByName(totalColumn).Value());
    lines.FieldByName(t.openColumn).setValue(row.FieldByName(t.openColumn).Value());
    return lines.Post();
}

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
        const QString name = QStringLiteral("b%1").arg(excluded.size());
        excluded << QStringLiteral(":%1").arg(name);
        params.insert(name, bill);
    }
    // The operator column only lends its text type to the check mark.
    const QString sql =
        QStringLiteral("select a.BillNo,a.BillDate,a.Amount as TotalAmount,COALESCE(a.TakeAmount,0) as TakeAmount,"
                       "COALESCE(a.ReturnAmount,0) as ReturnAmount,"
                       "RoundTo(a.Amount-COALESCE(a.TakeAmount,0)-COALESCE(a.ReturnAmount,0),2) as %3,"
                       "a.Operator as IsSelected from %1 a where a.%2=:Partner and "
                       "a.Amount>COALESCE(a.TakeAmount,0)+COALESCE(a.ReturnAmount,0)%4 "
                       "order by a.BillDate,a.BillNo")
            .arg(t.sourceTable, t.partnerId, t.openColumn,
                 excluded.isEmpty() ? QString()
                                    : QStringLiteral(" and a.BillNo not in (%1)").arg(excluded.join(QLatin1Char(','))));
    out.Close();
    out.setLockType(ltBatchOptimistic); // nothing of the list is ever written back
    if (!out.open(doc.connection(), sql, params)) return false;
    forEachLine(out, [](DataSet& ds) {
        return ds.Edit() && ds.FieldByName(QStringLiteral("IsSelected")).Clear() && ds.Post();
    });
    out.CommitUpdates();
    out.First();
    return true;
}

bool PrepareChosenBills(BillDocument& doc, DataSet& chosen) {
    const SettlementTerms& t = termsOf(doc);
    chosen.Close();
    chosen.setLockType(ltBatchOptimistic);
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

void ToggleMark(DataSet& list) {
    if (list.Active() && !list.IsEmpty()) setMark(list, !isMarked(list));
}

void MarkAll(DataSet& list, bool marked) {
    forEachLine(list, [&](DataSet& ds) { return setMark(ds, marked); });
}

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
    doc.deleteBlankLines();
    QSet<QString> bills = allocatedBills(doc);
    int added = 0;
    forEachLine(chosen, [&](DataSet& row) {
        const QString bill = row.FieldByName(QStringLiteral("BillNo")).AsString().trimmed();
        if (bill.isEmpty() || bills.contains(bill)) return true;
        if (!appendBillLine(doc, row, QStringLiteral("TotalAmount"))) return false;
        bills.insert(bill);
        ++added;
        return true;
    });
    return added;
}

bool AppendOpenBill(BillDocument& doc, const QString& billNo) {
    DataSet open;
    if (!OpenBills(doc, headPartner(doc), open) || !open.Locate(QStringLiteral("BillNo"), billNo.trimmed()))
        return false;
    doc.deleteBlankLines();
    return appendBillLine(doc, open, QStringLiteral("TotalAmount"));
}

bool PresetBill(BillDocument& doc, const QString& billNo) {
    const SettlementTerms& t = termsOf(doc);
    DataSet bill;
    bill.setLockType(ltReadOnly);
    const QString sql =
        QStringLiteral("select a.%3,b.Name as %4,a.BillNo,a.BillDate,a.Amount,COALESCE(a.TakeAmount,0) as TakeAmount,"
                       "COALESCE(a.ReturnAmount,0) as ReturnAmount,"
                       "a.Amount-COALESCE(a.TakeAmount,0)-COALESCE(a.ReturnAmount,0) as %5 "
                       "from %1 a left join %2 b on a.%3=b.%3 where a.BillNo=:BillNo")
            .arg(t.sourceTable, t.partnerTable, t.partnerId, t.partnerName, t.openColumn);
    if (!bill.open(doc.connection(), sql, {{QStringLiteral("BillNo"), billNo}}) || bill.IsEmpty()) return false;
    doc.deleteBlankLines();
    if (!appendBillLine(doc, bill, QStringLiteral("Amount"))) return false;
    DataSet& head = doc.head();
    if (head.State() != DataSetState::Edit && head.State() != DataSetState::Insert && !head.Edit()) return false;
    head.FieldByName(t.partnerId).setValue(bill.FieldByName(t.partnerId).Value());
    head.FieldByName(t.partnerName).setValue(bill.FieldByName(t.partnerName).Value());
    return true;
}

bool AutoAllocate(BillDocument& doc) {
    const SettlementTerms& t = termsOf(doc);
    if (!doc.isEditing()) return false;
    doc.postEdits();
    double left = doc.head().FieldByName(QStringLiteral("Amount")).AsFloat();
    const bool hasAmount = left != 0;
    if (!hasAmount) ShowMsg(t.enterAmount);
    DataSet& lines = doc.lines();
    forEachLine(lines, [&](DataSet& ds) {
        if (!doc.isBillLine(ds)) return true;
        double share = 0;
        if (left != 0) {
            const double open = ds.FieldByName(t.openColumn).AsFloat();
            share = left < open ? left : open;
            // What is left is money as typed: no binary residue may reach the next line.
            left = ReadBack(left - share, 4);
        }
        return ds.Edit() && ds.FieldByName(QStringLiteral("Amount")).setValue(share) && ds.Post();
    });
    lines.First();
    return hasAmount;
}

} // namespace jxc
