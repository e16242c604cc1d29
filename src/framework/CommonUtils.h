#pragma once

#include <QString>
#include <QVariant>

namespace jxc {

class Connection;

// Small helpers every form uses: a date test, a single-value look-up, copying and clearing tables.
// Table and column names are program data, never user input; a name that is not a plain identifier
// (letters, digits, "_"; optionally one "schema." qualifier) is refused rather than spliced into SQL.

// True when the text (blanks around it ignored) is a date written "YYYY-MM-DD" (one-digit month and
// day accepted). Never fails otherwise.
bool IsValidDate(const QString& text);

// "select <resultColumn> from <table> where <keyColumn>=:ParaValue".
// Returns 1 for exactly one row (value = its first column), 0 for none (value = 0), 2 for several
// (value = the first row's first column), -1 on a database error or a refused name (value = 0, the
// reason in conn.lastError()).
int LookupValue(Connection& conn, const QString& table, const QString& keyColumn, const QVariant& keyValue,
                const QString& resultColumn, QVariant& value);

// Copies every row of source.sourceTable into destination.destTable, column by column for the names
// both have (compared without regard to case). Destination columns the server fills (identity keys)
// are left to the server, so they get new values; destination-only columns take their defaults.
// A destination without the table is left alone (true). The copy runs in the destination's open
// transaction, or in one of its own. False on failure, the reason in the failing connection's
// lastError() (errorText, when given, receives it too).
bool CopyTableData(Connection& source, Connection& destination, const QString& sourceTable,
                   const QString& destTable, QString* errorText = nullptr);

// "delete from <table>" or, with a condition (program-built SQL), "delete from <table> where <cond>".
// False on failure, the reason in conn.lastError().
bool DeleteTableRows(Connection& conn, const QString& table, const QString& condition = {});

// A table or column name that may be written into SQL as it stands.
bool isSqlName(const QString& name);

} // namespace jxc
