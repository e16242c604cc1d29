/*
 * Builds the print template columns that the trade bills share: a fixed list of goods-line columns
 * and a helper that makes one head field at the fixed width of 25.
 */
#include "TradeTemplates.h"

namespace jxc {

using printing::TemplateColumn;

// Gives eight line columns in print order. Quantity and Amount carry the extra true flag, as
// Amount does in the cash bills' lines.
QList<TemplateColumn> tradeTemplateLines() {
    return {
        {QStringLiteral("Code"), QStringLiteral("货品编码"), 24},
        {QStringLiteral("Name"), QStringLiteral("货品名称"), 44},
        {QStringLiteral("Unit1"), QStringLiteral("单位"), 12},
        {QStringLiteral("Quantity"), QStringLiteral("数量"), 18, QStringLiteral("#,##0.##"), true},
        {QStringLiteral("Price"), QStringLiteral("单价"), 20, QStringLiteral("#,##0.00")},
        {QStringLiteral("TaxRate"), QStringLiteral("税率(%)"), 14, QStringLiteral("0.##")},
        {QStringLiteral("Discount"), QStringLiteral("折扣(%)"), 14, QStringLiteral("0.##")},
        {QStringLiteral("Amount"), QStringLiteral("金额"), 24, QStringLiteral("#,##0.00"), true},
    };
}

TemplateColumn templateHeadField(const char* field, const char* title, const QString& format) {
    return {QLatin1String(field), QString::fromUtf8(title), 25, format};
}

} // namespace jxc
