/*
 * Builds the default print layout of the stock move and the check bill from one shared skeleton.
 * Both bills first get the head fields and line columns they share. Then the module adds its own
 * title, head fields and quantity columns. Both bills then get the cost columns and the memo last.
 * Two small helpers give each head field and line column its shape.
 */
#include "StockCountTemplates.h"

namespace jxc {

using printing::TemplateColumn;

namespace {

// Every head field has width 25 and carries a format only when one is given, such as the bill
// date's.
TemplateColumn headField(const char* field, const char* title, const QString& format = {}) {
    return {QLatin1String(field), QString::fromUtf8(title), 25, format};
}

// A null format becomes an empty QString. The sum flag is passed through and is set only for the
// Quantity and Amount columns.
TemplateColumn lineField(const char* field, const char* title, int width, const char* format = nullptr,
                         bool sum = false) {
    return {QLatin1String(field), QString::fromUtf8(title), width,
            format ? QLatin1String(format) : QString(), sum};
}

} // namespace

QStringList stockCountTemplateModules() {
    return {QStringLiteral("frmMove"), QStringLiteral("frmCheck")};
}

printing::BillTemplateSpec stockCountTemplateSpec(const QString& moduleCode) {
    printing::BillTemplateSpec spec;
    spec.amountField = QStringLiteral("Amount");
    spec.headFields = {headField("BillNo", "单据编号"), headField("BillDate", "开单日期", "yyyy-mm-dd")};
    spec.lines = {lineField("Code", "货品编码", 24), lineField("Name", "货品名称", 44), lineField("Unit1", "单位", 12)};
    // Any module code other than frmMove gets the check bill's layout, whether it is frmCheck or
    // an unknown module.
    if (moduleCode == QLatin1String("frmMove")) {
        spec.title = QStringLiteral("仓库调拨单");
        spec.headFields << headField("OutStoreName", "调出仓库") << headField("InStoreName", "调入仓库");
        spec.lines << lineField("Quantity", "数量", 20, "#,##0.##", true);
    } else {
        spec.title = QStringLiteral("库存盘点单");
        spec.headFields << headField("StoreName", "盘点仓库");
        spec.lines << lineField("AccountQty", "库存数量", 18, "#,##0.##") << lineField("RealQty", "盘点数量", 18, "#,##0.##")
                   << lineField("Quantity", "盈亏数量", 18, "#,##0.##", true);
    }
    // These are appended after the branch so the cost columns always end the list. For example, a
    // move bill's columns run Code, Name, Unit1, Quantity, CPrice, Amount.
    spec.lines << lineField("CPrice", "成本价", 20, "#,##0.00") << lineField("Amount", "金额", 24, "#,##0.00", true);
    spec.headFields << headField("Memo", "备注");
    return spec;
}

} // namespace jxc
