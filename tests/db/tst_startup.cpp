#include "AccountSetTest.h"
#include "ScriptedMessages.h"
#include "TestBackends.h"
#include "db/AccountParams.h"
#include "db/AccountSupport.h"
#include "db/Backend.h"
#include "db/CreateAccountSet.h"
#include "db/DatabaseNames.h"
#include "db/DemoAccountSet.h"
#include "db/ServerOps.h"
#include "db/StagingSets.h"
#include "db/Startup.h"

#include <QFile>

using namespace jxc;
using namespace jxc::test;

namespace {

// The dialogs of start-up as a script: the chooser takes the first listed set (or the one named), the
// login the first operator with an empty password; either may be told to cancel.
class ScriptedStartupUi : public StartupUi {
public:
    // The hook runs before the answer is returned, so a test can change what readConfig gives on
    // the next attempt.
    bool askServerConnection() override {
        ++serverDialogs;
        if (onServerDialog) onServerDialog();
        return serverDialogAnswer;
    }
    // The registry is read from msdb, so the connection switches there first. The first listed set
    // is opened, or the one whose dbName equals chooseDb. Cancelling, an empty list or no matching
    // row returns false.
    bool chooseAccountSet(Connection& conn) override {
        ++choices;
        if (cancelChoice || !UseDatabase(conn, "msdb")) return false;
        const auto rows = AccountRegistry(conn).list(false);
        if (!rows || rows->isEmpty()) return false;
        for (const AccountSetRow& r : *rows)
            if (chooseDb.isEmpty() || r.dbName == chooseDb) return OpenChosenAccountSet(conn, r);
        return false;
    }
    // The count rises even when cancelled, so a test can tell that the login was reached;
    // otherwise the first listed operator logs in with an empty password.
    bool loginOperator(Connection& conn) override {
        ++logins;
        if (cancelLogin) return false;
        const auto ops = ListOperators(conn);
        return ops && !ops->isEmpty() && LoginAs(conn, ops->first().code, ops->first().name, QString());
    }
    void workingStateChanged() override { ++stateChanges; }

    std::function<void()> onServerDialog;
    bool serverDialogAnswer = false;
    bool cancelChoice = false;
    bool cancelLogin = false;
    QString chooseDb;
    int serverDialogs = 0, choices = 0, logins = 0, stateChanges = 0;
};

class StartupTest : public BackendTest {
protected:
    // The base SetUp runs first, then the shared state is cleared before account support is
    // initialised.
    void SetUp() override {
        BackendTest::SetUp();
        workingState() = WorkingState();
        initAccountSupport();
    }
    void TearDown() override {
        workingState() = WorkingState();
        BackendTest::TearDown();
    }
};

TEST_P(StartupTest, FirstStartMakesRegistryAndDemoSetAndLogsIn) {
    ScriptedMessages messages;
    ScriptedStartupUi ui;
    // The configuration first names an unusable data directory (a plain file); the server dialog
    // "saves" the working one, and the second attempt succeeds.
    const QString notADirectory = m_dir.filePath("plain-file");
    QFile f(notADirectory);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    ConnectionConfig config = ConnectionConfig::fromSettings(m_settings);
    ConnectionConfig broken;
    broken.driver = Driver::SQLite;
    broken.dataDir = notADirectory + "/data";
    bool saved = false;
    ui.serverDialogAnswer = true;
    ui.onServerDialog = [&] { saved = true; };
    StartupOptions options;
    // Until the dialog sets saved, readConfig returns the broken settings; the first attempt
    // fails, the dialog is shown once, and the retry uses the working settings.
    options.readConfig = [&] { return saved ? config : broken; };

    Connection conn;
    ASSERT_TRUE(RunStartup(conn, ui, options)) << conn.lastError().description.toStdString();
    EXPECT_EQ(ui.serverDialogs, 1);
    const WorkingState& ws = workingState();
    EXPECT_EQ(ws.dbName, kDemoDbName);
    EXPECT_EQ(ws.accSetName, kDemoAccSetName);
    // On a first start the demo set is opened with operator 01 logged in.
    EXPECT_EQ(ws.operatorCode, "01");
    EXPECT_EQ(ws.operatorName, "系统管理员");
    EXPECT_EQ(ws.accStatus, 1);
    EXPECT_TRUE(ws.workDate.isValid());
    EXPECT_EQ(conn.currentDatabase(), kDemoDbName);
    EXPECT_GT(conn.scalar("SELECT count(*) FROM B_Goods").toInt(), 40) << "the demo master data is there";
    EXPECT_EQ(conn.scalar("SELECT count(*) FROM S_AccountInfo WHERE AccountId = :id", {{"id", ws.accSetId}})
                  .toInt(),
              1);
    EXPECT_TRUE(messages.asked.isEmpty()) << messages.asked.first().toStdString();
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.lastText().toStdString();
    EXPECT_EQ(statusLineFor(ws).setStatus, "帐套状态：已启用");
    EXPECT_EQ(statusLineFor(ws).accountSet, "当前帐套：演示帐套(标准版)");

    // The second start finds a usable set: no second demo set.
    conn.close();
    // EnsureDemoAccountSet returns false once a usable set exists, and the registry still has one
    // row.
    EXPECT_FALSE(EnsureDemoAccountSet(*m_conn));
    EXPECT_EQ(m_conn->scalar("SELECT count(*) FROM msdb.AccountSet").toInt(), 1);
}

TEST_P(StartupTest, StartEndsWhenTheServerDialogIsCancelledOrTheChooserLeft) {
    ScriptedMessages messages;
    ScriptedStartupUi ui;
    StartupOptions options;
    ConnectionConfig broken;
    broken.driver = Driver::SQLite;
    // A data directory that cannot be created; serverDialogAnswer stays false, so start-up ends
    // before the chooser.
    broken.dataDir = "/proc/no-such-dir/data";
    options.readConfig = [&] { return broken; };
    Connection conn;
    EXPECT_FALSE(RunStartup(conn, ui, options));
    EXPECT_EQ(ui.serverDialogs, 1);
    EXPECT_EQ(ui.choices, 0);

    options.readConfig = [&] { return ConnectionConfig::fromSettings(m_settings); };
    // The settings now work, but the chooser cancels, so no login happens and no operator is
    // recorded.
    ui.cancelChoice = true;
    EXPECT_FALSE(RunStartup(conn, ui, options));
    EXPECT_EQ(ui.logins, 0);
    EXPECT_TRUE(workingState().operatorCode.isEmpty());
}

// A start clears what restores and upgrades that were killed left behind, not what a running one holds.
TEST_P(StartupTest, AStartClearsStagingSetsNoRunningProcessHolds) {
    ScriptedMessages messages;
    // These names imitate what killed restores and upgrades leave behind.
    for (const QString& name : {QString(kRestoreStagingPrefix + "0000dead"), QString(kUpgradeStagingPrefix + "0000dead")})
        ASSERT_TRUE(CreateDatabase(*m_conn, name)) << m_conn->lastError().description.toStdString();
    // A second connection creates a staging set and keeps holding it, so start-up must leave that
    // one alone.
    auto other = openSecondConnection();
    const QString held = CreateStagingDatabase(*other, kRestoreStagingPrefix);
    ASSERT_FALSE(held.isEmpty());
    ScriptedStartupUi ui;
    ui.cancelChoice = true;
    StartupOptions options;
    options.readConfig = [&] { return ConnectionConfig::fromSettings(m_settings); };
    Connection conn;
    EXPECT_FALSE(RunStartup(conn, ui, options));
    // The chooser was reached, so the clearing happened before it; only the held restore set
    // remains, and it is dropped at the end.
    EXPECT_EQ(ui.choices, 1);
    EXPECT_EQ(m_conn->backend().stagingNames(kRestoreStagingPrefix), QStringList{held});
    EXPECT_EQ(m_conn->backend().stagingNames(kUpgradeStagingPrefix), QStringList());
    EXPECT_TRUE(DropStagingDatabase(*other, held));
}

TEST_P(StartupTest, OnlySetsOfThisEditionOpenAndHiddenSetsAreListedOnRequest) {
    ScriptedMessages messages;
    ASSERT_TRUE(createRegistry(*m_conn));
    ASSERT_TRUE(CreateAccountSet(*m_conn, "一号", "s1").ok);
    ASSERT_TRUE(CreateAccountSet(*m_conn, "二号", "s2").ok);
    AccountRegistry registry(*m_conn);
    const AccountSetRow s1 = *registry.findByDbName("s1");
    // Looking up "S2" finds the set created as "s2". Status 2 makes s2 the wrong edition, and
    // setPreview(false) hides s1 from the ordinary list.
    const AccountSetRow s2 = *registry.findByDbName("S2");
    ASSERT_TRUE(registry.setStatus(s2.accSetId, 2));
    ASSERT_TRUE(registry.setPreview(s1.accSetId, false));

    auto names = [&](bool hidden) {
        QStringList out;
        const auto rows = registry.list(hidden);
        for (const AccountSetRow& r : rows.value_or(QList<AccountSetRow>()))
            out << r.dbName;
        return out;
    };
    EXPECT_EQ(names(false), QStringList({"s2"}));
    EXPECT_EQ(names(true), QStringList({"s1", "s2"}));
    ASSERT_TRUE(registry.setPreview(s1.accSetId, true));
    EXPECT_EQ(names(false), QStringList({"s1", "s2"}));

    messages.shown.clear();
    // Opening a set of another edition is refused with a message, the connection stays on the
    // registry, and no set is recorded.
    EXPECT_FALSE(OpenChosenAccountSet(*m_conn, s2.accSetId));
    EXPECT_EQ(messages.lastText(), "软件版本与帐套不符！不能使用该帐套。");
    EXPECT_TRUE(m_conn->isRegistryCurrent());
    EXPECT_EQ(workingState().accSetId, 0);
    EXPECT_TRUE(OpenChosenAccountSet(*m_conn, s1.accSetId));
    EXPECT_EQ(workingState().dbName, "s1");
}

TEST_P(StartupTest, CancelledSwitchesKeepTheSetOperatorAndParameters) {
    ScriptedMessages messages;
    ASSERT_TRUE(createRegistry(*m_conn));
    ASSERT_TRUE(CreateAccountSet(*m_conn, "一号", "s1").ok);
    ASSERT_TRUE(CreateAccountSet(*m_conn, "二号", "s2").ok);
    const int s2 = AccountRegistry(*m_conn).findByDbName("s2")->accSetId;
    ASSERT_TRUE(OpenChosenAccountSet(*m_conn, s2));
    // s2 gets NegStock and an unused status, plus a second operator with an empty password; the
    // connection then goes back to msdb, where the chooser starts.
    ASSERT_TRUE(m_conn->exec("UPDATE S_AccountInfo SET NegStock = 1, Status = 0"));
    ASSERT_TRUE(m_conn->exec("INSERT INTO B_Operator (OperatorId, Code, Name, Password, SysManager) "
                             "VALUES (2, '02', '张三', '', 0)"));
    ASSERT_TRUE(UseDatabase(*m_conn, "msdb"));

    ScriptedStartupUi ui;
    ui.chooseDb = "s1";
    // The dialogs are called directly to open s1 as operator 01, and a snapshot of that state is
    // kept for comparison.
    ASSERT_TRUE(ui.chooseAccountSet(*m_conn));
    ASSERT_TRUE(ui.loginOperator(*m_conn));
    const WorkingState before = workingState();

    ui.chooseDb = "s2";
    ui.cancelLogin = true;
    // Cancelling the login during a switch keeps the s1 state, including negStock, and returns the
    // connection to s1.
    EXPECT_FALSE(SwitchAccountSet(*m_conn, ui));
    const WorkingState& ws = workingState();
    EXPECT_EQ(ws.dbName, "s1");
    EXPECT_EQ(ws.accSetId, before.accSetId);
    EXPECT_EQ(ws.operatorCode, "01");
    EXPECT_FALSE(ws.negStock);
    EXPECT_EQ(ws.accStatus, before.accStatus);
    EXPECT_EQ(m_conn->currentDatabase(), "s1");

    EXPECT_FALSE(SwitchOperator(*m_conn, ui));
    EXPECT_EQ(workingState().operatorCode, "01");

    ui.cancelLogin = false;
    // When the switch completes, s2's NegStock and its status "未启用" come into the working state.
    EXPECT_TRUE(SwitchAccountSet(*m_conn, ui));
    EXPECT_EQ(workingState().dbName, "s2");
    EXPECT_TRUE(workingState().negStock);
    EXPECT_EQ(statusLineFor(workingState()).setStatus, "帐套状态：未启用");
    EXPECT_EQ(m_conn->currentDatabase(), "s2");

    // A wrong password keeps the operator.
    messages.shown.clear();
    // The refusal text ends with a space, and a wrong password leaves operator 01 logged in.
    EXPECT_FALSE(LoginAs(*m_conn, "02", "张三", "wrong"));
    EXPECT_EQ(messages.lastText(), "输入的密码不正确！ ");
    EXPECT_EQ(workingState().operatorCode, "01");
    EXPECT_TRUE(LoginAs(*m_conn, "02", "张三", ""));
    EXPECT_EQ(workingState().operatorName, "张三");
}

JXC_INSTANTIATE_BACKENDS(StartupTest);

} // namespace
