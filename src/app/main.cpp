#include "admin/MajorUpgrade.h"
#include "admin/OperatorAdmin.h"
#include "admin/SystemDataExport.h"
#include "admin/forms/AdminForms.h"
#include "app/forms/AccountForms.h"
#include "app/forms/uCreateAccount.h"
#include "app/forms/DialogStartupUi.h"
#include "app/mainwindow/uMain.h"
#include "bills/lists/BillListForms.h"
#include "cash/forms/TfrmBankInOut.h"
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
#include "framework/forms/BillStruct.h"
#include "framework/forms/FormRegistry.h"
#include "masterdata/forms/MasterDataForms.h"
#include "masterdata/forms/MasterDataPickers.h"
#include "masterdata/forms/TypeTreeForms.h"
#include "purchase/forms/PurchaseForms.h"
#include "reports/forms/ReportBase.h"
#include "stock/forms/ProductionForms.h"
#include "stock/forms/TfrmStockInOut.h"
#include "sales/forms/SalesForms.h"
#include "settlement/forms/SettlementForms.h"
#include "stock/forms/StockCountForms.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("jxc"));
    QApplication::setOrganizationName(QStringLiteral("jxc"));
    // Qt's own buttons and dialogs (是/否, file dialogs, print preview) in Chinese as the rest of the
    // program.
    QTranslator qtTranslator;
    if (qtTranslator.load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"),
                          QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTranslator);
    jxc::installWidgetMessageHandler();
    jxc::installWaitForm();
    if (!jxc::initAccountSupport()) {
        jxc::ShowMsg(QStringLiteral("初始化帐套支持失败！"), jxc::MsgKind::Error);
        return 1;
    }
    jxc::cli::registerDemoBills();
    jxc::registerAccountForms();
    jxc::registerTypeTreeForms();
    jxc::registerMasterDataListForms();
    jxc::registerBillLists();
    jxc::registerPurchaseForms();
    jxc::registerSalesForms();
    jxc::registerReportForms();
    jxc::registerAdminForms();
    jxc::registerStockInOutForms(); // other stock in/out, client purchases
    jxc::registerCashForms();
    jxc::registerSettlementForms();
    jxc::registerStockCountForms();
    jxc::registerProductionForms();
    jxc::FormRegistry::instance().addStandalone(
        QStringLiteral("TSysView"),
        [](jxc::Connection& conn, QWidget* parent) { return new jxc::TSysView(conn, parent); });

    // The main window exists before the start-up sequence and is shown only when it succeeds.
    jxc::Connection connMain;
    jxc::DialogStartupUi ui;
    jxc::TfrmMain main(connMain, &ui);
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
    main.setExportSystemData([&connMain] {
        if (jxc::RequireOperatorManager(connMain, jxc::workingState().operatorCode))
            jxc::ExportSystemData(connMain,
                                  jxc::ReferenceData::folderFor(connMain.settings(), jxc::LocateConnectionConfig()));
    });
    if (!jxc::RunStartup(connMain, ui, startup)) return 0;

    main.applyStatusLine();
    jxc::installMasterDataPickers(connMain, &main);
    ui.setParent(&main);
    main.resize(1000, 680); // the size without a window manager to maximise it
    main.showMaximized();
    const int result = app.exec();
    ui.setParent(nullptr);
    return result;
}
