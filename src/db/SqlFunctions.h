#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

namespace jxc {

// The helper functions of the SQL dialect, computed in C++. SQLite registers exactly these on every
// connection; PostgreSQL has SQL twins with the same results; program code uses them directly.

// Whole days from a to b (the meaning of DateDiff(day,a,b)).
qint64 dayDiff(const QDate& a, const QDate& b);
// x rounded to n decimals, halves away from zero, on the value's 15 significant digits (as a
// decimal conversion of a double does on the server).
double roundTo(double x, int decimals);
// The number test of the condition dialog: an integer, or two integers around the first ".".
bool isNumericText(const QString& text);

// Whether a value of this type is a whole number (Qt's integer types, not bool).
bool isIntegerMetaType(int typeId);

// Dates as the database layer writes them.
QString dateText(const QDate& d);               // YYYY-MM-DD
QString dateTimeText(const QDateTime& dt);      // YYYY-MM-DD HH:MM:SS
// Reads a date or timestamp as either backend returns it (QDate, QDateTime, or text).
QDate toDate(const QVariant& v);
QDateTime toDateTime(const QVariant& v);

} // namespace jxc
