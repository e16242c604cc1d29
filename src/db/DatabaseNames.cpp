/*
 * Checks and normalises account-set database names. isValidDatabaseName applies the character
 * rules first and then defers to isReservedDatabaseName, which folds case and tests fixed names,
 * the pg_ and sqlite_ prefixes and a lowercase keyword set. stripBrackets trims whitespace and
 * removes one enclosing pair of square brackets. isRegistryName and physicalDatabaseName both go
 * through stripBrackets: the first compares the result to msdb without regard to case, and the
 * second lowers it.
 */
#include "DatabaseNames.h"

#include <QSet>

namespace jxc {

namespace {

const QSet<QString>& sqlKeywords() {
    // Built once, on the first call. Every entry is lowercase, so a lookup must pass a lowered
    // name.
    static const QSet<QString> words = {
        "all", "alter", "analyse", "analyze", "and", "any", "array", "as", "asc", "asymmetric", "authorization",
        "begin", "between", "binary", "both", "by", "case", "cast", "check", "collate", "collation", "column",
        "commit", "constraint", "create", "cross", "current_catalog", "current_date", "current_role",
        "current_schema", "current_time", "current_timestamp", "current_user", "database", "default",
        "deferrable", "delete", "desc", "distinct", "do", "drop", "else", "end", "except", "exec", "exists",
        "false", "fetch", "for", "foreign", "freeze", "from", "full", "grant", "group", "having", "ilike", "in",
        "index", "initially", "inner", "insert", "intersect", "into", "is", "isnull", "join", "key", "lateral",
        "leading", "left", "like", "limit", "localtime", "localtimestamp", "main", "master", "natural", "not",
        "notnull", "null", "offset", "on", "only", "or", "order", "outer", "overlaps", "placing", "primary",
        "references", "returning", "right", "rollback", "schema", "select", "session_user", "set", "similar",
        "some", "symmetric", "system_user", "table", "tablesample", "temp", "temporary", "then", "to",
        "trailing", "transaction", "trigger", "true", "union", "unique", "update", "use", "user", "using",
        "values", "variadic", "verbose", "view", "when", "where", "window", "with"};
    return words;
}

} // namespace

bool isReservedDatabaseName(const QString& name) {
    // Lowering first makes every test case-blind: "PG_Data", "Public" and "Select" are all
    // reserved.
    const QString n = name.toLower();
    return n == QLatin1String("msdb") || n == QLatin1String("public") || n == QLatin1String("information_schema") ||
           n.startsWith(QLatin1String("pg_")) || n.startsWith(QLatin1String("sqlite_")) || sqlKeywords().contains(n);
}

bool isStagingDatabaseName(const QString& name) {
    return name.startsWith(kRestoreStagingPrefix, Qt::CaseInsensitive) ||
           name.startsWith(kUpgradeStagingPrefix, Qt::CaseInsensitive);
}

bool isValidDatabaseName(const QString& name) {
    if (name.isEmpty() || name.size() > 63) return false;
    for (int i = 0; i < name.size(); ++i) {
        const QChar c = name.at(i);
        const bool letter = (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
        const bool digit = c >= QLatin1Char('0') && c <= QLatin1Char('9');
        // Only the ASCII ranges count as letters or digits, so any non-ASCII character fails the
        // name. "2acc" fails here on its first character, while "acc_01" passes.
        if (i == 0 && !letter) return false;
        if (!letter && !digit && c != QLatin1Char('_')) return false;
    }
    return !isReservedDatabaseName(name);
}

QString stripBrackets(const QString& name) {
    QString n = name.trimmed();
    // Brackets come off only as a pair, and only after trimming. "[msdb" stays as it is, and "[
    // msdb ]" becomes " msdb ", which isRegistryName does not match.
    if (n.startsWith(QLatin1Char('[')) && n.endsWith(QLatin1Char(']'))) n = n.mid(1, n.size() - 2);
    return n;
}

bool isRegistryName(const QString& name) { return stripBrackets(name).compare(QLatin1String("msdb"), Qt::CaseInsensitive) == 0; }

QString physicalDatabaseName(const QString& name) { return stripBrackets(name).toLower(); }

} // namespace jxc
