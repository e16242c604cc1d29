/*
 * Small database helpers that build SQL text from table and column names. Each name must pass
 * isSqlName before it is spliced in, while values go through bound parameters. LookupValue reads
 * one value by key, CopyTableData copies rows into the columns two tables share, and
 * DeleteTableRows deletes with an optional condition. Failures are left in the connection's
 * lastError; refuseName sets it for a rejected name.
 */
#include "CommonUtils.h"

#include "TableColumns.h"

#include "db/Backend.h"
#include "db/Connection.h"

#include <QDate>
#include <QRegularExpression>
#include <QSqlRecord>

namespace jxc {

namespace {

void refuseName(Connection& conn, const QString& name) {
    conn.setError(ErrorKind::Other, QStringLiteral("无效的表名或列名：%1").arg(name));
}

} // namespace

bool isSqlName(const QString& name) {
    static const QRegularExpression re(
        QStringLiteral("^([A-Za-z_][A-Za-z0-9_]*\\.)?[A-Za-z_][A-Za-z0-9_]*$"));
    // "Goods" and "dbo.Goods" match; "a.b.c" and "x y" do not.
    return re.match(name).hasMatch();
}

bool IsValidDate(const QString& text) {
    // Month and day may have one or two digits, and surrounding spaces are trimmed.
    return QDate::fromString(text.trimmed(), QStringLiteral("yyyy-M-d")).isValid();
}

int LookupValue(Connection& conn, const QString& table, const QString& keyColumn, const QVariant& keyValue,
                const QString& resultColumn, QVariant& value) {
    // value stays 0 when no row is found or an error occurs.
    value = 0;
    conn.clearError();
    for (const QString& name : {table, keyColumn, resultColumn})
        if (!isSqlName(name)) {
            refuseName(conn, name);
            return -1;
        }
    std::optional<QSqlQuery> q = conn.query(
        QStringLiteral("select %1 from %2 where %3=:ParaValue").arg(resultColumn, table, keyColumn),
        {{QStringLiteral("ParaValue"), keyValue}});
    if (!q) return -1;
    if (!q->next()) return 0;
    value = q->value(0);
    // -1 means an error, 0 no row, 1 exactly one row, and 2 more than one row, with value holding
    // the first.
    return q->next() ? 2 : 1;
}

bool CopyTableData(Connection& source, Connection& destination, const QString& sourceTable,
                   const QString& destTable, QString* errorText) {
    auto failed = [errorText](Connection& conn) {
        if (errorText) *errorText = conn.lastError().description;
        return false;
    };
    if (!isSqlName(sourceTable)) {
        refuseName(source, sourceTable);
        return failed(source);
    }
    if (!isSqlName(destTable)) {
        refuseName(destination, destTable);
        return failed(destination);
    }
    // A missing destination table counts as success with nothing copied, unless tableExists itself
    // reported an error.
    if (!destination.tableExists(destTable)) return !destination.lastError().isError() || failed(destination);

    const QList<ColumnInfo> destColumns = tableColumns(destination, destTable);
    // An empty column list is treated as a failure.
    if (destColumns.isEmpty()) return failed(destination);
    std::optional<QSqlQuery> rows = source.query(QStringLiteral("select * from %1").arg(sourceTable));
    if (!rows) return failed(source);

    // Source column position -> destination column, for the names both have and the server does not fill.
    const QSqlRecord record = rows->record();
    QList<int> sourceIndexes;
    QList<ColumnInfo> targets;
    QStringList names;
    QStringList placeholders;
    for (int i = 0; i < record.count(); ++i) {
        for (const ColumnInfo& c : destColumns) {
            // Identity columns are skipped so the server fills them. Names match
            // case-insensitively, and each source column maps to at most one destination column.
            if (c.identity || c.name.compare(record.fieldName(i), Qt::CaseInsensitive) != 0) continue;
            sourceIndexes << i;
            targets << c;
            names << c.name;
            // Placeholders run :p1, :p2, … in the order of targets, matching the keys built for
            // each row below.
            placeholders << QStringLiteral(":p%1").arg(targets.size());
            break;
        }
    }
    // Read everything first: source and destination may be the same connection.
    QList<Params> values;
    while (rows->next()) {
        Params params;
        for (int k = 0; k < targets.size(); ++k)
            params.insert(QStringLiteral("p%1").arg(k + 1),
                          valueForKind(rows->value(sourceIndexes.at(k)), targets.at(k).kind));
        values << params;
    }
    // An error while reading the rows fails the copy before anything is written.
    if (source.lastError().isError()) return failed(source);
    rows.reset();
    // No shared column or no source rows is success with nothing written.
    if (targets.isEmpty() || values.isEmpty()) return true;
    const QString insert =
        QStringLiteral("insert into %1(%2) values(%3)")
            .arg(destTable, names.join(QLatin1Char(',')), placeholders.join(QLatin1Char(',')));

    // A transaction is opened here only when none is open, so a caller's transaction decides the
    // commit.
    const bool ownTransaction = !destination.inTransaction();
    std::optional<Transaction> tx;
    if (ownTransaction) {
        tx.emplace(destination);
        if (!tx->isActive()) return failed(destination);
    }
    for (const Params& params : values)
        if (!destination.exec(insert, params)) return failed(destination);
    if (tx && !tx->commit()) return failed(destination);
    return true;
}

bool DeleteTableRows(Connection& conn, const QString& table, const QString& condition) {
    if (!isSqlName(table)) {
        refuseName(conn, table);
        return false;
    }
    const QString where = condition.trimmed();
    // An empty or blank condition deletes every row. A non-empty condition is used as given.
    return conn.exec(where.isEmpty() ? QStringLiteral("delete from %1").arg(table)
                                     : QStringLiteral("delete from %1 where %2").arg(table, where));
}

} // namespace jxc
