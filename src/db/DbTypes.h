#pragma once

#include <QString>
#include <QVariantMap>

namespace jxc {

enum class Driver { SQLite, PostgreSQL };

// The few kinds of database failure the system acts on.
enum class ErrorKind { None, DuplicateKey, LostConnection, Other };

// Result codes as the rest of the system knows them (duplicate key, lost connection, other).
constexpr quint32 kErrDuplicateKey = 0x80040E2F;
constexpr quint32 kErrLostConnection = 0x80004005;
constexpr quint32 kErrLostConnectionAlt = 0x8000318B;
constexpr quint32 kErrOther = 0x80040E14;

struct DbError {
    ErrorKind kind = ErrorKind::None;
    quint32 number = 0;     // one of the kErr* codes, 0 when there is no error
    QString nativeCode;     // the backend's own code ("23505", "2067", ...)
    QString description;

    bool isError() const { return kind != ErrorKind::None; }
};

// Where and how to reach the databases. SQLite uses dataDir; PostgreSQL the rest.
struct ConnectionSettings {
    Driver driver = Driver::SQLite;
    QString dataDir;        // SQLite: folder of msdb.db and <set>.db
    QString serverName;     // PostgreSQL: host name, address or unix-socket directory
    int port = 5432;
    QString loginName;
    QString password;       // empty: libpq's own sources (PGPASSWORD, .pgpass) apply
    QString database;       // PostgreSQL database holding the schemas msdb and one per set
    int connectTimeoutSeconds = 45;
    int commandTimeoutSeconds = 80;
};

// Named parameters: key without the leading colon.
using Params = QVariantMap;

QString driverName(Driver d);

} // namespace jxc
