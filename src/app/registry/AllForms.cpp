/*
 * Fills the form registry by calling each module's own registration function in turn, then adds
 * two classes directly: TfrmDelBillData under its class name through the registry's class
 * template, and TSysView as a standalone entry.
 */
#include "AllForms.h"

#include "admin/forms/AdminForms.h"
#include "app/forms/AccountForms.h"
#include "bills/lists/BillListForms.h"
#include "cash/forms/TfrmBankInOut.h"
#include "framework/forms/BillStruct.h"
#include "framework/forms/FormRegistry.h"
#include "masterdata/forms/MasterDataForms.h"
#include "masterdata/forms/TypeTreeForms.h"
#include "pos/forms/PosMasterForms.h"
#include "pos/forms/TfrmVIPSaving.h"
#include "pos/forms/TfrmPosCloseOff.h"
#include "purchase/forms/PurchaseForms.h"
#include "reports/forms/LabelForms.h"
#include "reports/forms/ReportBase.h"
#include "reports/forms/TfrmDelBillData.h"
#include "sales/forms/SalesForms.h"
#include "settlement/forms/SettlementForms.h"
#include "stock/forms/ProductionForms.h"
#include "stock/forms/StockCountForms.h"
#include "stock/forms/TfrmStockInOut.h"

namespace jxc {

void registerAllForms() {
    registerAccountForms();
    registerTypeTreeForms();
    registerMasterDataListForms();
    registerBillLists();
    registerPurchaseForms();
    registerSalesForms();
    registerReportForms();
    registerAdminForms();
    registerStockInOutForms(); // other stock in/out, client purchases
    registerCashForms();
    registerSettlementForms();
    registerStockCountForms();
    registerProductionForms();
    registerFormClass<TfrmDelBillData>(QStringLiteral("TfrmDelBillData"));
    registerVIPSavingForms();
    registerPosMasterForms();
    registerLabelForms(); // scale export, barcode labels
    registerPosBillForms(); // POS bills and the daily close-off
    // TSysView goes in through addStandalone with an explicit factory rather than
    // registerFormClass; the lambda builds a TSysView on whatever connection and parent widget it
    // is handed.
    FormRegistry::instance().addStandalone(
        QStringLiteral("TSysView"), [](Connection& conn, QWidget* parent) { return new TSysView(conn, parent); });
}

} // namespace jxc
