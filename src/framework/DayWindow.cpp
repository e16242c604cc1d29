/*
 * Builds day-window SQL terms from literals quoted by the connection, and the end-before-start
 * check that date conditions share.
 */
#include "DayWindow.h"

#include "db/Connection.h"

namespace jxc {

namespace {

bool isLastDay(const QDate& d) {
    return d == QDate(9999, 12, 31);
}

} // namespace

const QString kStartAfterEnd = QStringLiteral("开始日期不能大于结束日期！ ");

QString dateWindowError(const QDate& start, const QDate& end) {
    // A missing day on either side gives no message; only two valid days are compared.
    return start.isValid() && end.isValid() && start > end ? kStartAfterEnd : QString();
}

QString dayWindowSql(Connection& conn, const QString& column, const QDate& from, const QDate& to) {
    const QString lower = QStringLiteral("%1>=%2").arg(column, conn.quoteLiteral(from));
    // With to on the last day, the term is the start bound alone, for example "D>='from'" for
    // column D.
    if (isLastDay(to)) return lower;
    return lower + QStringLiteral(" and ") + throughDaySql(conn, column, to);
}

QString throughDaySql(Connection& conn, const QString& column, const QDate& to) {
    if (isLastDay(to)) return column + QStringLiteral(" is not null");
    return QStringLiteral("%1<%2").arg(column, conn.quoteLiteral(to.addDays(1)));
}

} // namespace jxc
