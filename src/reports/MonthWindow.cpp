#include "MonthWindow.h"

#include <QStringList>

#include <algorithm>

namespace jxc::reports {

namespace {

QDate monthStart(const QDate& d) { return QDate(d.year(), d.month(), 1); }

QString dayText(const QDate& d) { return QLatin1Char('\'') + d.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('\''); }

} // namespace

MonthWindow splitByMonths(const QDate& start, const QDate& end) {
    // The last representable day has no day after it: its month counts as not ended. Days are texts on
    // SQLite, so no split day may reach a five-digit year either.
    const QDate last(9999, 12, 31);
    const QDate afterEnd = end < last ? end.addDays(1) : end;
    MonthWindow w;
    w.start = start;
    w.end = end;
    const QDate first = start.day() == 1 ? start : monthStart(start).addMonths(1);
    const QDate lastStart = monthStart(afterEnd);
    w.monthFrom = first;
    w.monthTo = std::max(first, lastStart);
    w.headEnd = std::min(first, afterEnd);
    w.tailStart = w.monthTo;
    w.afterMonth = end.year() == 9999 && end.month() == 12 ? last : monthStart(end).addMonths(1);
    return w;
}

QString monthWindowArguments(const MonthWindow& w) {
    return QStringList{dayText(w.headEnd), dayText(w.tailStart), dayText(w.monthFrom), dayText(w.monthTo),
                       dayText(w.afterMonth)}
        .join(QLatin1Char(','));
}

QString monthTotalsCall(const QString& statement, const MonthWindow& w) {
    return QStringLiteral("Exec %1 %2,%3,%4").arg(statement, dayText(w.start), dayText(w.end), monthWindowArguments(w));
}

} // namespace jxc::reports
