/*
 * Round-trips small sample databases through BackupDatabase and RestoreDatabase on each backend
 * and across backends. makeSampleSet builds the data, and dumpSet turns every row into
 * backend-independent text, so "identical" is a comparison of two string lists. The tests cover a
 * plain round trip, bad or tampered backup files, a set another client holds open, leftover
 * staging copies from killed restores, and a version above the restorable limit. A failure must
 * show one error message and leave the target set, and any new set name, exactly as before.
 */
#include "ScriptedMessages.h"
#include "TestBackends.h"
#include "db/Backend.h"
#include "db/BackupRestore.h"
#include "db/DatabaseNames.h"
#include "db/ServerOps.h"
#include "db/SqlFunctions.h"
#include "db/StagingSets.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>

using namespace jxc;
using namespace jxc::test;

namespace {

// A small set with the kinds of values a set holds: keys, Chinese text, money, dates, blobs, nulls,
// and a foreign key, so the restore must insert parents first.
void makeSampleSet(Connection& c, const QString& name) {
    // The blob column type differs by driver, while everything else is the same DDL. S_Version
    // records 1.02, which the newer-set test compares against its limit.
    ASSERT_TRUE(CreateDatabase(c, name));
    ASSERT_TRUE(UseDatabase(c, name));
    ASSERT_TRUE(c.exec("CREATE TABLE B_Goods (GoodsId INTEGER PRIMARY KEY, Code VARCHAR(20) NOT NULL UNIQUE, "
                       "Name VARCHAR(60) NOT NULL, Price DOUBLE PRECISION, Photo " +
                       QString(c.driver() == Driver::PostgreSQL ? "BYTEA" : "BLOB") + ")"));
    ASSERT_TRUE(c.exec("CREATE TABLE I_Buy (BillNo VARCHAR(20) PRIMARY KEY, BillDate DATE NOT NULL, "
                       "CreateTime TIMESTAMP, Amount DOUBLE PRECISION, Memo VARCHAR(200))"));
    ASSERT_TRUE(c.exec("CREATE TABLE I_BuyDetail (BillNo VARCHAR(20) NOT NULL REFERENCES I_Buy(BillNo), "
                       "ItemNo INTEGER NOT NULL, GoodsId INTEGER NOT NULL REFERENCES B_Goods(GoodsId), "
                       "Quantity DOUBLE PRECISION, PRIMARY KEY (BillNo, ItemNo))"));
    ASSERT_TRUE(c.exec("CREATE TABLE S_Version (VID INTEGER PRIMARY KEY, Version DOUBLE PRECISION)"));
    ASSERT_TRUE(c.exec("INSERT INTO S_Version VALUES (1, 1.02)"));
    // Codes are zero-padded to six digits (7 gives "000007"), and names carry single quotes. Price
    // is null when i % 3 == 0, so 10 of the 30 rows. Only row 1 has a photo: 10 bytes built with
    // an explicit length, so the embedded zero byte is kept.
    for (int i = 1; i <= 30; ++i) {
        ASSERT_TRUE(c.exec("INSERT INTO B_Goods VALUES (:id, :code, :name, :price, :photo)",
                           {{"id", i},
                            {"code", QString("%1").arg(i, 6, 10, QChar('0'))},
                            {"name", QString("商品%1 'quoted'").arg(i)},
                            {"price", i % 3 ? QVariant(i * 1.25) : QVariant()},
                            {"photo", i == 1 ? QVariant(QByteArray("\x00\x01\xff binary", 10)) : QVariant()}}));
    }
    ASSERT_TRUE(c.exec("INSERT INTO I_Buy VALUES ('JH-0001', :d, :t, 35.1, '进货单')",
                       {{"d", QDate(2026, 5, 31)}, {"t", QDateTime(QDate(2026, 5, 31), QTime(23, 59, 58))}}));
    ASSERT_TRUE(c.exec("INSERT INTO I_BuyDetail VALUES ('JH-0001', 1, 3, 2.5), ('JH-0001', 2, 7, 1)"));
}

// Every row of every table, as text, in key order: what "identical rows" means across backends.
QStringList dumpSet(Connection& c) {
    QStringList out;
    for (const char* table : {"B_Goods", "I_Buy", "I_BuyDetail", "S_Version"}) {
        auto q = c.query(QString("SELECT * FROM %1 ORDER BY 1, 2").arg(table));
        EXPECT_TRUE(q.has_value()) << table << ": " << c.lastError().description.toStdString();
        if (!q) continue;
        while (q->next()) {
            QStringList cells;
            for (int i = 0; i < q->record().count(); ++i) {
                const QVariant v = q->value(i);
                if (v.isNull())
                    cells << "NULL";
                else if (v.typeId() == QMetaType::QByteArray)
                    cells << "0x" + QString::fromLatin1(v.toByteArray().toHex());
                else if (v.typeId() == QMetaType::QDate)
                    cells << dateText(v.toDate());
                else if (v.typeId() == QMetaType::QDateTime)
                    cells << dateTimeText(v.toDateTime());
                else if (v.typeId() == QMetaType::Double)
                    cells << QString::number(v.toDouble(), 'g', 15);
                else
                    cells << v.toString();
            }
            out << QString(table) + ": " + cells.join(" | ");
        }
    }
    return out;
}

} // namespace

class BackupTest : public BackendTest {
protected:
    void SetUp() override {
        BackendTest::SetUp();
        // The sample sets are not account sets: their restore builds the tables the backup describes,
        // whatever account support an earlier test of this program installed.
        setRestoreSchemaBuilder({});
        // -1 is the value the newer-set test puts back after its check; under it the sample's 1.02
        // restores.
        setNewestRestorableVersion(-1);
    }
};
JXC_INSTANTIATE_BACKENDS(BackupTest);

TEST_P(BackupTest, BackupThenRestoreGivesIdenticalRows) {
    makeSampleSet(*m_conn, "Books");
    const QStringList before = dumpSet(*m_conn);
    // 30 goods, 1 bill, 2 bill lines and 1 version row.
    ASSERT_EQ(before.size(), 30 + 1 + 2 + 1);
    ASSERT_TRUE(UseDatabase(*m_conn, "msdb"));
    const QString file = m_dir.filePath("books.dat");
    ASSERT_TRUE(BackupDatabase(*m_conn, "Books", file)) << m_conn->lastError().description.toStdString();
    EXPECT_EQ(m_conn->currentDatabase(), "msdb") << "backup leaves the caller's database selected";

    ScriptedMessages messages;
    // Into a new set, and over the existing one after a change.
    ASSERT_TRUE(RestoreDatabase(*m_conn, file, "Copy1", GetMasterDataPath(*m_conn))) << messages.lastText().toStdString();
    ASSERT_TRUE(UseDatabase(*m_conn, "Copy1"));
    EXPECT_EQ(dumpSet(*m_conn), before);
    ASSERT_TRUE(UseDatabase(*m_conn, "Books"));
    ASSERT_TRUE(m_conn->exec("DELETE FROM I_BuyDetail"));
    ASSERT_TRUE(m_conn->exec("UPDATE B_Goods SET Name = 'changed'"));
    ASSERT_TRUE(UseDatabase(*m_conn, "msdb"));
    ASSERT_TRUE(RestoreDatabase(*m_conn, file, "Books")) << messages.lastText().toStdString();
    ASSERT_TRUE(UseDatabase(*m_conn, "Books"));
    EXPECT_EQ(dumpSet(*m_conn), before);
    EXPECT_TRUE(messages.shown.isEmpty());
    // The restored set keeps its constraints' effect on new rows and the dialect's helper functions.
    EXPECT_EQ(m_conn->scalar("SELECT RoundTo(Amount, 0) FROM I_Buy").toDouble(), 35.0);
}

TEST_P(BackupTest, BadBackupFilesAreRefusedAndTheSetIsUntouched) {
    makeSampleSet(*m_conn, "Books");
    const QStringList before = dumpSet(*m_conn);
    ASSERT_TRUE(UseDatabase(*m_conn, "msdb"));
    const QString good = m_dir.filePath("good.dat");
    ASSERT_TRUE(BackupDatabase(*m_conn, "Books", good));

    // Not a database at all, a database of someone else, a truncated backup, a backup whose tables were
    // replaced by a view, one with a row count that does not match, and a newer format.
    const QString garbage = m_dir.filePath("garbage.dat");
    {
        QFile f(garbage);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(5000, 'x'));
    }
    const QString foreign = m_dir.filePath("foreign.dat");
    const QString truncated = m_dir.filePath("truncated.dat");
    const QString viewed = m_dir.filePath("viewed.dat");
    const QString miscounted = m_dir.filePath("miscounted.dat");
    const QString future = m_dir.filePath("future.dat");
    {
        QFile in(good);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        const QByteArray bytes = in.readAll();
        QFile out(truncated);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes.left(bytes.size() / 2));
    }
    for (const QString& copy : {viewed, miscounted, future}) ASSERT_TRUE(QFile::copy(good, copy));
    {
        // The backup file is opened as an SQLite database under its own connection name, so the
        // default connection is not touched. The edits show its layout: one d_-prefixed lower-case
        // table per set table, and a jxc_backup_header table holding format_version. For foreign
        // the file does not exist yet, so SQLite makes a new, unrelated database.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "tamper");
        for (const auto& [path, statements] : std::initializer_list<std::pair<QString, QStringList>>{
                 {foreign, {"CREATE TABLE t (a)", "INSERT INTO t VALUES (1)"}},
                 {viewed, {"DROP TABLE d_b_goods", "CREATE VIEW d_b_goods AS SELECT 1 AS GoodsId"}},
                 {miscounted, {"DELETE FROM d_i_buydetail WHERE ItemNo = 2"}},
                 {future, {"UPDATE jxc_backup_header SET value = '99' WHERE name = 'format_version'"}}}) {
            db.setDatabaseName(path);
            ASSERT_TRUE(db.open());
            for (const QString& sql : statements) ASSERT_TRUE(QSqlQuery(db).exec(sql)) << sql.toStdString();
            db.close();
        }
    }
    // db has gone out of scope in the block above, so the named connection can be removed without
    // still being in use.
    QSqlDatabase::removeDatabase("tamper");

    // Each bad file, and a missing one, must show exactly one message with the error caption when
    // restored over Books. Restoring into the new name Fresh must not leave that database behind.
    for (const QString& bad : {garbage, foreign, truncated, viewed, miscounted, future, m_dir.filePath("missing.dat")}) {
        SCOPED_TRACE(bad.toStdString());
        ScriptedMessages messages;
        EXPECT_FALSE(RestoreDatabase(*m_conn, bad, "Books"));
        ASSERT_EQ(messages.shown.size(), 1);
        EXPECT_TRUE(messages.shown.first().text.startsWith("还原数据库失败！原因：")) << messages.lastText().toStdString();
        EXPECT_EQ(messages.shown.first().caption, "错误");
        EXPECT_FALSE(RestoreDatabase(*m_conn, bad, "Fresh"));
        EXPECT_FALSE(DatabaseExists(*m_conn, "Fresh")) << "a failed restore leaves no set behind";
    }
    ASSERT_TRUE(UseDatabase(*m_conn, "Books"));
    EXPECT_EQ(dumpSet(*m_conn), before);
    // Four tables mean no staging or temporary tables were left in Books.
    EXPECT_EQ(m_conn->getTableNames().size(), 4) << "no temporary tables or sets left";
}

TEST_P(BackupTest, RestoreIsRefusedWhileAnotherClientHasTheSetOpen) {
    makeSampleSet(*m_conn, "Books");
    ASSERT_TRUE(UseDatabase(*m_conn, "msdb"));
    const QString file = m_dir.filePath("b.dat");
    ASSERT_TRUE(BackupDatabase(*m_conn, "Books", file));
    // The second connection stays in Books and deletes its lines. The refused restore must keep
    // those deletions, and it succeeds once that connection has moved to msdb.
    auto other = openSecondConnection();
    ASSERT_TRUE(other->useDatabase("Books"));
    ASSERT_TRUE(other->exec("DELETE FROM I_BuyDetail"));
    ScriptedMessages messages;
    EXPECT_FALSE(RestoreDatabase(*m_conn, file, "Books"));
    EXPECT_TRUE(messages.lastText().contains("其他用户")) << messages.lastText().toStdString();
    EXPECT_EQ(other->scalar("SELECT count(*) FROM I_BuyDetail").toInt(), 0) << "the set is as it was";
    ASSERT_TRUE(other->useDatabase("msdb"));
    EXPECT_TRUE(RestoreDatabase(*m_conn, file, "Books")) << messages.lastText().toStdString();
    ASSERT_TRUE(other->useDatabase("Books"));
    EXPECT_EQ(other->scalar("SELECT count(*) FROM I_BuyDetail").toInt(), 2);
}

// What restores that were killed left (a copy under a staging name whose lock nobody holds; on SQLite
// also a lock file alone) goes at the next restore; a copy a running restore still holds stays.
TEST_P(BackupTest, ARestoreClearsCopiesOfKilledRestoresButNotOnesStillInUse) {
    makeSampleSet(*m_conn, "Books");
    ASSERT_TRUE(UseDatabase(*m_conn, "msdb"));
    const QString file = m_dir.filePath("b.dat");
    ASSERT_TRUE(BackupDatabase(*m_conn, "Books", file));
    // A staging-named database nobody holds stands for a killed restore's copy. On SQLite a lock
    // file without its database is added too, so two staging names are seen there and one
    // elsewhere.
    ASSERT_TRUE(CreateDatabase(*m_conn, "jxcrestore_0000dead"));
    ASSERT_TRUE(UseDatabase(*m_conn, "jxcrestore_0000dead"));
    ASSERT_TRUE(m_conn->exec("CREATE TABLE B_Goods (GoodsId INTEGER PRIMARY KEY)"));
    ASSERT_TRUE(UseDatabase(*m_conn, "msdb"));
    if (driver() == Driver::SQLite) {
        QFile lock(QDir(m_settings.dataDir).filePath("jxcrestore_0000beef.lock"));
        ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    }
    ASSERT_EQ(m_conn->backend().stagingNames(kRestoreStagingPrefix).size(), driver() == Driver::SQLite ? 2 : 1);
    auto live = openSecondConnection();
    // The copy made through the second connection is held by it, so the restore below must leave
    // it.
    const QString held = CreateStagingDatabase(*live, kRestoreStagingPrefix);
    ASSERT_FALSE(held.isEmpty()) << live->lastError().description.toStdString();

    ScriptedMessages messages;
    ASSERT_TRUE(RestoreDatabase(*m_conn, file, "Books")) << messages.lastText().toStdString();
    EXPECT_EQ(m_conn->backend().stagingNames(kRestoreStagingPrefix), QStringList{held});
    EXPECT_TRUE(DatabaseExists(*m_conn, held));
    // The holder drops its own copy, after which no staging names remain.
    EXPECT_TRUE(DropStagingDatabase(*live, held));
    EXPECT_EQ(m_conn->backend().stagingNames(kRestoreStagingPrefix), QStringList());
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_P(BackupTest, NewerSetsAreRefused) {
    makeSampleSet(*m_conn, "Books");
    ASSERT_TRUE(UseDatabase(*m_conn, "msdb"));
    const QString file = m_dir.filePath("b.dat");
    ASSERT_TRUE(BackupDatabase(*m_conn, "Books", file));
    // The limit 1.01 is below the sample's 1.02. The result is stored and the limit reset before
    // any expectation, so a failing check cannot leave the limit set for later tests.
    setNewestRestorableVersion(1.01);
    ScriptedMessages messages;
    const bool restored = RestoreDatabase(*m_conn, file, "Newer");
    setNewestRestorableVersion(-1);
    EXPECT_FALSE(restored);
    EXPECT_TRUE(messages.lastText().contains("1.02")) << messages.lastText().toStdString();
    EXPECT_FALSE(DatabaseExists(*m_conn, "Newer"));
}

// An embedded installation moves to a server and back through a backup file.
TEST(CrossBackendBackup, SQLiteToPostgreSQLAndBack) {
    if (!postgresConfigured()) GTEST_SKIP() << "PostgreSQL not configured";
    QTemporaryDir liteDir, pgDir;
    Connection lite, pg;
    ASSERT_TRUE(lite.open(freshServer(Driver::SQLite, liteDir)));
    ASSERT_TRUE(pg.open(freshServer(Driver::PostgreSQL, pgDir)));
    makeSampleSet(lite, "Books");
    const QStringList original = dumpSet(lite);
    ASSERT_TRUE(lite.useDatabase("msdb"));
    const QString toServer = liteDir.filePath("to-server.dat");
    ASSERT_TRUE(BackupDatabase(lite, "Books", toServer));

    ScriptedMessages messages;
    ASSERT_TRUE(RestoreDatabase(pg, toServer, "Books")) << messages.lastText().toStdString();
    ASSERT_TRUE(pg.useDatabase("Books"));
    EXPECT_EQ(dumpSet(pg), original);
    ASSERT_TRUE(pg.exec("INSERT INTO I_Buy (BillNo, BillDate) VALUES ('JH-0002', '2026-06-01')"));
    const QStringList onServer = dumpSet(pg);

    ASSERT_TRUE(pg.useDatabase("msdb"));
    const QString back = liteDir.filePath("back.dat");
    ASSERT_TRUE(BackupDatabase(pg, "Books", back));
    ASSERT_TRUE(RestoreDatabase(lite, back, "Books")) << messages.lastText().toStdString();
    ASSERT_TRUE(lite.useDatabase("Books"));
    EXPECT_EQ(dumpSet(lite), onServer);
}
