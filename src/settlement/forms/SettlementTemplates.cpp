/*
 * Builds the default print layouts of the two settlement modules. settlementTemplateModules names
 * "frmPay" and "frmCharge". settlementTemplateSpec fills one BillTemplateSpec with the title, head
 * fields, line columns and amount field. Only "frmPay" gets the payment wording; any other module
 * code gets the receipt wording.
 */
#include "SettlementTemplates.h"

namespace jxc {

using printing::TemplateColumn;

QStringList settlementTemplateModules() {
    return {QStringLiteral("frmPay"), QStringLiteral("frmCharge")};
}

printing::BillTemplateSpec settlementTemplateSpec(const QString& moduleCode) {
    // The wording character, "付" or "收", prefixes the title and several captions, so one spec
    // serves both bills.
    const bool payment = moduleCode == QLatin1String("frmPay");
    const QString word = payment ? QStringLiteral("付") : QStringLiteral("收");
    // One date format and one money format are shared by every column that needs them.
    const QString date = QStringLiteral("yyyy-mm-dd");
    const QString money = QStringLiteral("#,##0.00");
    printing::BillTemplateSpec spec;
    spec.title = word + QStringLiteral("款单");
    spec.headFields = {
        {QStringLiteral("BillNo"), QStringLiteral("单据编号")},
        {QStringLiteral("BillDate"), QStringLiteral("开单日期"), 25, date},
        payment ? TemplateColumn(QStringLiteral("SupplierName"), QStringLiteral("供应商"))
                : TemplateColumn(QStringLiteral("ClientName"), QStringLiteral("客户")),
        {payment ? QStringLiteral("PayStyle") : QStringLiteral("ChargeStyle"), word + QStringLiteral("款类型")},
        {QStringLiteral("PayTypeName"), word + QStringLiteral("款方式")},
        {QStringLiteral("BankName"), word + QStringLiteral("款帐户")},
        {QStringLiteral("CheckNo"), QStringLiteral("票号")},
        {QStringLiteral("Memo"), QStringLiteral("备注")},
    };
    spec.lines = {
        {QStringLiteral("RBillNo"), payment ? QStringLiteral("进货单号") : QStringLiteral("销售单号"), 30},
        {QStringLiteral("BillDate"), QStringLiteral("开单日期"), 22, date},
        {QStringLiteral("TotalAmount"), QStringLiteral("总金额"), 22, money},
        {QStringLiteral("ReturnAmount"), QStringLiteral("已退金额"), 22, money},
        {QStringLiteral("Amount"), QStringLiteral("本次") + word + QStringLiteral("款"), 24, money, true},
        {QStringLiteral("Memo"), QStringLiteral("备注"), 40},
    };
    // The head's Amount is the figure the spec takes as the bill's amount.
    spec.amountField = QStringLiteral("Amount");
    return spec;
}

} // namespace jxc
