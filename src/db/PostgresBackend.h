/*
 * Declares the PostgreSQL Backend, in which account sets are schemas of one server database beside
 * msdb, selected through search_path, with set locks held as session advisory locks. openServer
 * binds it to a caller's QSqlDatabase and must come before any call that touches the server; the
 * two static helpers configure a QSqlDatabase without an instance.
 */
#pragma once

#include "Backend.h"

#include <QSet>

namespace jxc {

// The server backend: one PostgreSQL database holding the schema msdb and one schema per account set.
// UseDatabase sets search_path; set locks are session advisory locks.
class PostgresBackend : public Backend {
public:
    using Backend::Backend;

    Driver driver() const override { return Driver::PostgreSQL; }
    QString qtDriverName() const override { return QStringLiteral("QPSQL"); }
    bool openServer(QSqlDatabase& db, const ConnectionSettings& s, bool createRegistry) override;
    bool selectDatabase(const QString& physName) override;
    bool createDatabase(const QString& physName) override;
    bool dropDatabase(const QString& physName) override;
    bool databaseExists(const QString& physName) override;
    QStringList tableNames() override;
    bool installHelperFunctions() override;
    ErrorKind classify(const QSqlError& error) override;
    QVariant toDbValue(const QVariant& v) const override;
    void applyCommandTimeout(int seconds) override;
    bool execBatch(const QString& sql) override;
    // Gives the server name from the settings passed to openServer, and is empty before that call.
    QString masterDataPath() const override { return m_serverName; }
    // ILIKE makes pattern searches case-insensitive on this server.
    QString likeOperator() const override { return QStringLiteral("ILIKE"); }

    bool replaceDatabase(const QString& fromPhys, const QString& toPhys) override;
    QStringList stagingNames(const QString& prefix) override;
    bool removeStaging(const QString& physName) override;
    QList<ColumnInfo> columns(const QString& table) override;
    QList<ForeignKeyInfo> foreignKeys() override;

    bool lockShared(const QString& physName) override;
    void unlockShared(const QString& physName) override;
    bool lockExclusive(const QString& physName) override;
    void unlockExclusive(const QString& physName) override;
    void releaseAllLocks() override;

    // Connect options for a connection of these settings (time-out in seconds).
    static QString connectOptions(int connectTimeoutSeconds);
    static void applySettings(QSqlDatabase& db, const ConnectionSettings& s);

private:
    bool run(const QString& sql, const Params& params = {});
    bool advisory(const QString& function, const QString& physName);
    bool isConnectionAlive();

    // Not owned: it points at the QSqlDatabase passed to openServer.
    QSqlDatabase* m_db = nullptr;
    QString m_serverName;
    // Holds each name whose shared advisory lock this session holds, once per name; m_exclusive
    // does the same for exclusive locks.
    QSet<QString> m_shared;
    QSet<QString> m_exclusive;
};

} // namespace jxc
