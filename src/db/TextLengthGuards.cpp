/*
 * Emulates PostgreSQL's VARCHAR(n) length limits on SQLite with generated triggers, and finds
 * texts that already exceed their limits. boundedTables reads the catalogue once per call and
 * picks out text columns that have a positive length. Install, drop and detect all recognise the
 * triggers only by the kPrefix name prefix. On any driver other than SQLite, every entry point
 * returns at once without touching the database.
 */
#include "TextLengthGuards.h"

#include "Backend.h"
#include "Connection.h"

#include <QSqlQuery>

namespace jxc {

namespace {

// Trigger names take this prefix plus "ins_" or "upd_" plus the table name, and detection matches
// on the prefix alone.
const QString kPrefix = QStringLiteral("jxc_textlen_");

// Here columns holds every column, which findOverLongTexts needs for primary keys, while bounded
// holds just the length-limited text columns.
struct BoundedTable {
    QString table;
    QList<ColumnInfo> columns;
    QList<ColumnInfo> bounded;
};

bool boundedTables(Connection& conn, QList<BoundedTable>& out) {
    for (const QString& table : conn.getTableNames()) {
        BoundedTable t{table, conn.backend().columns(table), {}};
        // An empty column list with no error is treated as a table with nothing to guard; only a
        // recorded error aborts.
        if (t.columns.isEmpty() && conn.lastError().isError()) return false;
        for (const ColumnInfo& c : t.columns)
            if (c.kind == ColumnInfo::Kind::Text && c.length > 0) t.bounded << c;
        if (!t.bounded.isEmpty()) out << t;
    }
    return true;
}

QString sqlText(const QString& text) {
    // Single quotes are doubled to make an SQL literal, e.g. O'Brien becomes 'O''Brien'.
    return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QStringLiteral("''")) +
           QLatin1Char('\'');
}

// The trigger body: one refusal per bounded column, naming table, column and limit.
QString checks(const BoundedTable& t) {
    QString body;
    for (const ColumnInfo& c : t.bounded) {
        // For table Goods, column Name and length 40, the message reads "表Goods的列Name最多40个字符".
        const QString message = QStringLiteral("表%1的列%2最多%3个字符").arg(t.table, c.name).arg(c.length);
        // Each check ends in "; ", so the body can sit directly before END, and RAISE(ABORT) stops
        // the statement that fired the trigger.
        body += QStringLiteral("SELECT RAISE(ABORT, %1) WHERE length(NEW.%2) > %3; ")
                    .arg(sqlText(message), Connection::quoteIdentifier(c.name))
                    .arg(c.length);
    }
    return body;
}

} // namespace

bool dropTextLengthGuards(Connection& conn) {
    if (conn.driver() != Driver::SQLite) return true;
    QStringList names;
    const bool read = conn.readQuery(
        QStringLiteral("SELECT name FROM sqlite_master WHERE type='trigger' AND substr(name,1,:n)=:prefix"),
        {{QStringLiteral("n"), kPrefix.size()}, {QStringLiteral("prefix"), kPrefix}}, [&](QSqlQuery& q) {
            while (q.next())
                names << q.value(0).toString();
            return true;
        });
    // Names are collected first, so the read on sqlite_master is finished before any DROP runs.
    if (!read) return false;
    for (const QString& name : names)
        if (!conn.exec(QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(Connection::quoteIdentifier(name))))
            return false;
    return true;
}

bool holdsTextLengths(Connection& conn) {
    if (conn.driver() != Driver::SQLite) return true;
    // The result is true when at least one trigger carries the prefix, whichever table it belongs
    // to.
    return conn.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type='trigger' AND "
                                      "substr(name,1,:n)=:prefix"),
                       {{QStringLiteral("n"), kPrefix.size()}, {QStringLiteral("prefix"), kPrefix}})
               .toInt() > 0;
}

bool installTextLengthGuards(Connection& conn) {
    if (conn.driver() != Driver::SQLite) return true;
    // Old triggers are dropped first, so running this again rebuilds the triggers from the current
    // catalogue, including widened or newly added columns.
    if (!dropTextLengthGuards(conn)) return false;
    QList<BoundedTable> tables;
    if (!boundedTables(conn, tables)) return false;
    for (const BoundedTable& t : tables) {
        QStringList columns;
        for (const ColumnInfo& c : t.bounded)
            columns << Connection::quoteIdentifier(c.name);
        const QString table = Connection::quoteIdentifier(t.table);
        const QString body = checks(t);
        // The insert trigger fires on every insert, while the UPDATE OF trigger fires only when
        // the SET list names one of the bounded columns.
        if (!conn.exec(QStringLiteral("CREATE TRIGGER %1 BEFORE INSERT ON %2 BEGIN %3END")
                           .arg(Connection::quoteIdentifier(kPrefix + QStringLiteral("ins_") + t.table),
                                table, body)) ||
            !conn.exec(QStringLiteral("CREATE TRIGGER %1 BEFORE UPDATE OF %2 ON %3 BEGIN %4END")
                           .arg(Connection::quoteIdentifier(kPrefix + QStringLiteral("upd_") + t.table),
                                columns.join(QStringLiteral(", ")), table, body)))
            return false;
    }
    return true;
}

bool findOverLongTexts(Connection& conn, QList<OverLongText>& found) {
    if (conn.driver() != Driver::SQLite) return true;
    QList<BoundedTable> tables;
    if (!boundedTables(conn, tables)) return false;
    for (const BoundedTable& t : tables) {
        QStringList keys;
        for (const ColumnInfo& c : t.columns)
            if (c.primaryKey) keys << c.name;
        QStringList keyColumns;
        for (const QString& k : keys)
            keyColumns << Connection::quoteIdentifier(k);
        // A table with no primary key is identified by SQLite's rowid instead.
        if (keyColumns.isEmpty()) keyColumns << QStringLiteral("rowid");
        for (const ColumnInfo& c : t.bounded) {
            const QString column = Connection::quoteIdentifier(c.name);
            // Column 0 is the length and the key columns follow, with rows ordered by key.
            const QString sql =
                QStringLiteral("SELECT length(%1), %2 FROM %3 WHERE length(%1) > %4 ORDER BY %2")
                    .arg(column, keyColumns.join(QStringLiteral(", ")), Connection::quoteIdentifier(t.table))
                    .arg(c.length);
            const bool ok = conn.readQuery(sql, {}, [&](QSqlQuery& q) {
                while (q.next()) {
                    QStringList key;
                    for (int i = 0; i < keys.size(); ++i)
                        key << keys.at(i) + QLatin1Char('=') + q.value(i + 1).toString();
                    // With no key the single extra column is the rowid, reported as "第N行".
                    if (keys.isEmpty()) key << QStringLiteral("第%1行").arg(q.value(1).toLongLong());
                    found << OverLongText{t.table, key.join(QStringLiteral(", ")), c.name, q.value(0).toInt(),
                                          c.length};
                }
                return true;
            });
            if (!ok) return false;
        }
    }
    return true;
}

QString overLongTextsReport(const QList<OverLongText>& found) {
    // Nothing found yields an empty string.
    if (found.isEmpty()) return {};
    QStringList lines;
    lines << QStringLiteral("帐套中有%1处文字超过了列的长度，已原样保留（未截断）。请修改这些文字，"
                            "否则修改这些记录或把帐套还原到服务器上时会被拒绝：")
                 .arg(found.size());
    for (const OverLongText& t : found)
        lines << QStringLiteral("表%1（%2）的列%3：%4个字符，最多%5个")
                     .arg(t.table, t.key, t.column)
                     .arg(t.length)
                     .arg(t.limit);
    return lines.join(QLatin1Char('\n'));
}

} // namespace jxc
