/*
 * Builds the default print template for each production bill module. Every module starts from the
 * shared goods line columns plus the bill number and date head fields. Each module then adds its
 * own title, extra line columns and head fields, and the memo always comes last.
 * productionTemplateModules() lists the module codes this handles.
 */
#include "ProductionTemplates.h"

namespace jxc {

using printing::TemplateColumn;

namespace {

// Every head field gets width 25; format stays empty unless given, as for dates and figures.
TemplateColumn headField(const char* field, const char* title, const QString& format = {}) {
    return {QLatin1String(field), QString::fromUtf8(title), 25, format};
}

// Bills without amounts leave the quantity untotalled: the total row would read it as money in words.
QList<TemplateColumn> goodsColumns(bool withAmount) {
    // The last value on Quantity follows withAmount, so Quantity is totalled for assembly,
    // disassembly and plan bills but not for models or draw bills.
    return {{QStringLiteral("Code"), QStringLiteral("货品编码"), 24},
            {QStringLiteral("Name"), QStringLiteral("货品名称"), 50},
            {QStringLiteral("Unit1"), QStringLiteral("单位"), 12},
            {QStringLiteral("Quantity"), QStringLiteral("数量"), 20, QStringLiteral("#,##0.##"), withAmount}};
}

} // namespace

QStringList productionTemplateModules() {
    return {QStringLiteral("frmCombine"), QStringLiteral("frmDisassembly"), QStringLiteral("frmMMaterial"),
            QStringLiteral("frmPPlan"), QStringLiteral("frmDrawItem")};
}

printing::BillTemplateSpec productionTemplateSpec(const QString& moduleCode) {
    const QString date = QStringLiteral("yyyy-mm-dd");
    printing::BillTemplateSpec spec;
    // Assembly and disassembly share one layout and differ only in the title and in two head
    // captions chosen by this flag.
    const bool assembly = moduleCode == QLatin1String("frmCombine");
    spec.lines = goodsColumns(assembly || moduleCode == QLatin1String("frmDisassembly") ||
                              moduleCode == QLatin1String("frmPPlan"));
    spec.headFields = {headField("BillNo", "单据编号"), headField("BillDate", "开单日期", date)};
    if (assembly || moduleCode == QLatin1String("frmDisassembly")) {
        spec.title = assembly ? QStringLiteral("组装单") : QStringLiteral("拆卸单");
        spec.lines << TemplateColumn{QStringLiteral("Price"), QStringLiteral("成本单价"), 20,
                                     QStringLiteral("#,##0.00")}
                   << TemplateColumn{QStringLiteral("Amount"), QStringLiteral("金额"), 24,
                                     QStringLiteral("#,##0.00"), true};
        // Only modules with an Amount line column set amountField; the others leave it unset.
        spec.amountField = QStringLiteral("Amount");
        spec.headFields << headField("StoreName", "仓库")
                        << headField("Name", assembly ? "组装货品" : "拆卸货品") << headField("Unit1", "单位")
                        << headField("Quantity", assembly ? "组装数量" : "拆卸数量",
                                     QStringLiteral("#,##0.##"))
                        << headField("Price", "成本单价", QStringLiteral("#,##0.00"))
                        << headField("EmployName", "经手人");
    } else if (moduleCode == QLatin1String("frmMMaterial")) {
        spec.title = QStringLiteral("组装模型");
        spec.headFields << headField("SelfCode", "自编号") << headField("GoodsName", "成品名称")
                        << headField("Unit1", "单位")
                        << headField("Quantity", "成品数量", QStringLiteral("#,##0.##"))
                        << headField("EmployName", "经手人");
    } else if (moduleCode == QLatin1String("frmPPlan")) {
        spec.title = QStringLiteral("生产计划单");
        // The plan bill's cost unit price comes from the CPrice column, not Price as in assembly
        // and disassembly.
        spec.lines << TemplateColumn{QStringLiteral("CPrice"), QStringLiteral("成本单价"), 20,
                                     QStringLiteral("#,##0.00")}
                   << TemplateColumn{QStringLiteral("Amount"), QStringLiteral("金额"), 24,
                                     QStringLiteral("#,##0.00"), true};
        spec.amountField = QStringLiteral("Amount");
        spec.headFields << headField("SelfCode", "自编号") << headField("EmployName", "计划人");
    } else if (moduleCode == QLatin1String("frmDrawItem")) {
        spec.title = QStringLiteral("领料单");
        spec.headFields << headField("StoreName", "领料仓库") << headField("DptName", "领料部门")
                        << headField("EmployName", "领料人");
    }
    // Memo is appended for every module code. An unlisted code gets no title, the goods columns
    // with Quantity untotalled, and just number, date and memo in the head.
    spec.headFields << headField("Memo", "备注");
    return spec;
}

} // namespace jxc
