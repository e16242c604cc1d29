#pragma once

#include "BillDocument.h"
#include "BillKind.h"
#include "LineIteration.h"

#include "db/DataSet.h"

#include <QString>
#include <QVariant>

namespace jxc {

class Connection;

// Small readers the bill kinds share, over a head or the current line.
namespace kinds {

inline bool isField(const Field& f, const char* name) {
    return f.FieldName().compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

inline double num(DataSet& ds, const char* name) {
    const Field* f = ds.FindField(QLatin1String(name));
    return f ? f->AsFloat() : 0.0;
}

inline bool hasText(DataSet& ds, const char* name) {
    const Field* f = ds.FindField(QLatin1String(name));
    return f && !f->IsNull() && !f->AsString().trimmed().isEmpty();
}

inline int headInt(DataSet& head, const char* name) {
    return int(head.FieldByName(QLatin1String(name)).AsInteger());
}

// What every kind sets alike: its number kind, module "frm" + kind, tables, the line statement (every
// column of the lines with the goods' display columns) and the key columns on alias "a".
inline void fillKindBasics(BillKind& k, const QString& kind, const QString& head, const QString& line) {
    k.numberKind = kind;
    k.moduleCode = QStringLiteral("frm") + kind;
    k.headTable = head;
    k.lineTable = line;
    k.lineSql = QStringLiteral("select a.*,g.Code,g.Name,g.Unit1,g.BarCode,g.Model from %1 a "
                               "left join B_Goods g on g.GoodsId=a.GoodsId")
                    .arg(line);
    k.headKeyColumn = QStringLiteral("a.BillNo");
    k.lineKeyColumn = QStringLiteral("a.BillNo");
}

// The stored value of a column of a source line, 0 when there is no such line.
double sourceValue(Connection& conn, const QString& table, const QString& column, const QVariant& billNo,
                   const QVariant& itemNo);

// The entry check of an outgoing line's quantity: with negative stock not allowed, a quantity above the
// store's stock (plus what the line held when it was read) is refused with the maximum and restored.
// False when it was refused.
bool checkStockOnEntry(BillDocument& doc, Field& quantity);

// What purchase and sales orders share: the check of an ordered quantity against what was taken,
// IsFinish from the lines, and the refusals to delete a taken order or line.
void orderLineCheck(BillDocument& doc, Field& field);
void setOrderFinished(BillDocument& doc);
QString orderDeleteRefusal(BillDocument& doc);
QString orderLineDeleteRefusal(BillDocument& doc);
// The refusal to delete a purchase or sale line that returns took goods back from.
QString returnedLineDeleteRefusal(BillDocument& doc);
// A modified purchase or credit sale may not total less than what payments or receipts settled on it
// (compared in cents); the message is shown. False when it does.
bool settledWithinTotal(BillDocument& doc, const QString& message);

// Every goods line of the bill (the lines the save keeps) passes the test; stops at the first that
// does not.
template <typename Fn> bool allGoodsLines(DataSet& lines, Fn&& fn) {
    return forEachLine(lines, [&](DataSet& ds) { return !BillDocument::isGoodsLine(ds) || fn(ds); });
}

} // namespace kinds

} // namespace jxc
