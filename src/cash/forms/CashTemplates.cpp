/*
 * Builds the default print templates of the three cash and bank bill modules. cashTemplateSpec
 * starts every spec with the bill number and date, adds the module's own head fields and lines,
 * and then appends cheque number, employee and memo. The three templates therefore share their
 * first and last head fields and differ only in between.
 */
#include "CashTemplates.h"

namespace jxc {

using printing::TemplateColumn;

namespace {

// Head fields are 25 wide here, the same width templateHeadField gives the trade bills.
TemplateColumn headField(const char* field, const char* title, const QString& format = {}) {
    return {QLatin1String(field), QString::fromUtf8(title), 25, format};
}

} // namespace

QStringList cashTemplateModules() {
    return {QStringLiteral("frmExpense"), QStringLiteral("frmIncome"), QStringLiteral("frmBankInOut")};
}

printing::BillTemplateSpec cashTemplateSpec(const QString& moduleCode) {
    printing::BillTemplateSpec spec;
    spec.headFields = {headField("BillNo", "单据编号"),
                       headField("BillDate", "开单日期", QStringLiteral("yyyy-mm-dd"))};
    if (moduleCode == QLatin1String("frmBankInOut")) {
        spec.title = QStringLiteral("银行存取款单");
        spec.headFields << headField("OutBankName", "支出帐户") << headField("InBankName", "收入帐户")
                        << headField("Amount", "金额", QStringLiteral("#,##0.00"));
        spec.amountInWords = false; // no lines to total
    } else {
        // Any module code other than "frmBankInOut" and "frmIncome" falls here with income false,
        // so it gets the expense template ("费用单", "付款方式", "付款帐户").
        const bool income = moduleCode == QLatin1String("frmIncome");
        spec.title = income ? QStringLiteral("其它收入单") : QStringLiteral("费用单");
        spec.headFields << headField("PayTypeName", income ? "收款方式" : "付款方式")
                        << headField("BankName", income ? "收款帐户" : "付款帐户");
        spec.lines = {
            {QStringLiteral("IETypeCode"), QStringLiteral("类别编码"), 30},
            {QStringLiteral("IETypeName"), QStringLiteral("收支类别"), 60},
            {QStringLiteral("Amount"), QStringLiteral("金额"), 30, QStringLiteral("#,##0.00"), true},
            {QStringLiteral("Memo"), QStringLiteral("备注"), 60},
        };
        // Names the line column Amount as the amount field. The transfer branch sets none and
        // turns amountInWords off instead.
        spec.amountField = QStringLiteral("Amount");
    }
    spec.headFields << headField("CheckNo", "票号") << headField("EmployName", "经手人")
                    << headField("Memo", "备注");
    return spec;
}

} // namespace jxc
