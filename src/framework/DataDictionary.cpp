/*
 * Reads and writes the data dictionary row of a view in S_VTable. readView fetches one column of
 * the view's row and tells a missing row apart from a database error; readColumns decodes the
 * Fields bytes; reportRead turns those outcomes into the user's warning and a plain bool. The
 * loaders go through reportRead and so warn the user, while SaveViewSql and SaveGridColumns stay
 * silent and leave the reason in conn.lastError(). SaveGridColumns reads the stored key flags and
 * writes the new columns inside one transaction.
 */
#include "DataDictionary.h"

#include "db/Connection.h"
#include "db/DataSet.h"
#include "db/Messages.h"

namespace jxc {

namespace {

const QString kErrorCaption = QStringLiteral("错误");

void warn(const QString& text) {
    ShowMsgCaption(text, kErrorCaption, MsgKind::Warning);
}

// Missing means no row and no error; Failed covers a failed query and bytes that cannot be
// decoded.
enum class ReadResult { Found, Missing, Failed };

// Reads one column of the view's row.
ReadResult readView(Connection& conn, const QString& viewId, const QString& column, QVariant& value) {
    // The column name is spliced into the SQL; callers here pass only the constants "Fields" and
    // "VTSql".
    std::optional<QSqlQuery> q =
        conn.query(QStringLiteral("select %1 from S_VTable where VTableID=:id").arg(column),
                   {{QStringLiteral("id"), viewId}});
    if (!q) return ReadResult::Failed;
    // A false next() can mean no row or a read error; the connection's last error decides which.
    if (!q->next()) return conn.lastError().isError() ? ReadResult::Failed : ReadResult::Missing;
    value = q->value(0);
    return ReadResult::Found;
}

ReadResult readColumns(Connection& conn, const QString& viewId, ViewColumns& columns) {
    QVariant bytes;
    const ReadResult r = readView(conn, viewId, QStringLiteral("Fields"), bytes);
    if (r != ReadResult::Found) return r;
    // Undecodable bytes count as Failed, so the user sees the access-failure message rather than
    // the missing-view one.
    return viewColumnsFromBytes(bytes.toByteArray(), columns) ? ReadResult::Found : ReadResult::Failed;
}

bool reportRead(ReadResult r) {
    if (r == ReadResult::Missing) warn(QStringLiteral("没有找到该模块的数据字典！ "));
    if (r == ReadResult::Failed) warn(QStringLiteral("存取数据库时失败！ "));
    return r == ReadResult::Found;
}

} // namespace

bool LoadGridColumns(Connection& conn, const QString& viewId, ViewColumns& columns) {
    // Read into a local so the caller's list stays as it was on any failure.
    ViewColumns read;
    if (!reportRead(readColumns(conn, viewId, read))) return false;
    columns = read;
    return true;
}

bool LoadViewFields(Connection& conn, const QString& viewId, DataSet& ds) {
    ViewColumns columns;
    if (!LoadGridColumns(conn, viewId, columns)) return false;
    // A conversion failure after a good read is reported as a database failure.
    if (!viewColumnsToDataSet(viewId, columns, ds)) return reportRead(ReadResult::Failed);
    return true;
}

QString GetViewSql(Connection& conn, const QString& viewId) {
    QVariant sql;
    return reportRead(readView(conn, viewId, QStringLiteral("VTSql"), sql)) ? sql.toString().trimmed()
                                                                            : QString();
}

QString GetViewKeyField(Connection& conn, const QString& viewId) {
    ViewColumns columns;
    // A missing or unreadable view has been told already; the key message would only repeat it.
    if (!LoadGridColumns(conn, viewId, columns)) return {};
    // Only the first definition marked as key is used.
    for (const ViewColumn& c : columns)
        if (c.key) return c.fieldName.trimmed();
    warn(QStringLiteral("数据字典中没有设置主键！ "));
    return {};
}

bool SaveViewSql(Connection& conn, const QString& viewId, const QString& sql) {
    return conn.exec(QStringLiteral("update S_VTable set VTSql=:sql where VTableID=:id"),
                     {{QStringLiteral("sql"), sql}, {QStringLiteral("id"), viewId}});
}

bool SaveGridColumns(Connection& conn, const QString& viewId, const ViewColumns& gridColumns) {
    // Joins the caller's open transaction; otherwise opens one of its own, which is committed only
    // at the very end, so an early return never commits it.
    std::optional<Transaction> tx;
    if (!conn.inTransaction()) {
        tx.emplace(conn);
        if (!tx->isActive()) return false;
    }
    ViewColumns stored;
    // A missing view or undecodable stored definitions stop the save before anything is written.
    if (readColumns(conn, viewId, stored) != ReadResult::Found) return false;
    QStringList keys;
    for (const ViewColumn& c : stored)
        if (c.key) keys << c.fieldName;
    ViewColumns columns = gridColumns;
    // Exact, case-sensitive name match: a stored key "BillID" marks the grid's "BillID" wherever
    // it now sits, but not "billid".
    for (ViewColumn& c : columns)
        c.key = keys.contains(c.fieldName);
    if (!conn.exec(QStringLiteral("update S_VTable set Fields=:f where VTableID=:id"),
                   {{QStringLiteral("f"), viewColumnsToBytes(columns)}, {QStringLiteral("id"), viewId}}))
        return false;
    // No row updated means the view is gone; returning false here also skips the commit.
    if (conn.lastRowsAffected() == 0) return false;
    // A caller's own transaction is left open for the caller to commit.
    return !tx || tx->commit();
}

} // namespace jxc
