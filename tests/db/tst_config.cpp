/*
 * Tests reading and writing the connection settings file, how its password is kept with and
 * without a credential store, where the file is looked for, the password scrambler and the
 * working-state guard. Each ConfigTest works in a fresh temporary directory and aims at a
 * subfolder that is not created beforehand, so a write must create it. An in-memory store that can
 * be told to refuse writes drives the fallback from store to file. File permissions are checked
 * through the POSIX stat mode bits.
 */
#include "db/ConnectionConfig.h"
#include "db/SecretStore.h"
#include "db/WorkingState.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace jxc;

namespace {

// A credential store held in memory; it can be made to refuse writes like a locked or absent keyring.
class MemorySecretStore : public SecretStore {
public:
    // Absent keys give nullopt rather than a value.
    std::optional<QString> read(const QString& key) override {
        if (!secrets.contains(key)) return std::nullopt;
        return secrets.value(key);
    }
    // When accepts is false nothing is stored and false is returned, which makes the writer fall
    // back to the file.
    bool write(const QString& key, const QString& secret) override {
        if (!accepts) return false;
        secrets.insert(key, secret);
        return true;
    }
    // Reports success even when the key was not there.
    bool remove(const QString& key) override {
        secrets.remove(key);
        return true;
    }
    QHash<QString, QString> secrets;
    bool accepts = true;
};

// Returns the permission bits, such as 0600 for owner read and write, or -1 when stat fails, for
// example on a missing file.
int modeBits(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return -1;
    return st.st_mode & 0777;
}

// An empty array when the file can't be opened, so contains() checks on it fail.
QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Non-ASCII text in the names and a quote in the password check that each field comes back
// unchanged.
ConnectionConfig serverConfig() {
    ConnectionConfig c;
    c.driver = Driver::PostgreSQL;
    c.serverName = QStringLiteral("/run/postgresql");
    c.port = 5433;
    c.loginName = QStringLiteral("会计");
    c.password = QStringLiteral("s3cret密码'x");
    c.database = QStringLiteral("进销存");
    c.dataDir = QStringLiteral("/srv/数据");
    c.dbName = QStringLiteral("帐套01");
    return c;
}

// Compares every field but password and path, which the tests check on their own.
void expectSameKeys(const ConnectionConfig& a, const ConnectionConfig& b) {
    EXPECT_EQ(a.driver, b.driver);
    EXPECT_EQ(a.serverName, b.serverName);
    EXPECT_EQ(a.port, b.port);
    EXPECT_EQ(a.loginName, b.loginName);
    EXPECT_EQ(a.database, b.database);
    EXPECT_EQ(a.dataDir, b.dataDir);
    EXPECT_EQ(a.dbName, b.dbName);
}

class ConfigTest : public ::testing::Test {
protected:
    QTemporaryDir m_dir;
    // The sub folder is only present once a test makes it or a write creates it.
    QString m_path = m_dir.filePath(QStringLiteral("sub/Connection.ini"));
};

} // namespace

TEST_F(ConfigTest, RoundTripWithoutStoreKeepsScrambledPasswordInOwnerOnlyFile) {
    // An existing, readable file must become owner-only too, not only a new one.
    ASSERT_TRUE(QDir().mkpath(m_dir.filePath(QStringLiteral("sub"))));
    {
        QFile f(m_path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[System]\nServerName=old\n");
    }
    // Mode 0604 makes the existing file readable by others, so the write has to narrow it.
    ASSERT_TRUE(QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));
    ASSERT_EQ(modeBits(m_path), 0604);

    const ConnectionConfig written = serverConfig();
    // With no store the password goes into the file under LoginPwd, scrambled, and the mode drops
    // to 0600.
    ASSERT_TRUE(WriteConnectionConfig(written, m_path, nullptr));
    EXPECT_EQ(modeBits(m_path), 0600);
    const QByteArray bytes = fileBytes(m_path);
    EXPECT_FALSE(bytes.contains(written.password.toUtf8()));
    EXPECT_FALSE(bytes.contains("s3cret"));
    EXPECT_TRUE(bytes.contains("LoginPwd=")) << bytes.constData();

    // Reading unscrambles the password and records the path it came from.
    const ConnectionConfig read = ReadConnectionConfig(m_path, nullptr);
    expectSameKeys(read, written);
    EXPECT_EQ(read.password, written.password);
    EXPECT_EQ(read.path, m_path);

    const ConnectionSettings s = read.toSettings();
    EXPECT_EQ(s.driver, Driver::PostgreSQL);
    EXPECT_EQ(s.serverName, written.serverName);
    EXPECT_EQ(s.port, 5433);
    EXPECT_EQ(s.password, written.password);
    EXPECT_EQ(s.database, written.database);
}

TEST_F(ConfigTest, PasswordGoesToStoreWhenItAcceptsElseIntoTheFile) {
    MemorySecretStore store;
    const ConnectionConfig written = serverConfig();
    ASSERT_TRUE(WriteConnectionConfig(written, m_path, &store));
    // Exactly one secret is stored; the key it is stored under is not checked.
    ASSERT_EQ(store.secrets.size(), 1);
    EXPECT_EQ(store.secrets.begin().value(), written.password);
    EXPECT_TRUE(fileBytes(m_path).contains("LoginPwd=\n")) << "the file keeps no copy";
    EXPECT_EQ(ReadConnectionConfig(m_path, &store).password, written.password);
    // Without the store the file alone gives an empty password.
    EXPECT_EQ(ReadConnectionConfig(m_path, nullptr).password, QString()) << "libpq's own sources apply";

    // Clearing the password removes the stored one.
    ConnectionConfig cleared = written;
    cleared.password.clear();
    // Writing with the password cleared removes the stored entry.
    ASSERT_TRUE(WriteConnectionConfig(cleared, m_path, &store));
    EXPECT_TRUE(store.secrets.isEmpty());
    EXPECT_EQ(ReadConnectionConfig(m_path, &store).password, QString());

    // A store that refuses (locked, no service) falls back to the scrambled file.
    store.accepts = false;
    // With writes refused, writing still succeeds; the password lands scrambled in an owner-only
    // file and is read back from there.
    ASSERT_TRUE(WriteConnectionConfig(written, m_path, &store));
    EXPECT_TRUE(store.secrets.isEmpty());
    EXPECT_EQ(modeBits(m_path), 0600);
    EXPECT_FALSE(fileBytes(m_path).contains("s3cret"));
    EXPECT_EQ(ReadConnectionConfig(m_path, &store).password, written.password);
}

TEST_F(ConfigTest, MissingFileOrKeysGiveTheEmbeddedDefault) {
    MemorySecretStore store;
    // With no file the defaults apply: SQLite, and the application data location as data folder.
    const ConnectionConfig none = ReadConnectionConfig(m_path, &store);
    EXPECT_EQ(none.driver, Driver::SQLite);
    EXPECT_EQ(none.dataDir, QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    EXPECT_FALSE(none.dataDir.isEmpty());
    EXPECT_EQ(none.path, m_path) << "a first write creates the file where it was looked for";
    EXPECT_TRUE(none.serverName.isEmpty());
    EXPECT_TRUE(none.password.isEmpty());
    EXPECT_EQ(none.toSettings().dataDir, none.dataDir);

    // A file written by the older client carries only the original keys.
    ASSERT_TRUE(QDir().mkpath(m_dir.filePath(QStringLiteral("sub"))));
    {
        QFile f(m_path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Port is present but empty and still gives 5432; missing keys stay empty in the config,
        // and toSettings fills the data folder from DefaultDataDir.
        f.write("[System]\nServerName=db.example\nPort=\n");
    }
    const ConnectionConfig partial = ReadConnectionConfig(m_path, &store);
    EXPECT_EQ(partial.serverName, "db.example");
    EXPECT_EQ(partial.driver, Driver::SQLite);
    EXPECT_EQ(partial.port, 5432);
    EXPECT_TRUE(partial.loginName.isEmpty());
    EXPECT_TRUE(partial.dbName.isEmpty());
    EXPECT_TRUE(partial.dataDir.isEmpty());
    EXPECT_EQ(partial.toSettings().dataDir, DefaultDataDir());
}

TEST_F(ConfigTest, FileBesideTheProgramWinsOverTheUserFolder) {
    const QString programDir = m_dir.filePath(QStringLiteral("bin"));
    ASSERT_TRUE(QDir().mkpath(programDir));
    const QString userFile =
        QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)).filePath("Connection.ini");
    // With nothing beside the program, the path in the user config folder is returned even though
    // that file need not exist.
    EXPECT_EQ(LocateConnectionConfig(programDir), userFile);

    QFile beside(QDir(programDir).filePath(QStringLiteral("Connection.ini")));
    ASSERT_TRUE(beside.open(QIODevice::WriteOnly));
    beside.close();
    // An empty file beside the program is enough to win.
    EXPECT_EQ(LocateConnectionConfig(programDir), beside.fileName());
}

TEST(ScramblePasswordTest, IsItsOwnInverseAndHidesEveryByte) {
    // A short ASCII password, multi-byte UTF-8 text and an empty array: scrambling keeps the
    // length, changes every byte, and applied twice gives the input back.
    for (const QByteArray& clear : {QByteArray("sa"), QStringLiteral("口令 pass'1").toUtf8(), QByteArray()}) {
        const QByteArray scrambled = ScramblePassword(clear);
        ASSERT_EQ(scrambled.size(), clear.size());
        for (qsizetype i = 0; i < clear.size(); ++i)
            EXPECT_NE(scrambled[i], clear[i]);
        EXPECT_EQ(ScramblePassword(scrambled), clear);
    }
}

TEST(WorkingStateTest, GuardRestoresUnlessKept) {
    // Resets the shared state so earlier tests can't leak in; the last line resets it again.
    workingState() = {};
    workingState().operatorCode = QStringLiteral("01");
    workingState().accSetName = QStringLiteral("演示帐套");
    {
        // Leaving the scope restores the state from when the guard was made, undoing all three
        // changes, so accSetId is back to 0.
        WorkingStateGuard guard;
        workingState().operatorCode = QStringLiteral("02");
        workingState().accSetName = QStringLiteral("另一帐套");
        workingState().accSetId = 7;
    }
    EXPECT_EQ(workingState().operatorCode, "01");
    EXPECT_EQ(workingState().accSetName, QStringLiteral("演示帐套"));
    EXPECT_EQ(workingState().accSetId, 0);
    {
        WorkingStateGuard guard;
        workingState().accSetId = 7;
        // keep() makes the guard leave the changes in place.
        guard.keep();
    }
    EXPECT_EQ(workingState().accSetId, 7);
    workingState() = {};
}
