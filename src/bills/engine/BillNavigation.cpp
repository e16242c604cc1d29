/*
 * Finds the neighbouring bill numbers of one kind by asking the head table for the smallest key
 * above, or the greatest key below, the shown number.
 */
#include "BillNavigation.h"

#include "BillKind.h"

#include "db/Connection.h"

namespace jxc {

namespace {

QString neighbour(Connection& conn, const BillKind& kind, const QString& shown, bool next) {
    // With nothing shown the direction is ignored and max(key) is taken; otherwise "next" asks min
    // over keys greater than the shown one and "previous" max over keys less than it.
    const QVariant v =
        shown.isEmpty()
            ? conn.scalar(QStringLiteral("select max(%1) from %2").arg(kind.keyField, kind.headTable))
            : conn.scalar(QStringLiteral("select %1(%2) from %3 where %2%4:Key")
                              .arg(next ? QStringLiteral("min") : QStringLiteral("max"), kind.keyField,
                                   kind.headTable, next ? QStringLiteral(">") : QStringLiteral("<")),
                          {{QStringLiteral("Key"), shown}});
    // min or max over no rows gives null, which becomes an empty string.
    return v.isValid() && !v.isNull() ? v.toString() : QString();
}

} // namespace

QString PreviousBillNo(Connection& conn, const BillKind& kind, const QString& shown) {
    return neighbour(conn, kind, shown, false);
}

QString NextBillNo(Connection& conn, const BillKind& kind, const QString& shown) {
    return neighbour(conn, kind, shown, true);
}

} // namespace jxc
