#pragma once

#include "BillKind.h"

#include "db/DataSet.h"

namespace jxc::kindfields {

// What the kinds' rules read from a head or a line; a missing field reads as empty or 0.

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
    const Field* f = head.FindField(QLatin1String(name));
    return f ? int(f->AsInteger()) : 0;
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

} // namespace jxc::kindfields
