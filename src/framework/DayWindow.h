#pragma once

#include <QDate>
#include <QString>

namespace jxc {

class Connection;

// The message that refuses a window of days whose end comes before its start.
extern const QString kStartAfterEnd;

// kStartAfterEnd for a window whose end comes before its start, else empty (also when a day is missing).
QString dateWindowError(const QDate& start, const QDate& end);

// The rows of `column` from day `from` to day `to`, both whole days whatever the time, as plain
// comparisons that an index on the column serves: "column>='from' and column<'day after to'".
// The last day a date can have (9999-12-31) has no day after it that both backends compare alike
// (SQLite compares the texts, and "10000-01-01" sorts before every other day): nothing comes after
// it, so it bounds nothing and only the start is compared.
QString dayWindowSql(Connection& conn, const QString& column, const QDate& from, const QDate& to);

// The rows of `column` up to and including day `to`, whatever the time: "column<'day after to'", or
// "column is not null" for the last day a date can have.
QString throughDaySql(Connection& conn, const QString& column, const QDate& to);

} // namespace jxc
