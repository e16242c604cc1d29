/*
 * Builds the default print spec of each purchase bill. Every spec gets the shared trade lines,
 * Amount as its amount field and a head of number, date and supplier. Each module then adds its
 * own head fields, and Memo always comes last.
 */
#include "PurchaseTemplates.h"

#include "bills/trade/forms/TradeTemplates.h"

namespace jxc {

using printing::TemplateColumn;

namespace {

// Shorthand that forwards to templateHeadField.
TemplateColumn headField(const char* field, const char* title, const QString& format = {}) {
    return templateHeadField(field, title, format);
}

} // namespace

QStringList purchaseTemplateModules() {
    return {QStringLiteral("frmBOrder"), QStringLiteral("frmBuy"), QStringLiteral("frmBReturn")};
}

printing::BillTemplateSpec purchaseTemplateSpec(const QString& moduleCode) {
    // One date format string, reused by every date field below.
    const QString date = QStringLiteral("yyyy-mm-dd");
    printing::BillTemplateSpec spec;
    spec.lines = tradeTemplateLines();
    spec.amountField = QStringLiteral("Amount");
    spec.headFields = {headField("BillNo", "单据编号"), headField("BillDate", "开单日期", date),
                       headField("SupplierName", "供应商")};
    // An unlisted module code gets no title, only the common fields and Memo.
    if (moduleCode == QLatin1String("frmBOrder")) {
        spec.title = QStringLiteral("进货订单");
        spec.headFields << headField("DeliveryDate", "交货日期", date) << headField("DPlace", "交货地点")
                        << headField("ExeManName", "业务员");
    } else if (moduleCode == QLatin1String("frmBuy")) {
        spec.title = QStringLiteral("进货单");
        spec.headFields << headField("StoreName", "仓库") << headField("ExeManName", "业务员");
    } else if (moduleCode == QLatin1String("frmBReturn")) {
        spec.title = QStringLiteral("进货退货单");
        spec.headFields << headField("StoreName", "仓库") << headField("PayTypeName", "收款方式")
                        << headField("BankName", "收款帐户") << headField("CheckNo", "票号")
                        << headField("ExeManName", "业务员");
    }
    // Memo is appended after each module's fields, so it is always the last head field.
    spec.headFields << headField("Memo", "备注");
    return spec;
}

} // namespace jxc
