/*
 * Starts the application: installs Chinese translation, the help key, the message handler and the
 * wait form, initialises account-set support and registers the forms. It then runs the start-up
 * sequence on the main connection and shows the main window maximized. A failed support
 * initialisation exits with code 1, and a start-up that does not complete exits with 0 without
 * showing the window.
 */
#include "admin/MajorUpgrade.h"
#include "admin/OperatorAdmin.h"
#include "admin/SystemDataExport.h"
#include "app/forms/uCreateAccount.h"
#include "app/forms/DialogStartupUi.h"
#include "app/mainwindow/TfrmHelp.h"
#include "app/mainwindow/uMain.h"
#include "app/registry/AllForms.h"
#include "cli/DemoBills.h"
#include "db/AccountSupport.h"
#include "db/Connection.h"
#include "db/ConnectionConfig.h"
#include "db/ReferenceData.h"
#include "db/WorkingState.h"
#include "db/Messages.h"
#include "db/Startup.h"
#include "db/forms/WidgetMessageHandler.h"
#include "db/forms/frmShowMessage.h"
#include "framework/forms/QtChinese.h"
#include "masterdata/forms/MasterDataPickers.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("jxc"));
    QApplication::setOrganizationName(QStringLiteral("jxc"));
    jxc::installQtChinese();
    jxc::installHelpKey();
    jxc::installWidgetMessageHandler();
    jxc::installWaitForm();
    if (!jxc::initAccountSupport()) {
        jxc::ShowMsg(QStringLiteral("初始化帐套支持失败！"), jxc::MsgKind::Error);
        return 1;
    }
    jxc::cli::registerDemoBills();
    jxc::registerAllForms();

    // The main window exists before the start-up sequence and is shown only when it succeeds.
    jxc::Connection connMain;
    jxc::DialogStartupUi ui;
    jxc::TfrmMain main(connMain, &ui);
    // Keeps the main window's status line in step with working-state changes made during and after
    // start-up.
    ui.setWorkingStateChanged([&main] { main.applyStatusLine(); });
    // Upgrades compare each set with the reference data and copy an older major version into a new set
    // named in the creation dialog.
    jxc::StartupOptions startup;
    startup.compareWithReference = true;
    startup.majorUpgrade = jxc::MakeMajorUpgrade(
        [](jxc::Connection& conn) -> std::optional<jxc::NewSetNames> {
            jxc::TfrmCreateAccount dialog;
            dialog.AssignConnection(&conn);
            dialog.setNamesOnly(true);
            dialog.exec();
            if (!dialog.created().ok) return std::nullopt;
            return jxc::NewSetNames{dialog.created().accSetName, dialog.created().dbName};
        },
        QString(), [&ui](int percent, const QString& text) { ui.upgradeProgress(percent, text); });
    // The export runs only if RequireOperatorManager passes for the current operator code; the
    // folder is derived from the connection settings and the config file's location.
    main.setExportSystemData([&connMain] {
        if (jxc::RequireOperatorManager(connMain, jxc::workingState().operatorCode))
            jxc::ExportSystemData(connMain,
                                  jxc::ReferenceData::folderFor(connMain.settings(), jxc::LocateConnectionConfig()));
    });
    if (!jxc::RunStartup(connMain, ui, startup)) return 0;

    main.applyStatusLine();
    jxc::installMasterDataPickers(connMain, &main);
    // ui is parented to the main window only while the event loop runs and is detached before
    // returning: both are stack objects, and main is destroyed first, so it must not delete ui as
    // a child.
    ui.setParent(&main);
    main.showMaximized();
    const int result = app.exec();
    ui.setParent(nullptr);
    return result;
}
