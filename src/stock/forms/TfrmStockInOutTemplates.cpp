/*
 * Builds the fixed print layout of the other stock in/out bill. It has seven head fields of width
 * 25 and six line columns. Only Quantity has a number format and the sum flag.
 */
#include "TfrmStockInOutTemplates.h"

namespace jxc {

using printing::TemplateColumn;

printing::BillTemplateSpec stockInOutTemplateSpec() {
    printing::BillTemplateSpec spec;
    spec.title = QStringLiteral("其它出入库单");
    // Every head field gets width 25; only the bill date passes a format.
    auto head = [](const char* field, const char* title, const QString& format = {}) {
        return TemplateColumn(QLatin1String(field), QString::fromUtf8(title), 25, format);
    };
    spec.headFields = {
        head("BillNo", "单据编号"),  head("BillDate", "开单日期", QStringLiteral("yyyy-mm-dd")),
        head("SIOName", "业务类型"), head("StoreName", "仓库名称"),
        head("RSUnit", "收发单位"),  head("EmployName", "经手人"),
        head("Memo", "备注")};
    // The line widths 28, 56, 14, 30, 22 and 40 add up to 190.
    spec.lines = {
        {QStringLiteral("Code"), QStringLiteral("货品编码"), 28},
        {QStringLiteral("Name"), QStringLiteral("货品名称"), 56},
        {QStringLiteral("Unit1"), QStringLiteral("单位"), 14},
        {QStringLiteral("Model"), QStringLiteral("规格型号"), 30},
        {QStringLiteral("Quantity"), QStringLiteral("数量"), 22, QStringLiteral("#,##0.##"), true},
        {QStringLiteral("Memo"), QStringLiteral("备注"), 40},
    };
    spec.amountInWords = false; // quantities only
    return spec;
}

} // namespace jxc
