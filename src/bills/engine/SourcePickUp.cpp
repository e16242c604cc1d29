/*
 * Copies the still-open lines of a source bill into the bill being edited, each linked back to its
 * source line, and fills a head's salesman from an order. PickUpFromSource refuses outside editing
 * or without a partner, and adds nothing when the source (or that one line) is already linked. It
 * reads the open source lines into memory before writing, then appends one line per row: values
 * are set with the line rules muted, Discount is then re-entered so the rules compute the amount,
 * and the line is posted. TakeOrderSalesman copies the order head's ExeManId and its employee name
 * into the head.
 */
#include "SourcePickUp.h"

#include "BillDocument.h"
#include "LineIteration.h"

#include "db/Connection.h"
#include "db/Messages.h"

#include <QSqlRecord>

namespace jxc {

namespace {

// True when the bill already links to the source bill (to that one line of it, when itemNo is given).
bool alreadyPicked(DataSet& lines, const PickUpSource& src, const QString& billNo, const QVariant& itemNo) {
    bool found = false;
    // The callback answers false at the first match to end the walk, so found stays true; with no
    // match every line is visited and found ends false.
    forEachLine(lines, [&](DataSet& ds) {
        // With itemNo invalid any line naming the bill counts, so a whole-bill pickup is refused
        // once even one of its lines was picked singly.
        found = ds.FieldByName(src.billLink).AsString() == billNo &&
                (!itemNo.isValid() || ds.FieldByName(src.itemLink).AsInteger() == itemNo.toLongLong());
        return !found;
    });
    return found;
}

} // namespace

bool PickUpFromSource(BillDocument& doc, const QString& sourceBillNo, const PickUpSource& src,
                      const QVariant& itemNo) {
    if (!doc.isEditing()) {
        ShowMsg(src.notEditing);
        return false;
    }
    DataSet& head = doc.head();
    if (head.FieldByName(src.partnerColumn).IsNull()) {
        ShowMsg(src.noPartner);
        return false;
    }
    DataSet& lines = doc.lines();
    // An empty bill number or a source already linked returns false without a message, unlike the
    // two refusals above.
    if (sourceBillNo.isEmpty() || alreadyPicked(lines, src, sourceBillNo, itemNo)) return false;
    Connection& conn = doc.connection();
    Params params{{QStringLiteral("BillNo"), sourceBillNo}};
    // ItemNo is bound only when given, matching the " and a.ItemNo=:ItemNo" clause appended to the
    // query below.
    if (itemNo.isValid()) params.insert(QStringLiteral("ItemNo"), itemNo);
    // OpenQty carries what is left to take on each source line; openCondition drops exhausted
    // lines, and ordering by ItemNo keeps the source's line order.
    auto q = conn.query(QStringLiteral("select a.*,%1 as OpenQty,b.Code,b.Name,b.Unit1 from %2 a "
                                       "left join B_Goods b on a.GoodsId=b.GoodsId "
                                       "where a.BillNo=:BillNo and %3%4 order by a.ItemNo")
                            .arg(src.openQuantity, src.lineTable, src.openCondition,
                                 itemNo.isValid() ? QStringLiteral(" and a.ItemNo=:ItemNo") : QString()),
                        params);
    if (!q) return false;
    // Read every source line first: the statements below share the connection.
    QList<QSqlRecord> rows;
    while (q->next())
        rows << q->record();
    // Only a whole-bill pickup clears the blank lines first; picking a single line leaves them.
    if (!itemNo.isValid()) doc.deleteBlankLines();
    bool added = false;
    for (const QSqlRecord& r : rows) {
        // A failure here or at Post returns false even when earlier rows were already added.
        if (!doc.appendLine()) return false;
        {
            // The rules stay muted only for this block, so the copied values go in as they are and
            // the single setAndRecompute below runs the rules once.
            LineRules::Mute mute(doc.rules());
            for (const char* c : {"GoodsId", "Code", "Name", "Unit1", "Price", "Discount", "TaxRate"})
                if (Field* f = lines.FindField(QLatin1String(c))) f->setValue(r.value(QLatin1String(c)));
            for (const QString& c : src.sourceColumns)
                if (Field* f = lines.FindField(c)) f->setValue(r.value(c));
            // The new line takes the quantity still open, not the source line's original quantity.
            lines.FieldByName(QStringLiteral("Quantity")).setValue(r.value(QStringLiteral("OpenQty")));
            // Tax-inclusive price: Price 10 with TaxRate 13 gives (0.13 + 1) × 10 = 11.3.
            if (Field* f = lines.FindField(QStringLiteral("TPrice")))
                f->setValue((r.value(QStringLiteral("TaxRate")).toDouble() / 100 + 1) *
                            r.value(QStringLiteral("Price")).toDouble());
            lines.FieldByName(src.billLink).setValue(sourceBillNo);
            lines.FieldByName(src.itemLink).setValue(r.value(QStringLiteral("ItemNo")));
            // Each goods column is read with its own query per line, so the line gets the goods
            // item's current value rather than the source's.
            for (const QString& c : src.goodsColumns)
                if (Field* f = lines.FindField(c))
                    f->setValue(conn.scalar(QStringLiteral("select %1 from B_Goods where GoodsId=:Id").arg(c),
                                            {{QStringLiteral("Id"), r.value(QStringLiteral("GoodsId"))}}));
        }
        // The amount follows from the discount, as entering it would give.
        doc.rules().setAndRecompute(lines.FieldByName(QStringLiteral("Discount")),
                                    lines.FieldByName(QStringLiteral("Discount")).Value());
        if (!lines.Post()) return false;
        added = true;
    }
    return added;
}

// When the order is not found, or the query fails, the head is left unchanged.
void TakeOrderSalesman(BillDocument& doc, const QString& headTable, const QString& orderBillNo) {
    auto q = doc.connection().query(
        QStringLiteral("select a.ExeManId,b.Name from %1 a left join B_Employ b on a.ExeManId=b.EmployID "
                       "where a.BillNo=:BillNo")
            .arg(headTable),
        {{QStringLiteral("BillNo"), orderBillNo}});
    if (q && q->next()) {
        DataSet& head = doc.head();
        // The head is put into editing only from Browse; in any other state the values are set as
        // it stands.
        if (head.State() == DataSetState::Browse) head.Edit();
        head.FieldByName(QStringLiteral("ExeManId")).setValue(q->value(0));
        if (Field* f = head.FindField(QStringLiteral("ExeManName"))) f->setValue(q->value(1));
    }
}

} // namespace jxc
