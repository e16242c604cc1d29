#pragma once

#include "db/DbTypes.h"

#include <QTextStream>
#include <QVariant>

namespace jxc::cli {

// One value as the admin tool prints it: NULL empty, numbers in their shortest exact form, dates
// "YYYY-MM-DD", times "YYYY-MM-DD HH:MM:SS", binary as 0x and hex digits; tab, line breaks and backslash
// escaped (\t, \n, \r, \\) so that every row is one line of tab-separated fields.
QString formatCell(const QVariant& value);
QString escapeCell(const QString& text);

// Runs exactly one statement, prepared, on a connection of its own that cannot write (PostgreSQL: a
// read-only transaction; SQLite: query_only) in the set `dbName`, confined to that set's own tables
// and views (ConfinedStatement), and prints a header line of the column names and the rows. False
// with the reason in *error.
bool runReadOnlyStatement(const ConnectionSettings& settings, const QString& dbName, const QString& statement,
                          QTextStream& out, QString* error);

} // namespace jxc::cli
