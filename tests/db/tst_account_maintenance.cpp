/*
 * Exercises account-set maintenance end to end: creating, deleting, clearing, backing up and
 * restoring a set, enabling it, and saving its parameter row with the POS rule. Each test runs
 * once per backend, starting from the fixture's open set with demo data, nonzero client and
 * supplier balances and operator 01 logged in. ScriptedMessages records every message shown and
 * answers each question as scripted, so a test can choose Yes or No and read back the last text.
 * dump() snapshots the tables a user sees, so "changes nothing" is checked by comparing snapshots
 * taken before and after.
 */
#include "AccountSetTest.h"
#include "ScriptedMessages.h"
#include "db/AccountBackup.h"
#include "db/AccountParams.h"
#include "db/AccountRegistry.h"
#include "db/AccountSupport.h"
#include "db/ClearAccountData.h"
#include "db/CreateAccountSet.h"
#include "db/DataSet.h"
#include "db/DeleteAccountSet.h"
#include "db/EnableAccountSet.h"
#include "db/OperatorLogin.h"
#include "db/ServerOps.h"
#include "db/Startup.h"

#include <QDir>
#include <QFile>

using namespace jxc;
using namespace jxc::test;

namespace {

// The fixture's set "t1" opened as the chooser opens it, with demo master data, some balances and the
// system manager logged in.
class MaintenanceTest : public AccountSetTest {
protected:
    // The order matters: the base SetUp may skip or fail, and then nothing else should run.
    // Working state is reset so no login from an earlier test carries over. The balance updates
    // make the clearing test's zero checks meaningful. The operator is set only after
    // OpenChosenAccountSet, so the tests run as the set's system manager.
    void SetUp() override {
        AccountSetTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        initAccountSupport();
        workingState() = WorkingState();
        ASSERT_TRUE(loadDemoData(*m_conn)) << error();
        run("UPDATE B_Client SET FirstReceive = 10, PreReceive = 2, Receive = 30");
        run("UPDATE B_Supplier SET FirstPay = 5, PrePay = 1, Payable = 7");
        ASSERT_TRUE(OpenChosenAccountSet(*m_conn, m_accSetId));
        workingState().operatorCode = "01";
        workingState().operatorName = "系统管理员";
    }
    // Working state is global, so it is reset before the base teardown; otherwise the next test
    // would start still logged in to this set.
    void TearDown() override {
        workingState() = WorkingState();
        AccountSetTest::TearDown();
    }
    // The fixture registers exactly one set, so tests compare against 1 to show that a refused or
    // failed step registered nothing.
    int registryRows() { return m_conn->scalar("SELECT count(*) FROM msdb.AccountSet").toInt(); }
    // Every row of the tables a user sees, as text.
    QStringList dump() {
        QStringList out;
        for (const char* t : {"B_Goods", "B_Client", "B_Supplier", "B_Operator", "D_Stock", "B_SIOType",
                              "B_PayType", "S_AccountInfo"}) {
            // ORDER BY the first two columns makes the row order fixed, so two dumps of the same
            // data compare equal. A failing query records a non-fatal failure and that table then
            // adds no rows.
            auto q = m_conn->query(QString("SELECT * FROM %1 ORDER BY 1, 2").arg(t));
            EXPECT_TRUE(q.has_value()) << t << ": " << error();
            while (q && q->next()) {
                QStringList cells;
                for (int i = 0; i < q->record().count(); ++i)
                    cells << q->value(i).toString();
                out << QString(t) + ": " + cells.join('|');
            }
        }
        return out;
    }
};

// Each refused case must show its message, name the refused field, and leave the registry at one
// row. The database must not be created either.
TEST_P(MaintenanceTest, CreationRefusesBadAndTakenNamesBeforeCreatingAnything) {
    ScriptedMessages messages;
    struct Case {
        QString name, db, message;
    };
    // Each case is set name, database name and the exact message. "T1" clashes with the fixture's
    // "t1", so database names are compared without case. The fixture's set name also clashes when
    // it is paired with a new database.
    const QList<Case> cases = {
        {"新帐套", "1abc", "数据库名的第一个字符不能为数字!  "},
        {"新帐套", "", "请输入数据库名!  "},
        {"新帐套", "账套A", "数据库名只能由英文字母、数字和下划线组成，以字母开头，最长63个字符!  "},
        {"新帐套", "a-b", "数据库名只能由英文字母、数字和下划线组成，以字母开头，最长63个字符!  "},
        {"新帐套", "select", "数据库名“select”是系统保留的名称，请换一个!  "},
        {"新帐套", "T1", "已存在相同的帐套名或者数据库名!  "},
        {"测试帐套", "other1", "已存在相同的帐套名或者数据库名!  "},
        {"", "other2", "请输入帐套名!  "},
    };
    for (const Case& c : cases) {
        // Clearing per case makes lastText() belong to this call only.
        messages.shown.clear();
        const CreateAccountSetResult r = CreateAccountSet(*m_conn, c.name, c.db);
        EXPECT_FALSE(r.ok) << c.db.toStdString();
        EXPECT_NE(r.refused, CreateField::None) << c.db.toStdString();
        EXPECT_EQ(messages.lastText(), c.message) << c.db.toStdString();
        EXPECT_EQ(registryRows(), 1);
    }
    EXPECT_FALSE(DatabaseExists(*m_conn, "other1"));
    EXPECT_FALSE(DatabaseExists(*m_conn, "other2"));

    // A database on the server without a registry row is not taken over either.
    ASSERT_TRUE(CreateDatabase(*m_conn, "orphan"));
    // A database that exists on the server but has no registry row still counts as taken.
    EXPECT_FALSE(CreateAccountSet(*m_conn, "孤儿", "orphan").ok);
    EXPECT_EQ(messages.lastText(), "已存在相同的帐套名或者数据库名!  ");

    QList<int> steps;
    messages.shown.clear();
    // Both names are given with surrounding spaces and come back trimmed. The progress callback
    // sees exactly 0, 30, 90 and 100.
    const CreateAccountSetResult r =
        CreateAccountSet(*m_conn, " 第一套帐 ", " A2002 ", [&](int p, const QString&) { steps << p; });
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.accSetName, "第一套帐");
    EXPECT_EQ(r.dbName, "A2002");
    EXPECT_EQ(steps, QList<int>({0, 30, 90, 100}));
    EXPECT_EQ(messages.lastText(), "恭喜您! 创建帐套成功。 ");
    const auto row = AccountRegistry(*m_conn).findById(r.accSetId);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->status, 1);
    EXPECT_EQ(row->dbName, "A2002");
    EXPECT_TRUE(m_conn->isRegistryCurrent());
    // The new set's database holds only manager 01; its parameter row is not there yet.
    ASSERT_TRUE(UseDatabase(*m_conn, "A2002"));
    EXPECT_EQ(count("SELECT count(*) FROM B_Operator WHERE Code = '01'"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM S_AccountInfo"), 0) << "made on first opening";
}

// Deletion is split in two. BeginDeleteAccountSet decides whether an admin login is needed.
// FinishDeleteAccountSet asks for confirmation and drops both the database and the registry row.
TEST_P(MaintenanceTest, DeletingAsksOnlyWhenTheDatabaseIsThereAndNotWhileInUse) {
    ScriptedMessages messages;
    ASSERT_TRUE(CreateAccountSet(*m_conn, "二号", "t2").ok);
    ASSERT_TRUE(CreateAccountSet(*m_conn, "三号", "t3").ok);
    const AccountSetRow t2 = *AccountRegistry(*m_conn).findByDbName("t2");
    const AccountSetRow t3 = *AccountRegistry(*m_conn).findByDbName("t3");

    // The database is gone: the registry row goes, nothing is asked.
    ASSERT_TRUE(DropDatabase(*m_conn, "t2"));
    messages.asked.clear();
    EXPECT_EQ(BeginDeleteAccountSet(*m_conn, t2), DeleteStart::RowRemoved);
    EXPECT_TRUE(messages.asked.isEmpty());
    EXPECT_FALSE(AccountRegistry(*m_conn).findByDbName("t2"));

    // The administrator's login: only the set's system managers, with their password.
    ASSERT_EQ(BeginDeleteAccountSet(*m_conn, t3), DeleteStart::NeedsAdminLogin);
    const auto managers = SystemManagersOf(*m_conn, "t3");
    ASSERT_TRUE(managers);
    ASSERT_EQ(managers->size(), 1);
    EXPECT_EQ(managers->first().code, "01");
    EXPECT_FALSE(AdminLogin(*m_conn, "t3", "01", "wrong"));
    EXPECT_EQ(messages.lastText(), "输入的密码不正确！ ");
    EXPECT_TRUE(AdminLogin(*m_conn, "t3", "01", ""));
    EXPECT_TRUE(m_conn->isRegistryCurrent());

    // No: nothing happens.
    messages.answer(false);
    EXPECT_FALSE(FinishDeleteAccountSet(*m_conn, t3));
    EXPECT_EQ(messages.asked.last(), "你真的要删除 [ 三号 ] 吗？");
    EXPECT_TRUE(DatabaseExists(*m_conn, "t3"));

    // Another client has the set open: refused, the set stays registered.
    {
        auto other = openSecondConnection();
        ASSERT_TRUE(UseDatabase(*other, "t3"));
        messages.answer(true);
        EXPECT_FALSE(FinishDeleteAccountSet(*m_conn, t3));
        EXPECT_EQ(messages.lastText(), "删除帐套失败! 失败原因：可能有人在使用该帐套。");
        EXPECT_TRUE(DatabaseExists(*m_conn, "t3"));
        EXPECT_TRUE(AccountRegistry(*m_conn).findByDbName("t3"));
    }
    messages.answer(true);
    EXPECT_TRUE(FinishDeleteAccountSet(*m_conn, t3));
    EXPECT_FALSE(DatabaseExists(*m_conn, "t3"));
    EXPECT_FALSE(AccountRegistry(*m_conn).findByDbName("t3"));
}

TEST_P(MaintenanceTest, ClearingLeavesExactlyTheListedRowsAndZeroBalances) {
    // Both rounds run on the same set: keep=true first, then keep=false. The set is reopened each
    // round, and the first round puts back records and balances so the second has something to
    // clear.
    for (const bool keep : {true, false}) {
        SCOPED_TRACE(keep ? "keep basic data" : "clear everything");
        ScriptedMessages messages;
        ASSERT_TRUE(OpenChosenAccountSet(*m_conn, m_accSetId));
        // An extra operator and a missing SIO type show that a full clear rebuilds B_Operator and
        // B_SIOType to fixed contents, whatever they held before.
        if (!keep) {
            run("INSERT INTO B_Operator (OperatorId, Code, Name, Password, SysManager) VALUES (7, '07', 'x', "
                "'', 0)");
            run("DELETE FROM B_SIOType WHERE TypeId = 2");
        }
        // Counts are taken before clearing, so keep=true can show that basic data is untouched
        // while payment methods are never cleared in either round.
        const int goods = count("SELECT count(*) FROM B_Goods");
        const int clients = count("SELECT count(*) FROM B_Client");
        const int payTypes = count("SELECT count(*) FROM B_PayType");
        ASSERT_GT(count("SELECT count(*) FROM D_Stock"), 0);
        QList<int> progress;
        messages.answer(true);
        ASSERT_TRUE(ClearAccountSet(*m_conn, keep, [&](int p, const QString&) { progress << p; })) << error();
        EXPECT_EQ(messages.asked.last(), "帐套清空将删除该帐套的所有数据。您真的要清空帐套吗？");
        EXPECT_EQ(messages.lastText(), "清除数据成功！");
        // Ten progress steps, in tens from 10 to 100.
        EXPECT_EQ(progress, QList<int>({10, 20, 30, 40, 50, 60, 70, 80, 90, 100}));
        EXPECT_EQ(count("SELECT count(*) FROM D_Stock"), 0);
        EXPECT_EQ(
            count("SELECT count(*) FROM B_Client WHERE FirstReceive <> 0 OR PreReceive <> 0 OR Receive <> 0"),
            0);
        EXPECT_EQ(count("SELECT count(*) FROM B_Supplier WHERE FirstPay <> 0 OR PrePay <> 0 OR Payable <> 0"),
                  0);
        EXPECT_EQ(count("SELECT count(*) FROM B_PayType"), payTypes) << "payment methods are never cleared";
        if (keep) {
            EXPECT_EQ(count("SELECT count(*) FROM B_Goods"), goods);
            EXPECT_EQ(count("SELECT count(*) FROM B_Client"), clients);
            EXPECT_GT(count("SELECT count(*) FROM B_Supplier"), 0);
            // Business records and balances again for the next round.
            run("UPDATE B_Client SET Receive = 3");
            run("INSERT INTO D_Stock (GoodsId, StoreId, Quantity) VALUES (1, 1, 5)");
        } else {
            EXPECT_EQ(count("SELECT count(*) FROM B_Goods"), 0);
            EXPECT_EQ(count("SELECT count(*) FROM B_Client"), 0);
            EXPECT_EQ(count("SELECT count(*) FROM B_Store"), 0);
            // After a full clear exactly one operator remains: id 1, code 01, the manager's name,
            // an empty password and SysManager 1. The second next() proves there is no other row.
            auto q = m_conn->query("SELECT OperatorId, Code, Name, Password, SysManager FROM B_Operator");
            ASSERT_TRUE(q && q->next());
            EXPECT_EQ(q->value(0).toInt(), 1);
            EXPECT_EQ(q->value(1).toString(), "01");
            EXPECT_EQ(q->value(2).toString(), "系统管理员");
            EXPECT_EQ(q->value(3).toString(), "");
            EXPECT_EQ(q->value(4).toInt(), 1);
            EXPECT_FALSE(q->next());
            q = m_conn->query("SELECT TypeId, Code, Name, IsIn FROM B_SIOType ORDER BY TypeId");
            QStringList types;
            while (q && q->next())
                types << QString("%1 %2 %3 %4")
                             .arg(q->value(0).toString(), q->value(1).toString(), q->value(2).toString(),
                                  q->value(3).toString());
            // The four default SIO types come back in TypeId order, including TypeId 2, which was
            // deleted before clearing.
            EXPECT_EQ(types,
                      QStringList({"1 001 借进 1", "2 002 借进还回 0", "3 003 借出 0", "4 004 借出还回 1"}));
        }
    }
}

TEST_P(MaintenanceTest, AFailingOrRefusedClearChangesNothing) {
    ScriptedMessages messages;
    const QStringList before = dump();
    // A level-0 table that does not exist fails after every higher level was cleared.
    run("INSERT INTO S_Tables (TableName, TableType, RLevel) VALUES ('NoSuchTable', 0, 0)");
    messages.answer(true);
    // The dump equals the earlier snapshot, so the deletes already done at higher levels were
    // undone when level 0 failed.
    EXPECT_FALSE(ClearAccountSet(*m_conn, false));
    EXPECT_TRUE(messages.lastText().startsWith("清除数据失败！原因：")) << messages.lastText().toStdString();
    EXPECT_EQ(dump(), before);
    // The bogus table row is removed so the refusal cases below fail for their own reasons.
    run("DELETE FROM S_Tables WHERE TableName = 'NoSuchTable'");

    // Not a system manager; another client on the set; the question answered No.
    run("INSERT INTO B_Operator (OperatorId, Code, Name, Password, SysManager) VALUES (9, '09', '李四', '', "
        "0)");
    // The snapshot includes the clerk, so the final comparison shows only the refused clears
    // changed nothing.
    const QStringList withClerk = dump();
    workingState().operatorCode = "09";
    EXPECT_FALSE(ClearAccountSet(*m_conn, false));
    EXPECT_EQ(messages.lastText(), "只有系统管理员才能使用该功能！ ");
    workingState().operatorCode = "01";
    {
        // While a second connection uses "t1", a Yes answer still fails with the in-use message;
        // the connection closes at the block end.
        auto other = openSecondConnection();
        ASSERT_TRUE(UseDatabase(*other, "t1"));
        messages.answer(true);
        EXPECT_FALSE(ClearAccountSet(*m_conn, false));
        EXPECT_EQ(messages.lastText(), "清除数据失败！原因：可能有人在使用该帐套。");
    }
    messages.answer(false);
    // With No the clear returns false, and the data equals the snapshot.
    EXPECT_FALSE(ClearAccountSet(*m_conn, false));
    EXPECT_EQ(dump(), withClerk);
}

TEST_P(MaintenanceTest, BackupThenRestoreGivesIdenticalRowsAndKeepsTheSetsParameters) {
    ScriptedMessages messages;
    // Parameters are changed before the backup, so the restore can show they come back: CorpName
    // in the rows and NegStock in working state.
    run("UPDATE S_AccountInfo SET CorpName = '甲公司', NegStock = 1");
    const QStringList before = dump();
    const QString file = m_dir.filePath("t1.dat");

    // A name of blanks is refused as empty, and a file in a directory that does not exist is
    // refused before anything is written.
    EXPECT_FALSE(BackupAccountSet(*m_conn, "  "));
    EXPECT_EQ(messages.lastText(), "请输入备份文件名！");
    EXPECT_FALSE(BackupAccountSet(*m_conn, m_dir.filePath("no/such/dir/x.dat")));
    EXPECT_EQ(messages.lastText(), "您输入的文件路径不存在！");
    QList<int> progress;
    // The padded file name is trimmed. Backup reports progress 20 and then 100.
    ASSERT_TRUE(BackupAccountSet(*m_conn, " " + file + " ", [&](int p, const QString&) { progress << p; }));
    EXPECT_EQ(messages.lastText(), "帐套备份成功！");
    EXPECT_EQ(progress, QList<int>({20, 100}));

    // These changes after the backup are what the restore must undo, including the parameter row's
    // CorpName.
    run("DELETE FROM D_Stock");
    run("UPDATE B_Goods SET Name = 'changed'");
    run("UPDATE S_AccountInfo SET CorpName = '乙公司'");
    // With No the restore returns false; the next restore below still sees the changed rows.
    messages.answer(false);
    EXPECT_FALSE(RestoreAccountSet(*m_conn, file));
    EXPECT_EQ(messages.asked.last(), "提示：恢复数据会覆盖现有帐套的数据。\n你真的要恢复数据吗？");
    messages.answer(true);
    ASSERT_TRUE(RestoreAccountSet(*m_conn, file)) << messages.lastText().toStdString();
    EXPECT_EQ(messages.lastText(), "帐套恢复成功！");
    // After restoring, the connection is still on "t1". negStock is reloaded into working state
    // from the restored parameter row.
    EXPECT_EQ(m_conn->currentDatabase(), "t1");
    EXPECT_EQ(dump(), before);
    EXPECT_TRUE(workingState().negStock);

    // Into another set: the backup's parameter row becomes that set's own.
    ASSERT_TRUE(CreateAccountSet(*m_conn, "二号", "t2").ok);
    const int t2 = AccountRegistry(*m_conn).findByDbName("t2")->accSetId;
    ASSERT_TRUE(OpenChosenAccountSet(*m_conn, t2));
    workingState().operatorCode = "01";
    messages.answer(true);
    ASSERT_TRUE(RestoreAccountSet(*m_conn, file));
    EXPECT_EQ(count("SELECT count(*) FROM S_AccountInfo"), 1);
    EXPECT_EQ(
        m_conn->scalar("SELECT CorpName FROM S_AccountInfo WHERE AccountId = :id", {{"id", t2}}).toString(),
        "甲公司");
    EXPECT_EQ(workingState().accSetId, t2);
    EXPECT_EQ(workingState().dbName, "t2");
}

TEST_P(MaintenanceTest, ARestoreFromABadFileChangesNothing) {
    ScriptedMessages messages;
    const QStringList before = dump();
    const QString bad = m_dir.filePath("bad.dat");
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a backup at all");
    f.close();
    // A file that is not a backup and a missing file give the same message. The connection stays
    // on "t1" and the data matches the snapshot.
    for (const QString& file : {bad, m_dir.filePath("missing.dat")}) {
        messages.answer(true);
        EXPECT_FALSE(RestoreAccountSet(*m_conn, file));
        EXPECT_EQ(messages.lastText(), "帐套恢复不成功！请确认没有人正在使用该帐套。");
        EXPECT_EQ(m_conn->currentDatabase(), "t1");
        EXPECT_EQ(dump(), before);
    }
}

TEST_P(MaintenanceTest, AFailedRegistrationDropsTheNewDatabase) {
    QString why;
    // The set name is registered already (the registry's own uniqueness, past the dialog's checks).
    EXPECT_FALSE(MakeAccountSet(*m_conn, "测试帐套", "fresh1", false, {}, nullptr, &why));
    EXPECT_FALSE(why.isEmpty());
    EXPECT_FALSE(DatabaseExists(*m_conn, "fresh1"));
    EXPECT_EQ(registryRows(), 1);
}

TEST_P(MaintenanceTest, EnablingIsForSystemManagersAndLastsBeyondASwitch) {
    ScriptedMessages messages;
    // The stored Status and the in-memory one both start at 0, so the refusal can be seen to leave
    // both alone.
    run("UPDATE S_AccountInfo SET Status = 0");
    run("INSERT INTO B_Operator (OperatorId, Code, Name, Password, SysManager) VALUES (9, '09', '李四', '', "
        "0)");
    workingState().operatorCode = "09";
    workingState().accStatus = 0;
    EXPECT_FALSE(EnableAccountSet(*m_conn));
    EXPECT_EQ(messages.lastText(), "您没有授权使用该功能！ ");
    EXPECT_EQ(workingState().accStatus, 0);
    workingState().operatorCode = "01";
    ASSERT_TRUE(EnableAccountSet(*m_conn));
    EXPECT_EQ(workingState().accStatus, 1);
    // Reloading the parameters still gives status 1, so enabling wrote the row and did not just
    // set working state.
    ASSERT_TRUE(LoadAccountParams(*m_conn, m_accSetId));
    EXPECT_EQ(workingState().accStatus, 1);
}

TEST_P(MaintenanceTest, BrowsedBackupNamesGetTheSuffixOnlyWhenMissing) {
    // The suffix is added only when missing, and an upper-case ".DAT" counts as present.
    EXPECT_EQ(WithBackupSuffix("/x/y"), "/x/y.dat");
    EXPECT_EQ(WithBackupSuffix("/x/y.dat"), "/x/y.dat");
    EXPECT_EQ(WithBackupSuffix("/x/Y.DAT"), "/x/Y.DAT");
}

TEST_P(MaintenanceTest, ParametersRowIsMadeWhenMissingAndSavedWithThePosRule) {
    ScriptedMessages messages;
    // With the parameter row deleted, LoadAccountParams makes a new one with Status 1. It takes
    // the set name from the registry ("测试帐套" is the fixture's set).
    run("DELETE FROM S_AccountInfo");
    ASSERT_TRUE(LoadAccountParams(*m_conn, m_accSetId));
    EXPECT_EQ(count("SELECT Status FROM S_AccountInfo WHERE AccountId = :id", {{"id", m_accSetId}}), 1);
    EXPECT_EQ(workingState().accStatus, 1);
    EXPECT_EQ(workingState().accSetName, "测试帐套");

    DataSet params;
    bool isPos = true;
    // isPos starts true so the call must really set it: no set is the POS set yet, so it comes
    // back false.
    ASSERT_TRUE(OpenAccountParams(*m_conn, m_accSetId, params, &isPos));
    EXPECT_FALSE(isPos);
    ASSERT_TRUE(params.Edit());
    params.setFieldValues("CorpName", "甲公司");
    params.setFieldValues("NegStock", 1);
    ASSERT_TRUE(params.Post());
    // Saving with the POS box ticked sets isPos and negStock in working state and stores the
    // edited CorpName.
    ASSERT_TRUE(SaveAccountParams(*m_conn, m_accSetId, params, true));
    EXPECT_TRUE(workingState().isPos);
    EXPECT_TRUE(workingState().negStock);
    EXPECT_EQ(m_conn->scalar("SELECT CorpName FROM S_AccountInfo").toString(), "甲公司");

    // Another set is the POS set now: ticking is refused, saving with the box ticked too.
    ASSERT_TRUE(CreateAccountSet(*m_conn, "二号", "t2").ok);
    const int t2 = AccountRegistry(*m_conn).findByDbName("t2")->accSetId;
    ASSERT_TRUE(OpenChosenAccountSet(*m_conn, t2));
    messages.shown.clear();
    // Now that t1 is the POS set, t2 may not become one. Exactly one Error-kind message is shown.
    EXPECT_FALSE(MayBecomePosSet(*m_conn, t2));
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown.first().kind, MsgKind::Error);
    EXPECT_TRUE(messages.lastText().startsWith("发现已有一个帐套被设置为POS帐套！"));
    DataSet other;
    ASSERT_TRUE(OpenAccountParams(*m_conn, t2, other, &isPos));
    ASSERT_TRUE(other.Edit());
    other.setFieldValues("CorpName", "乙公司");
    ASSERT_TRUE(other.Post());
    // Saving t2 with the box ticked is refused as a whole: its CorpName is not stored and the
    // registry does not mark t2 as POS.
    EXPECT_FALSE(SaveAccountParams(*m_conn, t2, other, true));
    // COALESCE lets a null CorpName and an empty one both compare as "".
    EXPECT_EQ(m_conn->scalar("SELECT COALESCE(CorpName, '') FROM S_AccountInfo").toString(), "");
    EXPECT_FALSE(AccountRegistry(*m_conn).findById(t2)->isPos);
    EXPECT_TRUE(MayBecomePosSet(*m_conn, m_accSetId)) << "the POS set itself may keep the flag";
}

// Runs every test of this fixture once per configured backend.
JXC_INSTANTIATE_BACKENDS(MaintenanceTest);

} // namespace
