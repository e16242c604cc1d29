#pragma once

#include "AccountRegistry.h"
#include "AccountVersion.h"
#include "ConnectionConfig.h"
#include "OperatorLogin.h"
#include "WorkingState.h"

#include <functional>

namespace jxc {

class Connection;

// What the start-up sequence and the switches ask of the user interface: the application implements
// it with the dialogs, tests with a script.
class StartupUi {
public:
    virtual ~StartupUi() = default;
    // The server-connection dialog: true when the user saved a connection that works (Connection.ini
    // written), false when cancelled.
    virtual bool askServerConnection() = 0;
    // The set chooser on the connection: true when a set was opened (OpenChosenAccountSet succeeded).
    virtual bool chooseAccountSet(Connection& conn) = 0;
    // The login on the chosen set: true when an operator logged in (LoginAs succeeded).
    virtual bool loginOperator(Connection& conn) = 0;
    // The progress form of the version upgrade.
    virtual void upgradeProgress(int percent, const QString& text) {}
    // The working state changed (after start-up and a switch): the status line and menus follow.
    virtual void workingStateChanged() {}
};

struct StartupOptions {
    // Reads the connection configuration; the default reads the located Connection.ini (absent: the
    // embedded default in the user's data directory) with the system's credential store.
    std::function<ConnectionConfig()> readConfig;
    // The upgrade into a new set when the integer part of the version grew.
    MajorUpgradeFn majorUpgrade;
    // The version check compares each set with the reference data beside the server's data or
    // configuration (ReferenceData); without it, with the program's own version.
    bool compareWithReference = false;
};

// The road from launch to a logged-in operator: configuration, server connection (the dialog when it
// fails, then one more try), the registry created when missing, the demo set on a server without a
// usable set, choice, login, version check (after an upgrade: choice and login again), the business date
// from the server, AccStatus 1. False ends the program without a message of its own.
bool RunStartup(Connection& conn, StartupUi& ui, const StartupOptions& options = {});

// "切换帐套": choice, then login on the new set; cancelled at either step, the previous set, operator
// and parameters stay in force and the previous set is selected again. True when switched.
bool SwitchAccountSet(Connection& conn, StartupUi& ui);
// "更换操作员": the login again; cancelled, the previous operator stays. True when changed.
bool SwitchOperator(Connection& conn, StartupUi& ui);

// The chooser's OK on a row: a set of another edition is refused ("软件版本与帐套不符！不能使用该帐套。"),
// else its database becomes current and its parameters are loaded into the working state.
bool OpenChosenAccountSet(Connection& conn, const AccountSetRow& set);
bool OpenChosenAccountSet(Connection& conn, int accSetId);

// The status line's texts for a working state.
struct StatusLine {
    QString accountSet;                // panel 1: "当前帐套：" + AccSetName
    QString operatorName;              // panel 2: "当前操作员：" + OperatorName
    QString setStatus;                 // panel 0: "帐套状态：已启用" or "帐套状态：未启用"
    bool businessMenusEnabled = false; // purchase, sales and stock menus
};
StatusLine statusLineFor(const WorkingState& state);

} // namespace jxc
