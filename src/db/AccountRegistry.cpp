/*
 * Reads and writes rows of msdb.AccountSet through the connection. Every query path clears the
 * connection's error first. A nullopt or false with no error set therefore means "not found" or
 * "no rows", while a set error means the query failed. The lookups share one SELECT, one row
 * mapping and an ORDER BY AccSetID, so several matches give the lowest id.
 */
#include "AccountRegistry.h"

#include "Connection.h"

#include <QSqlRecord>

namespace jxc {

namespace {

// The column order here is the order rowFrom reads by index.
const QString kSelect = QStringLiteral(
    "SELECT AccSetID, AccSetName, DBName, SQLPath, Status, IsPos, Preview FROM msdb.AccountSet ");

AccountSetRow rowFrom(const QSqlQuery& q) {
    AccountSetRow r;
    r.accSetId = q.value(0).toInt();
    r.accSetName = q.value(1).toString();
    r.dbName = q.value(2).toString();
    r.sqlPath = q.value(3).toString();
    r.status = q.value(4).toInt();
    r.isPos = q.value(5).toInt() != 0;
    // A null Preview counts as visible.
    r.preview = q.value(6).isNull() || q.value(6).toInt() != 0;
    return r;
}

} // namespace

bool AccountRegistry::exists() {
    m_conn.clearError();
    // WHERE 1 = 0 returns no rows, so this succeeds exactly when the table can be queried.
    return m_conn.query(QStringLiteral("SELECT 1 FROM msdb.AccountSet WHERE 1 = 0")).has_value();
}

std::optional<QList<AccountSetRow>> AccountRegistry::list(bool includeHidden) {
    m_conn.clearError();
    // Sets with Preview other than 1 are left out unless hidden ones are asked for.
    auto q = m_conn.query(kSelect + (includeHidden ? QString() : QStringLiteral("WHERE Preview = 1 ")) +
                          QStringLiteral("ORDER BY AccSetID"));
    if (!q) return std::nullopt;
    QList<AccountSetRow> rows;
    while (q->next())
        rows << rowFrom(*q);
    return rows;
}

std::optional<AccountSetRow> AccountRegistry::findOne(const QString& where, const QVariantMap& params) {
    m_conn.clearError();
    auto q = m_conn.query(kSelect + QStringLiteral("WHERE ") + where + QStringLiteral(" ORDER BY AccSetID"),
                          params);
    if (!q || !q->next()) return std::nullopt;
    return rowFrom(*q);
}

std::optional<AccountSetRow> AccountRegistry::findById(int accSetId) {
    return findOne(QStringLiteral("AccSetID = :id"), {{QStringLiteral("id"), accSetId}});
}

std::optional<AccountSetRow> AccountRegistry::findByName(const QString& accSetName) {
    return findOne(QStringLiteral("AccSetName = :name"), {{QStringLiteral("name"), accSetName}});
}

std::optional<AccountSetRow> AccountRegistry::findByDbName(const QString& dbName) {
    // DBName is compared without regard to case.
    return findOne(QStringLiteral("lower(DBName) = lower(:db)"), {{QStringLiteral("db"), dbName}});
}

std::optional<AccountSetRow> AccountRegistry::findByNameOrDbName(const QString& accSetName,
                                                                 const QString& dbName) {
    // Matches on either name; when both match different rows, the lower id wins.
    return findOne(QStringLiteral("AccSetName = :name OR lower(DBName) = lower(:db)"),
                   {{QStringLiteral("name"), accSetName}, {QStringLiteral("db"), dbName}});
}

std::optional<AccountSetRow> AccountRegistry::otherPosSet(int accSetId) {
    return findOne(QStringLiteral("AccSetID <> :id AND IsPos = 1"), {{QStringLiteral("id"), accSetId}});
}

std::optional<int> AccountRegistry::countWithStatus(int status) {
    m_conn.clearError();
    const QVariant n = m_conn.scalar(QStringLiteral("SELECT count(*) FROM msdb.AccountSet WHERE Status = :s"),
                                     {{QStringLiteral("s"), status}});
    // An invalid count means the query failed, which is told apart from a real count of 0.
    if (!n.isValid()) return std::nullopt;
    return n.toInt();
}

bool AccountRegistry::insert(const QString& accSetName, const QString& dbName, const QString& sqlPath,
                             int status, bool isPos, int* newId) {
    m_conn.clearError();
    // New sets always start visible (Preview 1).
    if (!m_conn.exec(
            QStringLiteral("INSERT INTO msdb.AccountSet (AccSetName, DBName, SQLPath, Status, IsPos, "
                           "Preview) VALUES (:AccSetName, :DBName, :SQLPath, :Status, :IsPos, 1)"),
            {{QStringLiteral("AccSetName"), accSetName},
             {QStringLiteral("DBName"), dbName},
             {QStringLiteral("SQLPath"), sqlPath},
             {QStringLiteral("Status"), status},
             {QStringLiteral("IsPos"), isPos ? 1 : 0}}))
        return false;
    if (newId) {
        // The new id is read back by DBName, ignoring case.
        const auto row = findByDbName(dbName);
        if (!row) return false;
        *newId = row->accSetId;
    }
    return true;
}

bool AccountRegistry::update(const QString& column, int accSetId, int value) {
    m_conn.clearError();
    // The column name is placed into the SQL text rather than bound; the three setters pass fixed
    // names.
    return m_conn.exec(QStringLiteral("UPDATE msdb.AccountSet SET %1 = :v WHERE AccSetID = :id").arg(column),
                       {{QStringLiteral("v"), value}, {QStringLiteral("id"), accSetId}});
}

bool AccountRegistry::setPreview(int accSetId, bool visible) {
    return update(QStringLiteral("Preview"), accSetId, visible ? 1 : 0);
}

bool AccountRegistry::setIsPos(int accSetId, bool isPos) {
    return update(QStringLiteral("IsPos"), accSetId, isPos ? 1 : 0);
}

bool AccountRegistry::setStatus(int accSetId, int status) {
    return update(QStringLiteral("Status"), accSetId, status);
}

bool AccountRegistry::removeByName(const QString& accSetName) {
    m_conn.clearError();
    // Removes every row carrying that name.
    return m_conn.exec(QStringLiteral("DELETE FROM msdb.AccountSet WHERE AccSetName = :name"),
                       {{QStringLiteral("name"), accSetName}});
}

} // namespace jxc
