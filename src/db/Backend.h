#pragma once

#include "DbTypes.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QStringList>

namespace jxc {

class Connection;

// A column as the catalogue describes it, with its type reduced to the few kinds both backends share.
struct ColumnInfo {
    enum class Kind { Integer, Real, Text, Date, Timestamp, Blob };
    QString name;
    Kind kind = Kind::Text;
    int length = 0; // text columns with a declared length
    bool notNull = false;
    bool primaryKey = false;
    bool identity = false; // filled by the server (PostgreSQL identity or serial)
};

struct ForeignKeyInfo {
    QString table;       // the referring table
    QString parentTable; // the table it refers to
};

QString columnKindName(ColumnInfo::Kind kind);
// A value read from either backend or a backup file as the column's kind holds it (dates as QDate).
QVariant valueForKind(const QVariant& v, ColumnInfo::Kind kind);
bool columnKindFromName(const QString& name, ColumnInfo::Kind& kind);

// What differs between the two backends. Connection holds one and keeps the public API non-virtual.
// Database names given here are physical names (validated, lower case) or "msdb".
class Backend {
public:
    explicit Backend(Connection& conn) : m_conn(conn) {}
    virtual ~Backend() = default;

    virtual Driver driver() const = 0;
    virtual QString qtDriverName() const = 0;
    // Sets up the Qt handle and opens the server on msdb, creating the registry container if missing.
    virtual bool openServer(QSqlDatabase& db, const ConnectionSettings& s, bool createRegistry) = 0;
    virtual bool selectDatabase(const QString& physName) = 0;
    virtual bool createDatabase(const QString& physName) = 0;
    virtual bool dropDatabase(const QString& physName) = 0;
    virtual bool databaseExists(const QString& physName) = 0;
    virtual QStringList tableNames() = 0;
    virtual bool installHelperFunctions() = 0;
    virtual QString beginStatement() const { return QStringLiteral("BEGIN"); }
    virtual ErrorKind classify(const QSqlError& error) = 0;
    virtual QVariant toDbValue(const QVariant& v) const = 0;
    virtual void applyCommandTimeout(int seconds) = 0;
    virtual bool execBatch(const QString& sql) = 0;
    virtual QString masterDataPath() const = 0;
    virtual QString likeOperator() const { return QStringLiteral("LIKE"); }

    // Replaces database `to` (which may not exist) with database `from`, which is gone afterwards.
    // Neither may be open on this connection; the caller holds `to` exclusively.
    virtual bool replaceDatabase(const QString& fromPhys, const QString& toPhys) = 0;

    // Staging databases (StagingSets.h): the names beginning with `prefix` of databases, and on SQLite
    // of their leftover files (a lock file or a log without its database).
    virtual QStringList stagingNames(const QString& prefix) = 0;
    // Removes whatever is left of a staging database whose exclusive lock this connection holds,
    // and releases that lock.
    virtual bool removeStaging(const QString& physName) = 0;

    // Catalogue of the current database.
    virtual QList<ColumnInfo> columns(const QString& table) = 0;
    virtual QList<ForeignKeyInfo> foreignKeys() = 0;

    // Set locks: a shared one while a client has the set open, an exclusive one for whole-set work.
    virtual bool lockShared(const QString& physName) = 0;
    virtual void unlockShared(const QString& physName) = 0;
    virtual bool lockExclusive(const QString& physName) = 0;
    virtual void unlockExclusive(const QString& physName) = 0;
    virtual void releaseAllLocks() = 0;

protected:
    Connection& m_conn;
};

} // namespace jxc
