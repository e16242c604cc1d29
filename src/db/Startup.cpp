/*
 * Drives the connection from launch to a logged-in operator, and handles switching the set or the
 * operator later. Every dialog goes through StartupUi, so the order of steps is fixed here:
 * server, registry, stale staging sets, demo set, choice and login, version check. Switches wrap
 * their steps in a WorkingStateGuard, which puts the previous state back unless keep() is called.
 * OpenChosenAccountSet is the step a set chooser runs on OK.
 */
#include "Startup.h"

#include "AccountParams.h"
#include "AccountSchema.h"
#include "BasicQueries.h"
#include "Connection.h"
#include "DemoAccountSet.h"
#include "Messages.h"
#include "ReferenceData.h"
#include "ServerOps.h"
#include "StagingSets.h"

namespace jxc {

namespace {

ConnectionSettings readSettings(const StartupOptions& options) {
    // A caller-supplied reader takes precedence over ReadConnectionConfig, which lets tests
    // provide their own settings.
    const ConnectionConfig config = options.readConfig ? options.readConfig() : ReadConnectionConfig();
    return config.toSettings();
}

bool connectToServer(Connection& conn, StartupUi& ui, const StartupOptions& options) {
    if (OpenServerConnection(conn, readSettings(options), QStringLiteral("msdb"))) return true;
    if (!ui.askServerConnection()) return false;
    // Settings are read again on the retry, so the connection saved in the dialog is the one
    // tried.
    return OpenServerConnection(conn, readSettings(options), QStringLiteral("msdb"));
}

bool chooseAndLogin(Connection& conn, StartupUi& ui) {
    // The three steps short-circuit in order, and after the choice the working state's set is
    // selected again as the current database.
    return ui.chooseAccountSet(conn) && UseDatabase(conn, workingState().dbName) && ui.loginOperator(conn);
}

} // namespace

bool RunStartup(Connection& conn, StartupUi& ui, const StartupOptions& options) {
    if (!connectToServer(conn, ui, options)) return false;
    // The registry is created only when it is missing, and a failure shows the backend's reason
    // before start-up ends.
    if (!AccountRegistry(conn).exists() && !createRegistry(conn)) {
        ShowMsgCaption(QStringLiteral("执行SQL脚本文件错！原因：") + conn.lastError().description, QString(),
                       MsgKind::Error);
        return false;
    }
    // What restores and upgrades killed half way left behind goes before anyone chooses a set.
    ClearStaleStagingSets(conn);
    EnsureDemoAccountSet(conn);
    // Choice and login come before the version check, so the check runs on the chosen set.
    if (!ui.chooseAccountSet(conn) || !ui.loginOperator(conn)) return false;
    const int version = CheckAccountVersion(
        conn, [&](int percent, const QString& text) { ui.upgradeProgress(percent, text); }, AccountSchema(),
        options.majorUpgrade,
        options.compareWithReference ? ReferenceData::folderFor(conn.settings(), LocateConnectionConfig()) : QString());
    if (version == kVersionCheckFailed) return false;
    // An upgrade can move the working state to a new set, so the user chooses and logs in again.
    if (version == kVersionUpgraded && !chooseAndLogin(conn, ui)) return false;
    WorkingState& ws = workingState();
    ws.workDate = GetServerDateTime(conn);
    // When the server's date cannot be read, the local clock becomes the business date.
    if (!ws.workDate.isValid()) ws.workDate = QDateTime::currentDateTime();
    // statusLineFor enables the business menus for any nonzero accStatus.
    ws.accStatus = 1;
    ui.workingStateChanged();
    return true;
}

bool SwitchAccountSet(Connection& conn, StartupUi& ui) {
    {
        // The inner block ensures the guard's destructor restores the previous state before
        // UseDatabase reads workingState().dbName.
        WorkingStateGuard guard;
        if (chooseAndLogin(conn, ui)) {
            guard.keep();
            ui.workingStateChanged();
            return true;
        }
    }
    // The guard has put the previous set, operator and parameters back.
    UseDatabase(conn, workingState().dbName);
    return false;
}

bool SwitchOperator(Connection& conn, StartupUi& ui) {
    {
        WorkingStateGuard guard;
        if (ui.loginOperator(conn)) {
            guard.keep();
            ui.workingStateChanged();
            return true;
        }
    }
    // This is called even on cancel, because the guard has just restored the previous operator.
    ui.workingStateChanged();
    return false;
}

bool OpenChosenAccountSet(Connection& conn, const AccountSetRow& set) {
    // Only a set whose status equals this edition's code can be opened.
    if (set.status != kEditionCode) {
        ShowMsg(QStringLiteral("软件版本与帐套不符！不能使用该帐套。"));
        return false;
    }
    if (!UseDatabase(conn, set.dbName)) {
        ShowMsg(QStringLiteral("打开帐套失败！原因：") + conn.lastError().description);
        return false;
    }
    // The database switch has already happened even if loading the parameters then fails.
    return LoadAccountParams(conn, set.accSetId);
}

bool OpenChosenAccountSet(Connection& conn, int accSetId) {
    const auto set = AccountRegistry(conn).findById(accSetId);
    if (!set) {
        ShowMsg(QStringLiteral("初始化帐套参数错误！原因：未找到指定帐套。"));
        return false;
    }
    return OpenChosenAccountSet(conn, *set);
}

StatusLine statusLineFor(const WorkingState& state) {
    StatusLine s;
    s.accountSet = QStringLiteral("当前帐套：") + state.accSetName;
    s.operatorName = QStringLiteral("当前操作员：") + state.operatorName;
    s.businessMenusEnabled = state.accStatus != 0;
    s.setStatus =
        s.businessMenusEnabled ? QStringLiteral("帐套状态：已启用") : QStringLiteral("帐套状态：未启用");
    return s;
}

} // namespace jxc
