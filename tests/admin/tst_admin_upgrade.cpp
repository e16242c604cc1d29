/*
 * Tests the account-set version check and the upgrade paths on each backend: exporting the
 * reference copy of the system tables, the minor upgrade offered to a set older than that
 * reference, and the major upgrade that copies an older set into a new one. Each test starts from
 * the fixture's current set t1. sourcesUpTo builds schema sources with extra steps so that a newer
 * schema exists, fillOldSet puts a user's own data into t1, and contents takes a text snapshot of
 * every table so a test can compare the old set before and after. The global working state is
 * reset around every test so one test's operator or set never reaches the next.
 */
#include "AccountSetTest.h"
#include "ScriptedMessages.h"
#include "admin/MajorUpgrade.h"
#include "admin/SystemDataExport.h"
#include "db/AccountRegistry.h"
#include "db/AccountVersion.h"
#include "db/Backend.h"
#include "db/CreateAccountSet.h"
#include "db/ReferenceData.h"
#include "db/DatabaseNames.h"
#include "db/ServerOps.h"
#include "db/StagingSets.h"
#include "db/WorkingState.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSqlRecord>

using namespace jxc;
using namespace jxc::test;

namespace {

// Adds to AccountSetTest a reference folder inside the test's own directory, a counter that gives
// each sourcesUpTo call a folder of its own, and helpers to fill and snapshot the current set.
class UpgradeTest : public AccountSetTest {
protected:
    void SetUp() override {
        AccountSetTest::SetUp();
        // A skipped backend or a failed base setup leaves no connection to work with, so nothing
        // more is set up.
        if (IsSkipped() || HasFatalFailure()) return;
        // The working state is global, so it is replaced wholesale before operator 01 is set;
        // otherwise values from an earlier test would remain.
        workingState() = WorkingState();
        workingState().operatorCode = "01";
        // Only the path is chosen here; the tests expect ExportSystemData or CheckAccountVersion
        // to create sysdb.db inside it.
        m_reference = m_dir.filePath("Upgrade");
    }
    void TearDown() override {
        // Reset before the base tear-down runs, so whatever set or operator a test left does not
        // carry into the next test.
        workingState() = WorkingState();
        AccountSetTest::TearDown();
    }

    // The program's sources with further steps up to `lastStep`, the last one holding `lastSql`.
    std::unique_ptr<AccountSchema> sourcesUpTo(int lastStep, const QByteArray& lastSql) {
        // The pre-increment gives sources1, sources2 and so on, so two schemas made in one test
        // never overwrite each other's files.
        const QString root = m_dir.filePath(QStringLiteral("sources%1").arg(++m_sources));
        const QString builtIn = SchemaSource::builtIn().root();
        for (QDirIterator it(builtIn, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
            const QString file = it.next();
            // Cutting off the built-in root keeps each file's relative path, so schema/steps and
            // the other folders keep their layout in the copy.
            const QString dest = root + file.mid(builtIn.size());
            EXPECT_TRUE(QDir().mkpath(QFileInfo(dest).path()) && QFile::copy(file, dest));
        }
        // Steps are numbered from just past the built-in latest step. If that step were 99 and
        // lastStep were 101, files 100 and 101 would be written: the first holds only a comment
        // and the second holds lastSql.
        for (int step = AccountSchema().latestStep() + 1; step <= lastStep; ++step) {
            // Width 3 with '0' fill gives names such as 007_step.sql, matching the padded names
            // the schema reads.
            QFile f(root + QStringLiteral("/schema/steps/%1_step.sql").arg(step, 3, 10, QLatin1Char('0')));
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(step == lastStep ? lastSql : QByteArray("-- nothing changes\n"));
        }
        auto schema = std::make_unique<AccountSchema>(SchemaSource(root));
        // Confirms the copied sources were picked up; a failed write or a wrong path would leave
        // the latest step lower than lastStep.
        EXPECT_EQ(schema->latestStep(), lastStep);
        return schema;
    }

    // Every row of every table of the current set, as text, for "left as it was".
    QString contents() {
        // Tables are sorted case-insensitively and rows as text, so the snapshot does not depend
        // on a backend's listing order or row order; two snapshots match only when the data
        // matches.
        QStringList tables = m_conn->getTableNames();
        tables.sort(Qt::CaseInsensitive);
        QStringList out;
        for (const QString& t : tables) {
            auto q = m_conn->query("select * from " + t);
            EXPECT_TRUE(q.has_value()) << error();
            // A failed query is already reported above; the table is skipped so the snapshot still
            // covers the rest.
            if (!q) continue;
            QStringList rows;
            while (q->next()) {
                QStringList values;
                for (int i = 0; i < q->record().count(); ++i)
                    values << q->value(i).toString();
                rows << values.join('|');
            }
            rows.sort();
            // Table name, then rows joined by ';' and values by '|', so a single changed value
            // alters the snapshot text.
            out << t + ":" + rows.join(';');
        }
        return out.join('\n');
    }

    // A set in use: master data, an operator with grants, its own templates, a numbering counter.
    void fillOldSet() {
        addBillMasterData();
        addOperator("02", "张三");
        // Gives operator 02 one grant on frmGoods; the major-upgrade test looks for this row in
        // the new set.
        run("INSERT INTO S_UserRight (UserCode, ModuleCode, RightCode) VALUES ('02', 'frmGoods', '001')");
        // Overwrites a built-in template and then adds one of the set's own, so the tests can
        // check that the upgrade keeps both.
        run("UPDATE M_Report SET RptData = :d WHERE ModuleId = 'frmGoods' AND RptName = '标准样式'",
            {{"d", QByteArray("{\"mine\": 1}")}});
        run("INSERT INTO M_Report (ModuleId, RptName, RptData) VALUES ('frmGoods', '我的样式', :d)",
            {{"d", QByteArray("{\"own\": 1}")}});
        // The counter value 42 is read back after the major upgrade, which shows that numbering
        // state is copied along with the rows.
        run("UPDATE B_BillNo SET BillDate = '2026-03-01', Num = 42 WHERE BillID = 'Buy'");
        // min(Code) renames whichever pay type has the lowest code, so the test does not depend on
        // the codes the system data holds.
        run("UPDATE B_PayType SET Name = '现金结算' WHERE Code = (SELECT min(Code) FROM B_PayType)");
    }

    // Passes the result through the base class's count, which returns the query's single value as
    // an int.
    int rows(const QString& table) { return count("SELECT count(*) FROM " + table); }

    // Folder for the reference export; it is left alone until a test exports into it or a version
    // check creates it.
    QString m_reference;
    int m_sources = 0;
};

// A second export into the same folder must replace the first, not add to it: every listed table's
// count must equal the live set's count.
TEST_P(UpgradeTest, ExportingTwiceLeavesExactlyTheSetsSystemRows) {
    ScriptedMessages messages;
    run("INSERT INTO M_Report (ModuleId, RptName, RptData) VALUES ('frmGoods', '我的样式', :d)",
        {{"d", QByteArray("{}")}});
    QString why;
    ASSERT_TRUE(ExportSystemData(*m_conn, m_reference, &why)) << why.toStdString();
    ASSERT_TRUE(ExportSystemData(*m_conn, m_reference, &why)) << why.toStdString();
    EXPECT_EQ(messages.lastText(), "导出数据完成！");
    EXPECT_TRUE(QFile::exists(m_reference + "/sysdb.db"));

    ReferenceData reference(m_reference);
    ASSERT_TRUE(reference.open()) << reference.error().toStdString();
    // Counts are compared one table at a time, so a failure names the table that differs.
    for (const char* table : {"B_BillNo", "M_Report", "S_Tables", "Q_QueryField", "Q_ModuleQuery", "S_VTable",
                              "S_Right", "S_ModuleGroup", "S_Module", "S_ModuleGroupRight", "S_Version"}) {
        const QString sql = QStringLiteral("SELECT count(*) FROM %1").arg(table);
        EXPECT_EQ(reference.connection().scalar(sql).toInt(), count(sql)) << table;
    }
    // The set's own template is exported too, so the reference holds what the set holds and not
    // only built-in rows.
    EXPECT_EQ(
        reference.connection().scalar("SELECT count(*) FROM M_Report WHERE RptName = '我的样式'").toInt(), 1);
    // The reference records the version of the set it was taken from.
    EXPECT_DOUBLE_EQ(reference.version(), AccountSchema().recordedVersion(*m_conn));
}

TEST_P(UpgradeTest, ASetOlderThanTheReferenceIsOfferedTheUpgrade) {
    ScriptedMessages messages;
    // The reference is made when missing; the current set goes on without a question.
    EXPECT_EQ(CheckAccountVersion(*m_conn, {}, AccountSchema(), {}, m_reference), kVersionContinue);
    EXPECT_TRUE(messages.asked.isEmpty());
    EXPECT_TRUE(QFile::exists(m_reference + "/sysdb.db"));
    // Exported again at the latest version, so the reference that t0 is compared against is known.
    ASSERT_TRUE(ExportSystemData(*m_conn, m_reference));

    // The new set t0 is created while msdb is current, and is then made current in place of t1.
    ASSERT_TRUE(UseDatabase(*m_conn, "msdb"));
    ASSERT_TRUE(CreateDatabase(*m_conn, "t0"));
    ASSERT_TRUE(UseDatabase(*m_conn, "t0"));
    // The schema is built one step short of the latest, so its recorded version is below the
    // reference's and the check has to ask about an upgrade.
    ASSERT_TRUE(createAccountSchema(*m_conn, AccountSchema().latestStep() - 1)) << error();
    ASSERT_TRUE(loadSystemData(*m_conn)) << error();
    messages.answer(true);
    EXPECT_EQ(CheckAccountVersion(*m_conn, {}, AccountSchema(), {}, m_reference), kVersionUpgraded);
    EXPECT_EQ(messages.asked.size(), 1);
    // After the upgrade, the version recorded in t0 is the schema's latest.
    EXPECT_DOUBLE_EQ(AccountSchema().recordedVersion(*m_conn), AccountSchema().latestVersion());
}

TEST_P(UpgradeTest, AMinorUpgradeKeepsTheSetsTemplatesAndAddsNewOnes) {
    ScriptedMessages messages;
    ASSERT_TRUE(UseDatabase(*m_conn, "msdb"));
    ASSERT_TRUE(CreateDatabase(*m_conn, "t0"));
    ASSERT_TRUE(UseDatabase(*m_conn, "t0"));
    ASSERT_TRUE(createAccountSchema(*m_conn, AccountSchema().latestStep() - 1)) << error();
    ASSERT_TRUE(loadSystemData(*m_conn)) << error();
    run("UPDATE M_Report SET RptData = :d WHERE ModuleId = 'frmGoods' AND RptName = '标准样式'",
        {{"d", QByteArray("{\"mine\": 1}")}});
    run("INSERT INTO M_Report (ModuleId, RptName, RptData) VALUES ('frmGoods', '我的样式', :d)",
        {{"d", QByteArray("{}")}});
    run("DELETE FROM M_Report WHERE ModuleId = 'frmBuy'"); // templates the older version did not have
    // The count is taken after the deletion; the upgrade is expected to restore the frmBuy
    // templates, so the total must rise.
    const int templates = rows("M_Report");

    messages.answer(true);
    ASSERT_EQ(CheckAccountVersion(*m_conn, {}, AccountSchema(), {}, m_reference), kVersionUpgraded)
        << messages.lastText().toStdString();
    // The edited built-in template keeps the set's data, not the reference's.
    EXPECT_EQ(
        m_conn->scalar("SELECT RptData FROM M_Report WHERE ModuleId = 'frmGoods' AND RptName = '标准样式'")
            .toByteArray(),
        QByteArray("{\"mine\": 1}"));
    EXPECT_EQ(count("SELECT count(*) FROM M_Report WHERE RptName = '我的样式'"), 1);
    EXPECT_GT(count("SELECT count(*) FROM M_Report WHERE ModuleId = 'frmBuy'"), 0);
    EXPECT_GT(rows("M_Report"), templates);
}

TEST_P(UpgradeTest, AnOlderMajorVersionIsCopiedIntoANewSet) {
    ScriptedMessages messages;
    fillOldSet();
    // Read before anything runs, to show later that the old set's recorded version was not
    // touched.
    const double oldVersion = AccountSchema().recordedVersion(*m_conn);
    // Step 101 adds a column; the next assertion shows this schema reports version 2.0, so t1
    // counts as an older major version.
    const auto newer = sourcesUpTo(101, "ALTER TABLE B_Goods ADD COLUMN Weight DOUBLE PRECISION;\n");
    ASSERT_DOUBLE_EQ(newer->latestVersion(), 2.0);
    const QString before = contents();
    QStringList tableNames;
    // Only tables whose TableType is below 2 are listed; each of them must arrive in t2 with the
    // same row count.
    ASSERT_TRUE(
        m_conn->readQuery("SELECT TableName FROM S_Tables WHERE TableType < 2", {}, [&](QSqlQuery& q) {
            while (q.next())
                tableNames << q.value(0).toString();
            return true;
        }));
    QMap<QString, int> oldCounts;
    for (const QString& t : tableNames)
        oldCounts[t] = rows(t);

    QStringList progress;
    // The create callback answers with a new set name and database t2 without asking anyone. The
    // progress callback collects the per-table texts checked below.
    auto major = MakeMajorUpgrade([](Connection&) { return std::optional(NewSetNames{"升级后的帐套", "t2"}); },
                                  m_reference, [&](int, const QString& text) { progress << text; }, *newer);
    messages.answer(true);
    // Yes is answered to the offered upgrade; the first message shown must be the notice that a
    // new set is required.
    ASSERT_EQ(CheckAccountVersion(*m_conn, {}, *newer, major, m_reference), kVersionUpgraded)
        << messages.lastText().toStdString();
    EXPECT_TRUE(messages.shown.first().text.startsWith("为了数据安全，系统要求新建一个帐套"));
    EXPECT_TRUE(progress.contains("正在升级：B_Goods")) << progress.join(',').toStdString();

    // The old set is as it was, and current again.
    EXPECT_EQ(m_conn->currentDatabase(), "t1");
    EXPECT_DOUBLE_EQ(AccountSchema().recordedVersion(*m_conn), oldVersion);
    EXPECT_EQ(contents(), before);

    // The new set is checked from inside: its version, the added column, the row counts, the
    // grant, both templates, the counter and the renamed pay type.
    ASSERT_TRUE(UseDatabase(*m_conn, "t2")) << error();
    EXPECT_DOUBLE_EQ(newer->recordedVersion(*m_conn), 2.0);
    EXPECT_TRUE(m_conn->exec("SELECT Weight FROM B_Goods")) << error();
    for (const QString& t : tableNames)
        EXPECT_EQ(rows(t), oldCounts.value(t)) << t.toStdString();
    EXPECT_EQ(count("SELECT count(*) FROM S_UserRight WHERE UserCode = '02' AND ModuleCode = 'frmGoods'"), 1);
    EXPECT_EQ(
        m_conn->scalar("SELECT RptData FROM M_Report WHERE ModuleId = 'frmGoods' AND RptName = '标准样式'")
            .toByteArray(),
        QByteArray("{\"mine\": 1}"));
    EXPECT_EQ(count("SELECT count(*) FROM M_Report WHERE RptName = '我的样式'"), 1);
    EXPECT_GT(count("SELECT count(*) FROM M_Report WHERE ModuleId = 'frmBuy'"), 0);
    EXPECT_EQ(count("SELECT Num FROM B_BillNo WHERE BillID = 'Buy'"), 42);
    EXPECT_EQ(count("SELECT count(*) FROM B_PayType WHERE Name = '现金结算'"), 1);
}

TEST_P(UpgradeTest, AMajorUpgradeFailingHalfWayLeavesNoNewSetAndTheOldOneAsItWas) {
    ScriptedMessages messages;
    fillOldSet();
    // The new structure refuses the old set's goods (two share a unit) once the copy reaches them.
    const auto newer = sourcesUpTo(101, "CREATE UNIQUE INDEX UX_B_Goods_Unit1 ON B_Goods (Unit1);\n");
    const QString before = contents();
    auto create = [](Connection&) { return std::optional(NewSetNames{"升级后的帐套", "t2"}); };
    messages.answer(true);
    // The copy fails part way through. The expected results are kVersionCheckFailed, t1 current
    // and unchanged, no t2 database, no registry row and no staging set left behind.
    EXPECT_EQ(CheckAccountVersion(*m_conn, {}, *newer, MakeMajorUpgrade(create, m_reference, {}, *newer),
                                  m_reference),
              kVersionCheckFailed);
    EXPECT_TRUE(messages.lastText().startsWith("升级帐套失败！失败原因："))
        << messages.lastText().toStdString();
    EXPECT_EQ(m_conn->currentDatabase(), "t1");
    EXPECT_EQ(contents(), before);
    EXPECT_FALSE(DatabaseExists(*m_conn, "t2"));
    EXPECT_FALSE(AccountRegistry(*m_conn).findByDbName("t2").has_value());
    EXPECT_EQ(m_conn->backend().stagingNames(kUpgradeStagingPrefix), QStringList()) << "its staging set is gone";

    // No set made at all.
    messages.answer(true);
    // A create callback that returns no names fails before any copy starts, and it has a reason
    // text of its own.
    EXPECT_EQ(CheckAccountVersion(*m_conn, {}, *newer,
                                  MakeMajorUpgrade([](Connection&) { return std::optional<NewSetNames>(); },
                                                   m_reference, {}, *newer),
                                  m_reference),
              kVersionCheckFailed);
    EXPECT_EQ(messages.lastText(), "升级帐套失败！失败原因：未创建升级帐套。");
    EXPECT_EQ(contents(), before);
}

// A killed upgrade leaves at most a staging set nobody holds: the new set is neither registered nor
// under its name until it is complete, and the next upgrade clears what a killed one left.
TEST_P(UpgradeTest, TheNewSetIsRegisteredOnlyWhenCompleteAndKilledUpgradesLeaveNothingInTheWay) {
    ScriptedMessages messages;
    fillOldSet();
    // What killed upgrades left: a staging set with tables (and on SQLite a lock file alone).
    ASSERT_TRUE(UseDatabase(*m_conn, "msdb"));
    // A staging database whose name follows the upgrade prefix, holding a table, as a killed
    // upgrade would leave it.
    ASSERT_TRUE(CreateDatabase(*m_conn, "jxcupgrade_0000dead"));
    ASSERT_TRUE(UseDatabase(*m_conn, "jxcupgrade_0000dead"));
    run("CREATE TABLE B_Goods (GoodsId INTEGER PRIMARY KEY)");
    if (driver() == Driver::SQLite) {
        QFile lock(QDir(m_settings.dataDir).filePath("jxcupgrade_0000beef.lock"));
        ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(UseDatabase(*m_conn, "t1"));
    // Goods are counted in t1 before the copy and compared with t2 afterwards.
    const int goods = rows("B_Goods");
    // A staging set another process is still making stays.
    auto other = openSecondConnection();
    const QString live = CreateStagingDatabase(*other, kUpgradeStagingPrefix);
    ASSERT_FALSE(live.isEmpty()) << other->lastError().description.toStdString();

    // Looked at from another desktop while the rows are being copied: no new set yet.
    auto observer = openSecondConnection();
    int looked = 0;
    // Acts only on the goods progress text, so the checks run while rows are being copied; looked
    // proves the callback fired exactly once.
    auto onProgress = [&](int, const QString& text) {
        if (text != "正在升级：B_Goods") return;
        ++looked;
        EXPECT_FALSE(AccountRegistry(*observer).findByDbName("t2").has_value()) << "registered half way";
        EXPECT_FALSE(DatabaseExists(*observer, "t2")) << "under its name half way";
    };
    QString why;
    // UpgradeIntoNewSet is called directly, without the version check, so no question is asked.
    const auto made = UpgradeIntoNewSet(*m_conn, "升级后的帐套", "t2", m_reference, AccountSchema(), onProgress, &why);
    ASSERT_TRUE(made.has_value()) << why.toStdString();
    EXPECT_EQ(looked, 1);
    EXPECT_EQ(m_conn->currentDatabase(), "t1");
    EXPECT_EQ(m_conn->backend().stagingNames(kUpgradeStagingPrefix), QStringList{live})
        << "the killed upgrades' debris is gone, the live one stays";
    EXPECT_TRUE(AccountRegistry(*m_conn).findByDbName("t2").has_value());
    ASSERT_TRUE(UseDatabase(*m_conn, "t2"));
    EXPECT_EQ(rows("B_Goods"), goods);
    // Dropping the live staging set through its own connection leaves no staging names at all.
    EXPECT_TRUE(DropStagingDatabase(*other, live));
    EXPECT_EQ(m_conn->backend().stagingNames(kUpgradeStagingPrefix), QStringList());

    // Nobody names a set of their own like a staging set.
    ASSERT_TRUE(UseDatabase(*m_conn, "t1"));
    // The staging prefix is refused as a user's database name, with the reason written into why.
    EXPECT_FALSE(UpgradeIntoNewSet(*m_conn, "第三套", "jxcupgrade_1", m_reference, AccountSchema(), {}, &why));
    EXPECT_EQ(why, "数据库名“jxcupgrade_1”是系统保留的名称，请换一个!");
}

// Instantiates every TEST_P of this fixture once per backend.
JXC_INSTANTIATE_BACKENDS(UpgradeTest);

} // namespace
