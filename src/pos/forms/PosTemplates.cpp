/*
 * Describes the default print layout of the POS bill: the title, the head fields with captions,
 * widths and display formats, and the line columns. It also names the fields that carry the bill's
 * total and its operator. The head and line field names match the columns that TfrmPosBill binds
 * and shows.
 */
#include "PosTemplates.h"

namespace jxc {

using printing::TemplateColumn;

printing::BillTemplateSpec posBillTemplateSpec() {
    // With this money format, 1234.5 prints as "1,234.50".
    const QString money = QStringLiteral("#,##0.00");
    printing::BillTemplateSpec spec;
    spec.title = QStringLiteral("前台POS单");
    spec.headFields = {{QStringLiteral("BillNo"), QStringLiteral("单据编号")},
                       {QStringLiteral("BillDate"), QStringLiteral("销售时间"), 25, QStringLiteral("yyyy-mm-dd hh:nn:ss")},
                       {QStringLiteral("StoreName"), QStringLiteral("仓库")},
                       {QStringLiteral("ExeManName"), QStringLiteral("业务员")},
                       {QStringLiteral("ClassNoName"), QStringLiteral("班次")},
                       {QStringLiteral("PosMachineName"), QStringLiteral("POS机")},
                       {QStringLiteral("Amount"), QStringLiteral("总金额"), 25, money},
                       {QStringLiteral("RealAmount"), QStringLiteral("应收金额"), 25, money},
                       {QStringLiteral("OAmount"), QStringLiteral("抹零金额"), 25, money}};
    spec.lines = {{QStringLiteral("Code"), QStringLiteral("货品编码"), 30},
                  {QStringLiteral("Name"), QStringLiteral("货品名称"), 55},
                  {QStringLiteral("Unit1"), QStringLiteral("单位"), 15},
                  {QStringLiteral("Quantity"), QStringLiteral("数量"), 20, QStringLiteral("#,##0.##"), true},
                  {QStringLiteral("Price"), QStringLiteral("单价"), 22, money},
                  {QStringLiteral("Discount"), QStringLiteral("折扣(%)"), 18},
                  {QStringLiteral("Amount"), QStringLiteral("金额"), 25, money, true}};
    // "Amount" is both a head field (the total) and a line column; here it names the bill's
    // amount.
    spec.amountField = QStringLiteral("Amount");
    spec.operatorField = QStringLiteral("OperatorName"); // the cashier who rang the sale up
    return spec;
}

} // namespace jxc
