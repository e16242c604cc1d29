#pragma once

#include <QDate>
#include <QString>

namespace jxc::reports {

// A window of days split for the monthly totals: the months it covers whole (from monthFrom up to,
// not including, monthTo; none when monthFrom >= monthTo) come from the totals, its other days from
// the lines: start up to (not including) headEnd and tailStart to end. afterMonth is the first month
// that begins after the end: totals from it on, lines from the day after the end up to it.
struct MonthWindow {
    QDate start;
    QDate end;
    QDate headEnd;
    QDate tailStart;
    QDate monthFrom;
    QDate monthTo;
    QDate afterMonth;
};

// The split of start..end (both days included; start not after end).
MonthWindow splitByMonths(const QDate& start, const QDate& end);

// "'headEnd','tailStart','monthFrom','monthTo','afterMonth'" for the statements that take the split
// after their own arguments.
QString monthWindowArguments(const MonthWindow& w);

// "Exec name 'start','end','headEnd',...": a statement on the monthly totals for the window.
QString monthTotalsCall(const QString& statement, const MonthWindow& w);

} // namespace jxc::reports
