#pragma once

#include <QString>

namespace jxc {

class Connection;
class DataSet;

// The table a SELECT reads: the word after the first "from" (as a word, any letter case), up to the
// next blank, line break, ",", ";" or ")". In lower case; empty when there is no "from".
QString ExtractTableName(const QString& sql);

// A view's statement with its first "%s" replaced by the condition (program-built SQL whose values are
// bound or quoted literals); the statement unchanged when it has none.
QString SubstituteCondition(const QString& viewSql, const QString& condition);

// The text with LIKE's pattern characters ("%", "_") and the escape character "!" escaped by "!", so
// that in likeTerm() every character of it matches only itself.
QString likeEscaped(const QString& text);

// "column LIKE pattern escape '!'" (ILIKE on PostgreSQL). SQLite has no default escape character and
// PostgreSQL's is the backslash, so the clause names one that both read the same way.
QString likeTerm(Connection& conn, const QString& column, const QString& pattern);

// "insert into T(a,b) values(:a,:b)" for the columns of table T (in T's order) that ds has as data
// fields; calculated fields are left out. Empty when they share no column, when T is not a table of
// the current set, or when T is not a plain name.
QString BuildInsertSql(Connection& conn, const QString& table, const DataSet& ds);

// Runs the statement once per row of ds, from the first, each ":name" bound to the value of ds's field
// of that name. Stops at the first failure (false, the reason in conn.lastError()); a parameter
// without a field of that name is a failure before anything runs. ds's current row is kept.
bool ExecuteForEachRow(Connection& conn, const QString& sql, DataSet& ds);

} // namespace jxc
