#pragma once

#include "DbTypes.h"

#include <QByteArray>
#include <QString>

namespace jxc {

class SecretStore;

// The section "System" of Connection.ini: which server to use and how to log in to it.
// The password is held here in the clear; on disk it is either in the system's credential store or
// scrambled in an owner-only file, never in the clear.
struct ConnectionConfig {
    Driver driver = Driver::SQLite;
    QString serverName; // host name, address or unix-socket directory, handed to libpq as is
    int port = 5432;
    QString loginName;
    QString password; // empty: libpq's own sources (PGPASSWORD, .pgpass) apply
    QString database; // the PostgreSQL database holding the sets
    QString dataDir;  // embedded data directory; empty means the user's data folder
    QString dbName;   // read and written back, not used
    QString path;     // the file this came from, and where it is written back

    ConnectionSettings toSettings() const;
    static ConnectionConfig fromSettings(const ConnectionSettings& settings);
};

// Connection.ini beside the program when one is there (a portable install), else in the user's
// configuration folder.
QString LocateConnectionConfig();
QString LocateConnectionConfig(const QString& programDir);

// The embedded data directory used when the configuration names none.
QString DefaultDataDir();

// A missing file gives the embedded default; a missing key reads as empty. The password comes from
// the file when it holds one, else from the store (when given).
ConnectionConfig ReadConnectionConfig(const QString& path, SecretStore* store);
// Writes every key, the password into the store when one is given and accepts it, else scrambled into
// the file; the file is made owner-only on every write.
bool WriteConnectionConfig(const ConnectionConfig& config, const QString& path, SecretStore* store);

// The file found by LocateConnectionConfig, with the system's credential store when there is one.
ConnectionConfig ReadConnectionConfig();
// Writes back to config.path (or the located file when it is empty).
bool WriteConnectionConfig(const ConnectionConfig& config);

// Byte-wise exclusive-or with one fixed constant; applying it twice gives the bytes back.
QByteArray ScramblePassword(const QByteArray& bytes);

} // namespace jxc
