/*
 * Maps column kinds to and from their lower-case names, and converts a value to the type a kind
 * stores. The name lookup goes through columnKindName, so both directions share one spelling.
 */
#include "Backend.h"

#include "SqlFunctions.h"

namespace jxc {

QString columnKindName(ColumnInfo::Kind kind) {
    switch (kind) {
    case ColumnInfo::Kind::Integer:
        return QStringLiteral("integer");
    case ColumnInfo::Kind::Real:
        return QStringLiteral("real");
    case ColumnInfo::Kind::Text:
        return QStringLiteral("text");
    case ColumnInfo::Kind::Date:
        return QStringLiteral("date");
    case ColumnInfo::Kind::Timestamp:
        return QStringLiteral("timestamp");
    case ColumnInfo::Kind::Blob:
        return QStringLiteral("blob");
    }
    // Reached only for a value outside the enum's listed kinds, which is then named as text.
    return QStringLiteral("text");
}

QVariant valueForKind(const QVariant& v, ColumnInfo::Kind kind) {
    // A null stays null whatever the kind, so a missing value never becomes 0, an empty text or a
    // default date.
    if (v.isNull()) return QVariant();
    switch (kind) {
    case ColumnInfo::Kind::Date:
        return toDate(v);
    case ColumnInfo::Kind::Timestamp:
        return toDateTime(v);
    case ColumnInfo::Kind::Integer:
        return v.toLongLong();
    case ColumnInfo::Kind::Real:
        return v.toDouble();
    case ColumnInfo::Kind::Blob:
        return v.toByteArray();
    case ColumnInfo::Kind::Text:
        return v.toString();
    }
    return v;
}

bool columnKindFromName(const QString& name, ColumnInfo::Kind& kind) {
    // Each kind is turned into its name and compared case-sensitively. "INTEGER" therefore fails
    // and leaves kind untouched. A new kind must be added both here and in columnKindName.
    for (auto k : {ColumnInfo::Kind::Integer, ColumnInfo::Kind::Real, ColumnInfo::Kind::Text, ColumnInfo::Kind::Date,
                   ColumnInfo::Kind::Timestamp, ColumnInfo::Kind::Blob}) {
        if (columnKindName(k) == name) {
            kind = k;
            return true;
        }
    }
    return false;
}

} // namespace jxc
