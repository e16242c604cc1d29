/*
 * Declares the SQLite implementation of Backend, where each account set is its own database file
 * under the directory kept in m_dataDir and switching sets changes which file is the main
 * database. Helper SQL functions can go onto this connection through installHelperFunctions, or
 * onto any raw handle through the static registerFunctions. Set locks are held per physical
 * database name, with shared and exclusive locks tracked in separate maps.
 */
#pragma once

#include "Backend.h"

#include <QHash>

// A forward declaration lets handle() and registerFunctions name the raw SQLite handle without
// pulling sqlite3.h into every includer of this header.
struct sqlite3;

namespace jxc {

// The embedded backend: a data directory with msdb.db and one <set>.db per account set. The current
// set is the main database; msdb.db is attached as "msdb".
class SqliteBackend : public Backend {
public:
    using Backend::Backend;
    ~SqliteBackend() override;

    Driver driver() const override { return Driver::SQLite; }
    QString qtDriverName() const override { return QStringLiteral("QSQLITE"); }
    bool openServer(QSqlDatabase& db, const ConnectionSettings& s, bool createRegistry) override;
    bool selectDatabase(const QString& physName) override;
    bool createDatabase(const QString& physName) override;
    bool dropDatabase(const QString& physName) override;
    bool databaseExists(const QString& physName) override;
    QStringList tableNames() override;
    bool installHelperFunctions() override;
    // In SQLite, BEGIN IMMEDIATE takes the write lock when the transaction starts, so a clash with
    // another writer shows at BEGIN and not part way through the work.
    QString beginStatement() const override { return QStringLiteral("BEGIN IMMEDIATE"); }
    ErrorKind classify(const QSqlError& error) override;
    QVariant toDbValue(const QVariant& v) const override;
    void applyCommandTimeout(int seconds) override;
    bool execBatch(const QString& sql) override;
    QString masterDataPath() const override;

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

    QString databaseFile(const QString& physName) const;
    sqlite3* handle() const;
    // Registers the dialect's helper functions on a raw handle (any connection of the program).
    static bool registerFunctions(sqlite3* db);

private:
    bool openFile(const QString& file);
    bool configure();
    bool takeLock(const QString& physName, bool exclusive);

    QSqlDatabase* m_db = nullptr;
    QString m_dataDir;
    // A default of 80 seconds, presumably replaced by applyCommandTimeout.
    int m_timeoutSeconds = 80;
    QHash<QString, int> m_sharedFds;
    QHash<QString, int> m_exclusiveFds;
};

} // namespace jxc
