/*
 * Holds the one table that links each bill list class name to its view, module code and caption,
 * and builds lists from it. billListEntry finds an entry by class name. createBillList turns a
 * name into a new TfrmBillList carrying that entry. registerBillLists adds one factory per table
 * row to FormRegistry, so a list can be created by name. The per-kind classes in the header build
 * the same base through billListEntry, so both ways of creating a list read this one table.
 */
#include "BillListForms.h"

#include "framework/forms/FormRegistry.h"

namespace jxc {

const QList<BillListEntry>& billListEntries() {
    // This function-local static is built on the first call only, and the returned reference stays
    // valid for the rest of the program. In every row the class name is the module code with a
    // leading "T", and the view id is the module code without its list suffix.
    static const QList<BillListEntry> entries = {
        {QStringLiteral("TfrmBOrderBillList"), QStringLiteral("frmBOrder"),
         QStringLiteral("frmBOrderBillList"), QStringLiteral("采购订单")},
        {QStringLiteral("TfrmBuyBillList"), QStringLiteral("frmBuy"), QStringLiteral("frmBuyBillList"),
         QStringLiteral("进货开单")},
        {QStringLiteral("TfrmBReturnBillList"), QStringLiteral("frmBReturn"),
         QStringLiteral("frmBReturnBillList"), QStringLiteral("采购退货单")},
        {QStringLiteral("TfrmSOrderBillList"), QStringLiteral("frmSOrder"),
         QStringLiteral("frmSOrderBillList"), QStringLiteral("销售订单")},
        {QStringLiteral("TfrmSale1BillList"), QStringLiteral("frmSale1"), QStringLiteral("frmSale1BillList"),
         QStringLiteral("销售单")},
        {QStringLiteral("TfrmSale2BillList"), QStringLiteral("frmSale2"), QStringLiteral("frmSale2BillList"),
         QStringLiteral("现款销售单")},
        {QStringLiteral("TfrmSReturnBillList"), QStringLiteral("frmSReturn"),
         QStringLiteral("frmSReturnBillList"), QStringLiteral("销售退货单")},
        {QStringLiteral("TfrmPayBillList"), QStringLiteral("frmPay"), QStringLiteral("frmPayBillList"),
         QStringLiteral("付款单")},
        {QStringLiteral("TfrmChargeBillList"), QStringLiteral("frmCharge"),
         QStringLiteral("frmChargeBillList"), QStringLiteral("收款单")},
        {QStringLiteral("TfrmMoveBillList"), QStringLiteral("frmMove"), QStringLiteral("frmMoveBillList"),
         QStringLiteral("仓库调拨单")},
        {QStringLiteral("TfrmCheckBillList"), QStringLiteral("frmCheck"), QStringLiteral("frmCheckBillList"),
         QStringLiteral("盘点单")},
        {QStringLiteral("TfrmCombineBillList"), QStringLiteral("frmCombine"),
         QStringLiteral("frmCombineBillList"), QStringLiteral("组装/拆卸单")},
        {QStringLiteral("TfrmStockInOutList"), QStringLiteral("frmStockInOut"),
         QStringLiteral("frmStockInOutList"), QStringLiteral("其他出入库单")},
        {QStringLiteral("TfrmExpenseBillList"), QStringLiteral("frmExpense"),
         QStringLiteral("frmExpenseBillList"), QStringLiteral("费用单")},
        {QStringLiteral("TfrmIncomeBillList"), QStringLiteral("frmIncome"),
         QStringLiteral("frmIncomeBillList"), QStringLiteral("其它收入单")},
        {QStringLiteral("TfrmBankInOutList"), QStringLiteral("frmBankInOut"),
         QStringLiteral("frmBankInOutList"), QStringLiteral("银行存取款单")},
        {QStringLiteral("TfrmDrawItemList"), QStringLiteral("frmDrawItem"), QStringLiteral("frmDrawItemList"),
         QStringLiteral("领料单")},
        {QStringLiteral("TfrmMMaterialList"), QStringLiteral("frmMMaterial"),
         QStringLiteral("frmMMaterialList"), QStringLiteral("配料单")},
        {QStringLiteral("TfrmPPlanList"), QStringLiteral("frmPPlan"), QStringLiteral("frmPPlanList"),
         QStringLiteral("生产计划单")},
        {QStringLiteral("TfrmPosBillList"), QStringLiteral("frmPosBill"), QStringLiteral("frmPosBillList"),
         QStringLiteral("POS单列表")},
    };
    return entries;
}

BillListEntry billListEntry(const QString& className) {
    // This is a linear scan over the 20 rows, and the first match wins, so a duplicated class name
    // would hide the later row.
    for (const BillListEntry& e : billListEntries())
        if (e.className == className) return e;
    // For an unknown name this returns a default-constructed entry whose className is empty;
    // createBillList relies on that empty name.
    return {};
}

TfrmBillList* createBillList(const QString& className, QWidget* parent) {
    const BillListEntry entry = billListEntry(className);
    // An empty class name means the lookup failed, so nothing is created and the caller gets
    // nullptr.
    if (entry.className.isEmpty()) return nullptr;
    // The caller takes the returned pointer; SearchBills, for one, wraps it in a unique_ptr.
    return new TfrmBillList(entry, parent);
}

void registerBillLists() {
    for (const BillListEntry& e : billListEntries())
        FormRegistry::instance().add(e.className, [name = e.className](QWidget* parent) -> TfrmCommonBase* {
            return createBillList(name, parent);
        });
}

} // namespace jxc
