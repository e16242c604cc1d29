/*
 * Builds the default print layouts of the four sales bills from the trade bills' line layout and a
 * list of head fields. Every bill gets bill number, date and client first, then its own fields,
 * then Memo last. A module code outside the four gets no title and only the common fields plus
 * Memo.
 */
#include "SalesTemplates.h"

#include "bills/trade/forms/TradeTemplates.h"

namespace jxc {

QStringList salesTemplateModules() {
    // The four module codes that salesTemplateSpec knows.
    return {QStringLiteral("frmSOrder"), QStringLiteral("frmSale1"), QStringLiteral("frmSale2"),
            QStringLiteral("frmSReturn")};
}

printing::BillTemplateSpec salesTemplateSpec(const QString& moduleCode) {
    // Applied as the display format of the date head fields.
    const QString date = QStringLiteral("yyyy-mm-dd");
    printing::BillTemplateSpec spec;
    spec.lines = tradeTemplateLines();
    spec.amountField = QStringLiteral("Amount");
    // Common to all four bills, and always placed before the module's own fields.
    spec.headFields = {templateHeadField("BillNo", "单据编号"), templateHeadField("BillDate", "开单日期", date),
                       templateHeadField("ClientName", "客户")};
    if (moduleCode == QLatin1String("frmSOrder")) {
        spec.title = QStringLiteral("销售订单");
        spec.headFields << templateHeadField("DeliveryDate", "交货日期", date)
                        << templateHeadField("DPlace", "交货地点") << templateHeadField("ExeManName", "业务员");
    } else if (moduleCode == QLatin1String("frmSale1")) {
        spec.title = QStringLiteral("销售单");
        // The credit sale adds its payment terms; the cash sale and the return instead carry
        // payment type, account and cheque number.
        spec.headFields << templateHeadField("StoreName", "出货仓库") << templateHeadField("TermDays", "收款期限")
                        << templateHeadField("ExeManName", "业务员");
    } else if (moduleCode == QLatin1String("frmSale2")) {
        spec.title = QStringLiteral("现款销售单");
        spec.headFields << templateHeadField("StoreName", "出货仓库") << templateHeadField("PayTypeName", "收款方式")
                        << templateHeadField("BankName", "收款帐户") << templateHeadField("CheckNo", "票号")
                        << templateHeadField("ExeManName", "业务员");
    } else if (moduleCode == QLatin1String("frmSReturn")) {
        spec.title = QStringLiteral("销售退货单");
        spec.headFields << templateHeadField("StoreName", "收货仓库") << templateHeadField("PayTypeName", "付款方式")
                        << templateHeadField("BankName", "付款帐户") << templateHeadField("CheckNo", "票号")
                        << templateHeadField("ExeManName", "业务员");
    }
    // Memo is appended last in every case, including unknown modules.
    spec.headFields << templateHeadField("Memo", "备注");
    return spec;
}

} // namespace jxc
