/*
 * Reads and writes the "System" section of the connection file, turning it into a ConnectionConfig
 * and from there into the ConnectionSettings the connection opens with. Reading falls back to
 * defaults when the file or a key is missing. The password comes from the file's scrambled
 * LoginPwd when that holds one, else from a SecretStore under a key built from login, server, port
 * and database. Writing first makes the file owner-only, then offers the password to the store and
 * scrambles it into the file only when the store did not take it. The overloads without arguments
 * locate the file themselves and use the system's store.
 */
#include "ConnectionConfig.h"

#include "SecretStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace jxc {

namespace {

constexpr char kScrambleByte = 0x6B;
// Used when the file's Port is missing, not a number or not positive; it is PostgreSQL's usual
// port.
constexpr int kDefaultPort = 5432;
const QString kFileName = QStringLiteral("Connection.ini");
const QString kSection = QStringLiteral("System");

constexpr QFile::Permissions kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner;

// One credential per login on a server and database.
QString secretKey(const ConnectionConfig& c) {
    // Example: login "sa", server "db1", port 5432, database "jxc" give "sa@db1:5432/jxc".
    // Changing any of these four values makes the store look under another key, so a stored
    // password is not found again.
    return c.loginName + u'@' + c.serverName + u':' + QString::number(c.port) + u'/' + c.database;
}

// QSettings writes through a temporary file that takes the permissions of the existing one, so an
// owner-only file created first keeps the password away from other users from the first byte on.
bool ensureOwnerOnlyFile(const QString& path) {
    QFileInfo info(path);
    // mkpath also succeeds when the folder already exists, so only a folder that cannot be made
    // fails the write.
    if (!QDir().mkpath(info.absolutePath())) return false;
    if (!info.exists()) {
        QFile f(path);
        // The empty file is created with owner-only permissions before QSettings ever writes a
        // byte into it.
        if (!f.open(QIODevice::WriteOnly, kOwnerOnly)) return false;
    }
    // Also applied to a file that already existed, so wider permissions given to it earlier are
    // narrowed before the password is written.
    return QFile::setPermissions(path, kOwnerOnly);
}

Driver driverFromText(const QString& text) {
    // Any text other than the PostgreSQL driver name selects SQLite, including a missing or empty
    // Driver key.
    return text.compare(driverName(Driver::PostgreSQL), Qt::CaseInsensitive) == 0 ? Driver::PostgreSQL
                                                                                  : Driver::SQLite;
}

} // namespace

QByteArray ScramblePassword(const QByteArray& bytes) {
    // The output has the same length as the input, and an empty array stays empty.
    QByteArray out = bytes;
    for (char& b : out)
        b ^= kScrambleByte;
    return out;
}

ConnectionSettings ConnectionConfig::toSettings() const {
    ConnectionSettings s;
    s.driver = driver;
    // An empty data directory is replaced here, so the connection always gets a path while the
    // config keeps the empty value it read.
    s.dataDir = dataDir.isEmpty() ? DefaultDataDir() : dataDir;
    s.serverName = serverName;
    s.port = port;
    s.loginName = loginName;
    s.password = password;
    s.database = database;
    return s;
}

ConnectionConfig ConnectionConfig::fromSettings(const ConnectionSettings& s) {
    // dbName and path have no counterpart in ConnectionSettings and stay empty in the result.
    ConnectionConfig c;
    c.driver = s.driver;
    c.dataDir = s.dataDir;
    c.serverName = s.serverName;
    c.port = s.port;
    c.loginName = s.loginName;
    c.password = s.password;
    c.database = s.database;
    return c;
}

QString LocateConnectionConfig(const QString& programDir) {
    // The file beside the program wins only when it exists. Otherwise the configuration-folder
    // path is returned whether or not a file is there, so a first write goes there too.
    const QString beside = QDir(programDir).filePath(kFileName);
    if (QFileInfo::exists(beside)) return beside;
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)).filePath(kFileName);
}

QString LocateConnectionConfig() {
    return LocateConnectionConfig(QCoreApplication::applicationDirPath());
}

QString DefaultDataDir() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

ConnectionConfig ReadConnectionConfig(const QString& path, SecretStore* store) {
    ConnectionConfig c;
    c.path = path;
    // With no file every field keeps its default and only dataDir is filled. When the file exists
    // but lacks DataDir, dataDir stays empty and toSettings supplies the default later.
    if (!QFileInfo::exists(path)) {
        c.dataDir = DefaultDataDir();
        return c;
    }
    QSettings ini(path, QSettings::IniFormat);
    ini.beginGroup(kSection);
    c.driver = driverFromText(ini.value("Driver").toString());
    c.serverName = ini.value("ServerName").toString();
    bool portOk = false;
    // Read as text and converted, so "0", "-1" or "abc" all fall back to the default port.
    const int port = ini.value("Port").toString().toInt(&portOk);
    c.port = portOk && port > 0 ? port : kDefaultPort;
    c.loginName = ini.value("LoginName").toString();
    c.database = ini.value("Database").toString();
    c.dataDir = ini.value("DataDir").toString();
    c.dbName = ini.value("DBName").toString();
    // A non-empty LoginPwd in the file wins. The store is asked only otherwise, under the key made
    // from the values just read.
    const QByteArray scrambled = ini.value("LoginPwd").toByteArray();
    if (!scrambled.isEmpty())
        c.password = QString::fromUtf8(ScramblePassword(scrambled));
    else if (store)
        c.password = store->read(secretKey(c)).value_or(QString());
    return c;
}

bool WriteConnectionConfig(const ConnectionConfig& c, const QString& path, SecretStore* store) {
    if (!ensureOwnerOnlyFile(path)) return false;
    // True only when a store was given and accepted the change. An empty password removes the
    // stored entry instead of writing one; with no store this is false.
    const bool inStore = store && (c.password.isEmpty() ? store->remove(secretKey(c))
                                                        : store->write(secretKey(c), c.password));
    {
        // QSettings lives in this inner scope so it is gone before the permissions are set again
        // below.
        QSettings ini(path, QSettings::IniFormat);
        ini.beginGroup(kSection);
        ini.setValue("Driver", driverName(c.driver));
        ini.setValue("ServerName", c.serverName);
        ini.setValue("Port", QString::number(c.port));
        ini.setValue("LoginName", c.loginName);
        // LoginPwd is written empty when the store holds the password or there is none, which also
        // clears a password a previous write left in the file. Otherwise the UTF-8 bytes go in
        // scrambled.
        ini.setValue("LoginPwd", inStore || c.password.isEmpty()
                                     ? QVariant(QString())
                                     : QVariant(ScramblePassword(c.password.toUtf8())));
        ini.setValue("Database", c.database);
        ini.setValue("DataDir", c.dataDir);
        ini.setValue("DBName", c.dbName);
        ini.endGroup();
        ini.sync();
        // A failed flush makes the call false, although the store may already have been changed
        // above.
        if (ini.status() != QSettings::NoError) return false;
    }
    // Set again because QSettings writes through a temporary file that replaces the one prepared
    // at the start.
    return QFile::setPermissions(path, kOwnerOnly);
}

ConnectionConfig ReadConnectionConfig() {
    const auto store = SystemSecretStore();
    return ReadConnectionConfig(LocateConnectionConfig(), store.get());
}

bool WriteConnectionConfig(const ConnectionConfig& config) {
    const auto store = SystemSecretStore();
    // A config with no path goes to the located file.
    return WriteConnectionConfig(config, config.path.isEmpty() ? LocateConnectionConfig() : config.path,
                                 store.get());
}

} // namespace jxc
