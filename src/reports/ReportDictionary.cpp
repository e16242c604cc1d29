/*
 * Builds the trade reports' view definitions and writes all report views out as upgrade scripts.
 * Each view is a statement with one literal %s left for the condition, the grid's columns and the
 * query catalogue's fields. build() assembles the buying and selling reports from builders shared
 * by each report family; tradeReportViews caches them, and reportViews appends the stock and
 * finance views behind them. findReportView searches that combined list. The four *Sql functions
 * turn a list of views into INSERT ... ON CONFLICT scripts for S_VTable, Q_ModuleQuery,
 * Q_QueryField and M_Report, and the print template also draws on the catalogue's ReportSettings.
 */
#include "ReportDictionary.h"

#include "NumberFormat.h"
#include "ReportCatalogue.h"
#include "ReportViewParts.h"

#include "printing/DefaultTemplates.h"
#include "printing/TemplateSerializer.h"

#include <QJsonDocument>

#include <algorithm>

namespace jxc::reports {

namespace {

// The partner of a family of line reports: its key, code and name columns and how they are titled.
struct Partner {
    // The id column that joins a bill head to the partner table; every view built from a Partner
    // also keeps it as a hidden grid column.
    const char* key;
    const char* code;
    const char* name;
    // Used both as grid column titles and, in ledgerSummary, as the captions of the query
    // catalogue fields.
    const char* codeTitle;
    const char* nameTitle;
    // The partner's entry in the query catalogue, placed third by lineFields.
    QueryField field;
};
// Sales views use kClients and purchase views use kSuppliers.
const Partner kClients = {"ClientId", "ClientCode", "ClientName", "客户编码", "客户", kClient};
const Partner kSuppliers = {"SupplierId", "SupplierCode", "SupplierName", "供应商编码", "供应商", kSupplier};

// Summaries and details of a family share this catalogue. Its order is the item order
// reportQueryFieldsSql numbers from 1.
QList<QueryField> lineFields(const Partner& p) {
    return {kBillDate, kBillNo, p.field, kGoodsCode, kGoodsName, kGoodsType, kStore, kExeMan, kBillType, kOperator};
}

// These names match the sums and figures lineSummary selects for the non-profit summaries, so both
// kinds of report fill the same columns.
ViewColumns amountColumns() {
    return {col("Amount", "金额", 80), col("TaxAmount", "税额", 70), col("Amount_T", "价税合计", 80)};
}

// The detail of a family: one row per bill line.
ReportView lineDetail(const char* module, const char* name, const char* view, const Partner& p, bool profit) {
    ReportView v;
    v.moduleCode = QString::fromLatin1(module);
    v.name = QString::fromUtf8(name);
    // QString::arg replaces only %1 to %99, so the %s survives for the condition. For example,
    // profit false and vRptSaleLine give "select * from vRptSaleLine where %s order by BillDate,
    // BillNo, ItemNo". With profit true, %1 adds the per-line ProfitAmount.
    v.sql = QStringLiteral("select *%1 from %2 where %s order by BillDate, BillNo, ItemNo")
                .arg(profit ? QStringLiteral(", Amount - CostAmount as ProfitAmount") : QString(),
                     QString::fromLatin1(view));
    // The partner's code is hidden and only its name is shown.
    v.columns = {col("BillDate", "开单日期", 80),   col("BillNo", "单据编号", 110),
                 col("BillType", "单据类型", 70),   hidden(p.code, p.codeTitle),
                 col(p.name, p.nameTitle, 120),     col("GoodsCode", "货品编码", 80),
                 col("GoodsName", "货品名称", 140), col("Unit", "单位", 40),
                 col("Quantity", "数量", 60),       col("Price", "含税单价", 70)};
    // Profit details swap the tax columns for cost and profit. ProfitAmount exists in the result
    // only because the statement above computed it.
    if (profit)
        v.columns << col("Amount", "金额", 80) << col("CPrice", "成本价", 70) << col("CostAmount", "成本金额", 80)
                  << col("ProfitAmount", "毛利", 80);
    else
        v.columns << amountColumns();
    // The id columns go last and hidden, so rows carry their keys without showing them.
    v.columns << hidden("StoreCode", "仓库编码") << col("StoreName", "仓库", 80) << hidden("ExeManCode", "业务员编码")
              << col("ExeManName", "业务员", 60) << col("Operator", "制单人", 60) << col("Memo", "备注", 120)
              << hidden(p.key, p.key) << hidden("GoodsId", "GoodsId") << hidden("StoreId", "StoreId")
              << hidden("ExeManId", "ExeManId");
    v.queryFields = lineFields(p);
    return v;
}

// A summary of a family grouped by one party (goods, partner, store, salesman).
ReportView lineSummary(const char* module, const char* name, const char* view, const Partner& p,
                       const QStringList& group, const ViewColumns& groupColumns, bool profit) {
    ReportView v;
    v.moduleCode = QString::fromLatin1(module);
    v.name = QString::fromUtf8(name);
    // Summed by the party's key alone, then named from its master row: grouping the lines by key only
    // spares both servers the view's look-ups of names on every line.
    const QString key = group.first();
    // Maps a key column to the master table that names it and that table's own id column; the
    // employee table's id is EmployID, not ExeManId.
    struct Master {
        const char* key;
        const char* table;
        const char* column;
    };
    static const Master masters[] = {{"GoodsId", "B_Goods", "GoodsId"},     {"ClientId", "B_Client", "ClientId"},
                                     {"SupplierId", "B_Supplier", "SupplierId"}, {"StoreId", "B_Store", "StoreId"},
                                     {"ExeManId", "B_Employ", "EmployID"}};
    // The key must be one of the five listed, which the assert checks in debug builds.
    const Master* master = std::find_if(std::begin(masters), std::end(masters),
                                        [&](const Master& m) { return key == QLatin1String(m.key); });
    Q_ASSERT(master != std::end(masters));
    // Other group columns come from the master row: Unit from Unit1, names ending in Code from
    // Code, the rest from Name. For byGoods this gives "a.GoodsId, m.Code as GoodsCode, m.Name as
    // GoodsName, m.Unit1 as Unit".
    QStringList named{QStringLiteral("a.") + key};
    for (const QString& c : group.mid(1))
        named << QStringLiteral("m.%1 as %2")
                     .arg(c == QLatin1String("Unit")      ? QStringLiteral("Unit1")
                          : c.endsWith(QLatin1String("Code")) ? QStringLiteral("Code")
                                                              : QStringLiteral("Name"),
                          c);
    // An average price means something for one goods item only.
    const bool byGoods = key == QLatin1String("GoodsId");
    // The inner aggregates. Profit summaries sum cost instead of tax, because their figures need
    // cost but no tax.
    const QString sums = profit ? QStringLiteral("sum(Quantity) as Quantity, sum(Amount) as Amount, "
                                                 "sum(CostAmount) as CostAmount")
                                : QStringLiteral("sum(Quantity) as Quantity, sum(Amount) as Amount, "
                                                 "sum(TaxAmount) as TaxAmount, sum(Amount_T) as Amount_T");
    // A case without else yields null when the divisor is zero. For example, Amount 200 and
    // CostAmount 150 give ProfitAmount 50 and ProfitRate 25. Only frmRptGoodsProfit_T names its
    // amount SAmount, and the columns below test the same module. For goods, Price is Amount_T /
    // Quantity: 115 over 10 gives 11.5.
    const QString figures =
        profit ? QStringLiteral("a.Quantity, a.Amount as %1, a.CostAmount, a.Amount - a.CostAmount as ProfitAmount, "
                                "case when a.Amount <> 0 then (a.Amount - a.CostAmount) * 100 / a.Amount end as "
                                "ProfitRate")
                     .arg(QString::fromLatin1(module) == QLatin1String("frmRptGoodsProfit_T")
                              ? QStringLiteral("SAmount")
                              : QStringLiteral("Amount"))
               : QStringLiteral("a.Quantity, %1a.Amount, a.TaxAmount, a.Amount_T")
                     .arg(byGoods ? QStringLiteral("case when a.Quantity <> 0 then a.Amount_T / a.Quantity end as "
                                                   "Price, ")
                                  : QString());
    // %3 is the key in the inner select, the group by and the join. With byStore over vRptSaleLine
    // this gives "select a.StoreId, m.Code as StoreCode, m.Name as StoreName, a.Quantity,
    // a.Amount, ... from (select StoreId, sum(...) from vRptSaleLine where %s group by StoreId) a
    // left join B_Store m on m.StoreId = a.StoreId order by StoreCode". The left join keeps sums
    // whose key has no master row, with null names.
    v.sql = QStringLiteral("select %1, %2 from (select %3, %4 from %5 where %s group by %3) a left join %6 m on "
                           "m.%7 = a.%3 order by %8")
                .arg(named.join(QStringLiteral(", ")), figures, key, sums, QString::fromLatin1(view),
                     QString::fromLatin1(master->table), QString::fromLatin1(master->column), group.at(1));
    // The party's columns come first so the grid reads party, then figures.
    v.columns = groupColumns;
    v.columns << col("Quantity", "数量", 70);
    if (profit) {
        // This must agree with the SAmount alias chosen in figures, or the column would find no
        // field.
        const bool goods = v.moduleCode == QLatin1String("frmRptGoodsProfit_T");
        v.columns << col(goods ? "SAmount" : "Amount", "销售金额", 90) << col("CostAmount", "成本金额", 90)
                  << col("ProfitAmount", "毛利", 90) << col("ProfitRate", "毛利率(%)", 70);
    } else {
        // Price is shown only where figures selected it, which is for the goods summaries.
        if (byGoods) v.columns << col("Price", "均价", 70);
        v.columns << amountColumns();
    }
    // Summaries share the detail's catalogue, so the same conditions apply to both.
    v.queryFields = lineFields(p);
    return v;
}

ViewColumns goodsColumns() {
    return {col("GoodsCode", "货品编码", 80), col("GoodsName", "货品名称", 160), col("Unit", "单位", 40),
            hidden("GoodsId", "GoodsId")};
}
// The key stays hidden and is titled with its own name.
ViewColumns partyColumns(const char* code, const char* name, const char* codeTitle, const char* nameTitle,
                         const char* key) {
    return {col(code, codeTitle, 80), col(name, nameTitle, 160), hidden(key, key)};
}

// Bills not yet settled in full (purchases or credit sales).
ReportView notPaid(const char* module, const char* name, const char* head, const Partner& p, const char* ptable) {
    ReportView v;
    v.moduleCode = QString::fromLatin1(module);
    v.name = QString::fromUtf8(name);
    // Missing amounts count as zero, so NotPayAmount = Amount - TakeAmount - ReturnAmount. Rows
    // are kept only above 0.005, so settled, overpaid and near-zero bills drop out: 100 - 60 -
    // 39.996 = 0.004 is excluded. Wrapping the joins in a derived table lets the condition name
    // the result's own columns unqualified. For O_Sale1, %4 adds TermDays and a DueDate of
    // BillDate plus TermDays, or plus 0 when it is null.
    v.sql = QStringLiteral(
                "select * from (select h.BillNo, h.BillDate, h.%1, p.Code as %2, p.Name as %3, h.StoreId, "
                "s.Name as StoreName, h.ExeManId, e.Name as ExeManName, %4COALESCE(h.Amount, 0) as Amount, "
                "COALESCE(h.TakeAmount, 0) as TakeAmount, COALESCE(h.ReturnAmount, 0) as ReturnAmount, "
                "COALESCE(h.Amount, 0) - COALESCE(h.TakeAmount, 0) - COALESCE(h.ReturnAmount, 0) as NotPayAmount, "
                "h.Operator, h.Memo from %5 h left join %6 p on p.%1 = h.%1 left join B_Store s on s.StoreId = "
                "h.StoreId left join B_Employ e on e.EmployID = h.ExeManId) a where NotPayAmount > 0.005 and %s "
                "order by BillDate, BillNo")
                .arg(QString::fromLatin1(p.key), QString::fromLatin1(p.code), QString::fromLatin1(p.name),
                     QString::fromLatin1(head) == QLatin1String("O_Sale1")
                         ? QStringLiteral("h.TermDays, AddDays(h.BillDate, COALESCE(h.TermDays, 0)) as DueDate, ")
                         : QString(),
                     QString::fromLatin1(head), QString::fromLatin1(ptable));
    // The partner's code column is hidden and only its name is shown.
    v.columns = {col("BillNo", "单据编号", 110), col("BillDate", "开单日期", 80), hidden(p.code, p.codeTitle),
                 col(p.name, p.nameTitle, 140)};
    // The same O_Sale1 test as the statement, so these columns exist only where it selects them.
    if (QString::fromLatin1(head) == QLatin1String("O_Sale1"))
        v.columns << col("TermDays", "收款期限(天)", 70) << col("DueDate", "到期日期", 80);
    // I_Buy heads get the paid-side titles and all others the received-side titles, for both the
    // taken and the outstanding column.
    v.columns << col("Amount", "金额", 80) << col("TakeAmount", QString::fromLatin1(head) == QLatin1String("I_Buy")
                                                                    ? "已付金额"
                                                                    : "已收金额",
                                                  80)
              << col("ReturnAmount", "退货冲减", 80)
              << col("NotPayAmount", QString::fromLatin1(head) == QLatin1String("I_Buy") ? "未付金额" : "未收金额",
                     80)
              << col("StoreName", "仓库", 80) << col("ExeManName", "业务员", 60) << col("Operator", "制单人", 60)
              << col("Memo", "备注", 120) << hidden(p.key, p.key);
    // Adds a condition on the computed outstanding amount, which works because the statement
    // exposes NotPayAmount as a plain column.
    v.queryFields = {kBillDate, kBillNo, p.field, kStore, kExeMan, qf("未结金额", "NotPayAmount", 2, 1), kOperator};
    return v;
}

// Order lines with what was delivered (the completion report) or open order heads (the alerts).
QString orderLinesSql(const char* head, const char* detail, const Partner& p, const char* ptable) {
    // The inner join drops lines whose head is missing. NotTakeQty treats null quantities as zero:
    // 10 ordered and 4 taken give 6. IsFinish and IsEnd default to 0, so a null flag reads as
    // open.
    return QStringLiteral(
               "select * from (select h.BillNo, h.BillDate, h.DeliveryDate, h.%1, p.Code as %2, p.Name as %3, "
               "h.ExeManId, e.Name as ExeManName, d.ItemNo, d.GoodsId, g.Code as GoodsCode, g.Name as GoodsName, "
               "g.Unit1 as Unit, COALESCE(d.Quantity, 0) as Quantity, d.TPrice as Price, d.Amount, "
               "COALESCE(d.TakeQty, 0) as TakeQty, COALESCE(d.Quantity, 0) - COALESCE(d.TakeQty, 0) as NotTakeQty, "
               "COALESCE(h.IsFinish, 0) as IsFinish, COALESCE(h.IsEnd, 0) as IsEnd, h.Operator from %4 d join %5 h "
               "on h.BillNo = d.BillNo left join %6 p on p.%1 = h.%1 left join B_Employ e on e.EmployID = "
               "h.ExeManId left join B_Goods g on g.GoodsId = d.GoodsId) a where %s order by BillDate, BillNo, "
               "ItemNo")
        .arg(QString::fromLatin1(p.key), QString::fromLatin1(p.code), QString::fromLatin1(p.name),
             QString::fromLatin1(detail), QString::fromLatin1(head), QString::fromLatin1(ptable));
}

ReportView orderLines(const char* module, const char* name, const char* head, const char* detail,
                      const Partner& p, const char* ptable) {
    ReportView v;
    v.moduleCode = QString::fromLatin1(module);
    v.name = QString::fromUtf8(name);
    // The statement comes from orderLinesSql, so the columns below must use its aliases.
    v.sql = orderLinesSql(head, detail, p, ptable);
    // Shows the ordered, taken and open quantities side by side, with the flags as their own
    // columns.
    v.columns = {col("BillNo", "订单编号", 110),        col("BillDate", "开单日期", 80),
                 col("DeliveryDate", "交货日期", 80),   hidden(p.code, p.codeTitle),
                 col(p.name, p.nameTitle, 130),         col("GoodsCode", "货品编码", 80),
                 col("GoodsName", "货品名称", 140),     col("Unit", "单位", 40),
                 col("Quantity", "订货数量", 70),       col("TakeQty", "已交数量", 70),
                 col("NotTakeQty", "未交数量", 70),     col("Price", "含税单价", 70),
                 col("Amount", "金额", 80),             col("ExeManName", "业务员", 60),
                 col("IsFinish", "已完成", 50),         col("IsEnd", "已终止", 50),
                 hidden(p.key, p.key),                  hidden("GoodsId", "GoodsId")};
    // Delivery date gets its own catalogue field beside the bill date.
    v.queryFields = {kBillDate, kBillNo, p.field, qf("交货日期", "DeliveryDate", 3, 2), kGoodsCode, kGoodsName, kExeMan};
    return v;
}

ReportView orderAlert(const char* module, const char* name, const char* head, const Partner& p,
                      const char* ptable) {
    ReportView v;
    v.moduleCode = QString::fromLatin1(module);
    v.name = QString::fromUtf8(name);
    // Only heads whose IsFinish and IsEnd are both 0 or null are selected, one row per order with
    // no lines. The statement has no order by clause.
    v.sql = QStringLiteral("select * from (select h.BillNo, h.BillDate, h.DeliveryDate, h.DPlace, h.%1, p.Code as %2, "
                           "p.Name as %3, h.ExeManId, e.Name as ExeManName, COALESCE(h.Amount, 0) as Amount, "
                           "h.Operator, h.Memo from %4 h left join %5 p on p.%1 = h.%1 left join B_Employ e on "
                           "e.EmployID = h.ExeManId where COALESCE(h.IsFinish, 0) = 0 and COALESCE(h.IsEnd, 0) = 0) "
                           "a where %s")
                .arg(QString::fromLatin1(p.key), QString::fromLatin1(p.code), QString::fromLatin1(p.name),
                     QString::fromLatin1(head), QString::fromLatin1(ptable));
    v.columns = {col("BillNo", "订单编号", 110),    col("BillDate", "开单日期", 80), col("DeliveryDate", "交货日期", 80),
                 hidden(p.code, p.codeTitle),      col(p.name, p.nameTitle, 140),  col("DPlace", "交货地点", 100),
                 col("Amount", "金额", 80),         col("ExeManName", "业务员", 60), col("Operator", "制单人", 60),
                 col("Memo", "备注", 120),          hidden(p.key, p.key)};
    // Unlike the completion report, there are no goods fields, since the rows carry no goods.
    v.queryFields = {kBillDate, kBillNo, p.field, qf("交货日期", "DeliveryDate", 3, 2), kExeMan};
    return v;
}

ReportView ledgerSummary(const char* module, const char* name, const char* procedure, const Partner& p) {
    ReportView v;
    v.moduleCode = QString::fromLatin1(module);
    v.name = QString::fromUtf8(name);
    // A procedure call: here %s takes the procedure's argument list, not a where condition.
    v.sql = QStringLiteral("Exec %1 %s").arg(QString::fromLatin1(procedure));
    v.columns = {col(p.code, p.codeTitle, 80),           col(p.name, p.nameTitle, 160),
                 col("Amount_Start", "期初余额", 90),     col("Amount_Add", "本期增加", 90),
                 col("Amount_Dec", "本期减少", 90),       col("Amount_End", "期末余额", 90),
                 hidden(p.key, p.key)};
    // The catalogue offers the date plus the partner's code and name, titled from the Partner.
    v.queryFields = {kBillDate, qf(p.codeTitle, p.code, 1, 1), qf(p.nameTitle, p.name, 1, 1)};
    return v;
}

ReportView ledgerDetail(const char* module, const char* name, const char* moves, const Partner& p,
                        const char* ptable) {
    ReportView v;
    v.moduleCode = QString::fromLatin1(module);
    v.name = QString::fromUtf8(name);
    // BillType is selected twice, once under its own name and once as GoodsName, so the visible
    // summary column shows the bill type. EndAmount is cast to double precision so the column has
    // a floating type, not an integer zero. Ordering by partner code first keeps each partner's
    // movements together.
    v.sql = QStringLiteral("select * from (select m.%1, p.Code as %2, p.Name as %3, m.BillDate, m.BillNo, "
                           "m.BillType, m.BillType as GoodsName, m.SAmount, m.RAmount, m.CAmount, "
                           "CAST(0 AS DOUBLE PRECISION) as EndAmount, m.Memo from %4 m left join %5 p on p.%1 = "
                           "m.%1) a where %s order by %2, BillDate, BillNo")
                .arg(QString::fromLatin1(p.key), QString::fromLatin1(p.code), QString::fromLatin1(p.name),
                     QString::fromLatin1(moves), QString::fromLatin1(ptable));
    // The supplier table picks the purchase and payment titles; any other table gets the sales and
    // receipt titles.
    const bool pay = QString::fromLatin1(ptable) == QLatin1String("B_Supplier");
    // No queryFields are set, so this view is left out of both catalogue scripts.
    v.columns = {hidden(p.code, p.codeTitle),   col(p.name, p.nameTitle, 130), col("BillDate", "日期", 80),
                 col("BillNo", "单据编号", 110), col("GoodsName", "摘要", 90),
                 col("SAmount", pay ? "进货金额" : "销售金额", 90), col("RAmount", "退货金额", 90),
                 col("CAmount", pay ? "付款金额" : "收款金额", 90), col("EndAmount", "余额", 90),
                 col("Memo", "备注", 120),         hidden("BillType", "单据类型"), hidden(p.key, p.key)};
    return v;
}

QList<ReportView> build() {
    QList<ReportView> all;
    const char* buy = "vRptBuyLine";
    const char* sale = "vRptSaleLine";
    const ViewColumns store = partyColumns("StoreCode", "StoreName", "仓库编码", "仓库", "StoreId");
    const ViewColumns exeMan = partyColumns("ExeManCode", "ExeManName", "业务员编码", "业务员", "ExeManId");
    // Each group list puts the key first and the code column, which orders the summary, second.
    const QStringList byGoods = {"GoodsId", "GoodsCode", "GoodsName", "Unit"};
    const QStringList byStore = {"StoreId", "StoreCode", "StoreName"};
    const QStringList byExeMan = {"ExeManId", "ExeManCode", "ExeManName"};

    // Purchase family: each summary is followed by its line detail, and all of them pass
    // kSuppliers so their catalogues offer the supplier field.
    all << lineSummary("frmRptSupplier_T", "供应商供货汇总表", buy, kSuppliers,
                       {"SupplierId", "SupplierCode", "SupplierName"},
                       partyColumns("SupplierCode", "SupplierName", "供应商编码", "供应商", "SupplierId"), false);
    all << lineDetail("frmRptSupplier_D", "供应商供货明细表", buy, kSuppliers, false);
    // The goods summary still passes the partner, so its catalogue filters by supplier even though
    // it groups by goods.
    all << lineSummary("frmRptGoodsBuy_T", "商品采购汇总表", buy, kSuppliers, byGoods, goodsColumns(), false);
    all << lineDetail("frmRptGoodsBuy_D", "商品采购明细表", buy, kSuppliers, false);
    all << lineSummary("frmRptExeManBuy_T", "业务员采购汇总表", buy, kSuppliers, byExeMan, exeMan, false);
    all << lineDetail("frmRptExeManBuy_D", "业务员采购明细表", buy, kSuppliers, false);
    all << notPaid("frmRptNotPay_Buy", "进货未付单据", "I_Buy", kSuppliers, "B_Supplier");
    all << orderLines("frmRptBOrder_D", "进货订单完成情况", "I_BOrder", "I_BOrderDetail", kSuppliers, "B_Supplier");
    all << orderAlert("frmRptBOrderAlert", "进货订单到期报警", "I_BOrder", kSuppliers, "B_Supplier");
    all << ledgerSummary("frmRptPay_T", "应付款帐簿", "PayTotal", kSuppliers);
    all << ledgerDetail("frmRptPayDetail", "应付帐薄明细", "vRptPayMove", kSuppliers, "B_Supplier");

    {
        // A standalone view over the client purchase registrations.
        ReportView v;
        v.moduleCode = QStringLiteral("frmRptClientBuy_D");
        v.name = QStringLiteral("客户购买登记明细表");
        // B_Client is joined twice: as c for the client and as r for the dealer. ClientID is
        // aliased to ClientId so the hidden column and kClient name the same field.
        v.sql = QStringLiteral(
            "select * from (select h.BillNo, h.BillDate, h.BuyDate, h.ClientID as ClientId, c.Code as ClientCode, "
            "c.Name as ClientName, h.DealerID as DealerId, r.Name as DealerName, d.ItemNo, d.GoodsId, g.Code as "
            "GoodsCode, g.Name as GoodsName, g.Unit1 as Unit, d.Quantity, d.SerialNo, h.Operator, d.Memo from "
            "O_ClientBuyDetail d join O_ClientBuy h on h.BillNo = d.BillNo left join B_Client c on c.ClientId = "
            "h.ClientID left join B_Client r on r.ClientId = h.DealerID left join B_Goods g on g.GoodsId = "
            "d.GoodsId) a where %s order by BuyDate, BillNo, ItemNo");
        v.columns = {col("BuyDate", "购买日期", 80),     col("BillNo", "单据编号", 110), col("BillDate", "登记日期", 80),
                     hidden("ClientCode", "客户编码"),   col("ClientName", "客户", 120), col("DealerName", "经销商", 120),
                     col("GoodsCode", "货品编码", 80),   col("GoodsName", "货品名称", 140), col("Unit", "单位", 40),
                     col("Quantity", "数量", 60),        col("SerialNo", "序列号", 110), col("Operator", "制单人", 60),
                     col("Memo", "备注", 120),           hidden("ClientId", "ClientId"), hidden("GoodsId", "GoodsId")};
        // Adds the buy date and serial number to the standard fields.
        v.queryFields = {qf("购买日期", "BuyDate", 3, 2), kBillDate, kBillNo, kClient, kGoodsCode, kGoodsName,
                         qf("序列号", "SerialNo", 1, 1)};
        all << v;
    }
    // Sales family: the same builders over vRptSaleLine with kClients.
    all << lineSummary("frmRptClientSale_T", "客户销售汇总表", sale, kClients, {"ClientId", "ClientCode", "ClientName"},
                       partyColumns("ClientCode", "ClientName", "客户编码", "客户", "ClientId"), false);
    all << lineDetail("frmRptClientSale_D", "客户销售明细表", sale, kClients, false);
    all << lineSummary("frmRptGoodsSale_T", "商品销售汇总表", sale, kClients, byGoods, goodsColumns(), false);
    all << lineDetail("frmRptGoodsSale_D", "商品销售明细表", sale, kClients, false);
    all << lineSummary("frmRptExeManSale_T", "业务员销售汇总表", sale, kClients, byExeMan, exeMan, false);
    all << lineDetail("frmRptExeManSale_D", "业务员销售明细表", sale, kClients, false);
    all << lineSummary("frmRptStoreSale_T", "仓库销售汇总表", sale, kClients, byStore, store, false);
    all << lineDetail("frmRptStoreSale_D", "仓库销售明细表", sale, kClients, false);
    // This module's amount column is named SAmount by lineSummary's special case.
    all << lineSummary("frmRptGoodsProfit_T", "货品销售毛利汇总表", sale, kClients, byGoods, goodsColumns(), true);
    all << lineSummary("frmRptSaleProfit_T", "客户销售毛利汇总表", sale, kClients,
                       {"ClientId", "ClientCode", "ClientName"},
                       partyColumns("ClientCode", "ClientName", "客户编码", "客户", "ClientId"), true);
    all << lineDetail("frmRptSaleProfit_D", "销售毛利明细表", sale, kClients, true);
    {
        ReportView v;
        // Profit per bill, grouped directly from the line view. ClientCode and ClientName are
        // already the view's columns, so no master join is needed.
        v.moduleCode = QStringLiteral("frmRptSaleProfit_B");
        v.name = QStringLiteral("销售按单毛利");
        v.sql = QStringLiteral("select BillType, BillNo, BillDate, ClientId, ClientCode, ClientName, sum(Amount) as "
                               "Amount, sum(CostAmount) as CostAmount, sum(Amount) - sum(CostAmount) as ProfitAmount "
                               "from vRptSaleLine where %s group by BillType, BillNo, BillDate, ClientId, "
                               "ClientCode, ClientName order by BillDate, BillNo");
        v.columns = {col("BillType", "单据类型", 70),      col("BillNo", "单据编号", 110),
                     col("BillDate", "开单日期", 80),      hidden("ClientCode", "客户编码"),
                     col("ClientName", "客户", 140),       col("Amount", "销售金额", 90),
                     col("CostAmount", "成本金额", 90),    col("ProfitAmount", "毛利", 90),
                     hidden("ClientId", "ClientId")};
        v.queryFields = {kBillDate, kBillNo, kClient, kBillType, kStore, kExeMan};
        all << v;
    }
    all << notPaid("frmRptNotPay_Sale", "销售未收单据", "O_Sale1", kClients, "B_Client");
    all << orderLines("frmRptSOrder_D", "销售订单完成情况", "O_SOrder", "O_SOrderDetail", kClients, "B_Client");
    all << orderAlert("frmRptSOrderAlert", "销售订单超期报警", "O_SOrder", kClients, "B_Client");
    all << ledgerSummary("frmRptCharge_T", "应收款帐簿", "ChargeTotal", kClients);
    all << ledgerDetail("frmRptChargeDetail", "应收帐簿明细", "vRptChargeMove", kClients, "B_Client");
    {
        // Receipts list, one row per O_Charge head.
        ReportView v;
        v.moduleCode = QStringLiteral("frmRptSaleBill");
        v.name = QStringLiteral("收款汇总表");
        // Left joins keep receipts with no client, payment type, bank or salesman.
        v.sql = QStringLiteral(
            "select * from (select h.BillNo, h.BillDate, h.ClientId, c.Code as ClientCode, c.Name as ClientName, "
            "h.ChargeStyle, t.Name as PayTypeName, b.Name as BankName, h.CheckNo, COALESCE(h.Amount, 0) as Amount, "
            "h.ExeManId, e.Name as ExeManName, h.Operator, h.Memo from O_Charge h left join B_Client c on "
            "c.ClientId = h.ClientId left join B_PayType t on t.PayTypeID = h.PayTypeId left join B_Bank b on "
            "b.BankID = h.BankId left join B_Employ e on e.EmployID = h.ExeManId) a where %s order by BillDate, "
            "BillNo");
        v.columns = {col("BillNo", "单据编号", 110),  col("BillDate", "收款日期", 80),   hidden("ClientCode", "客户编码"),
                     col("ClientName", "客户", 140),  col("ChargeStyle", "收款类型", 80), col("PayTypeName", "收款方式", 70),
                     col("BankName", "收款帐户", 90), col("CheckNo", "票号", 80),          col("Amount", "收款金额", 90),
                     col("ExeManName", "业务员", 60), col("Operator", "制单人", 60),       col("Memo", "备注", 120),
                     hidden("ClientId", "ClientId")};
        v.queryFields = {kBillDate, kBillNo, kClient, qf("收款类型", "ChargeStyle", 1, 1), kExeMan, kOperator};
        all << v;
    }
    {
        // Reuses the credit sale statement, including its DueDate.
        ReportView v = notPaid("frmRptChargeExpiry", "超期应收款报警", "O_Sale1", kClients, "B_Client");
        // With its fields cleared, this view is left out of both catalogue scripts.
        v.queryFields.clear(); // the picked date is its only condition
        all << v;
    }
    return all;
}

// Doubles each single quote and wraps the text in quotes, so "it's" becomes 'it''s'.
QString quoted(const QString& text) {
    QString s = text;
    s.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + s + QLatin1Char('\'');
}

// %1 takes the name of the function writing each script.
const QString kGenerated = QStringLiteral("-- Made by %1 (src/reports/ReportDictionary.h); a test compares this "
                                          "file with it.\n");

} // namespace

// A function-local static is built once, on the first call, and the reference stays valid for the
// program's life.
const QList<ReportView>& tradeReportViews() {
    static const QList<ReportView> all = build();
    return all;
}

const QList<ReportView>& stockReportViews() {
    static const QList<ReportView> all = stockAndFinanceViews();
    return all;
}

const QList<ReportView>& reportViews() {
    // Trade views come first, then the stock and finance views.
    static const QList<ReportView> all = tradeReportViews() + stockReportViews();
    return all;
}

// A linear search that returns the first match. The pointer points into the static list, so it
// stays valid.
const ReportView* findReportView(const QString& moduleCode) {
    for (const ReportView& v : reportViews())
        if (v.moduleCode == moduleCode) return &v;
    return nullptr;
}

printing::ReportTemplate reportStandardTemplate(const ReportView& view) {
    // Pixels at 96 per inch converted to millimetres: an 80-pixel column prints 80 × 25.4 / 96 ≈
    // 21.2 mm.
    constexpr double kMmPerPixel = 25.4 / 96;
    // Without catalogue settings, no column is skipped and none is summed.
    const ReportSettings* settings = findReport(view.moduleCode);
    printing::ListTemplateSpec spec;
    spec.title = view.name;
    for (const ViewColumn& c : view.columns) {
        if (!c.visible) continue;
        // Cost columns never enter the standard template.
        if (settings && settings->costFields.contains(c.fieldName)) continue;
        // Index 0 is the column that holds the total's label, so only later entries are summed;
        // fields not in the list (-1) are not summed.
        const bool summed = settings && settings->footerFields.indexOf(c.fieldName) > 0;
        // Columns are treated as numbers by name. ProfitRate, for example, gets no number format
        // unless it is summed.
        const bool number = summed || c.fieldName.contains(QLatin1String("Amount")) ||
                            c.fieldName.contains(QLatin1String("Qty")) || c.fieldName == QLatin1String("Quantity") ||
                            c.fieldName == QLatin1String("Price");
        // Widths are floored at 5 mm, which covers columns under about 19 pixels.
        spec.columns.append({c.fieldName, c.title, std::max(5.0, c.width * kMmPerPixel),
                             number ? numberFormatFor(c.fieldName) : QString(), summed});
    }
    return printing::DefaultTemplates::list(spec);
}

QString reportViewsSql(const QList<ReportView>& views) {
    // The leading @table and @upgrade lines stay in the script text with the other comment lines.
    QString text = QStringLiteral("-- @table S_VTable\n-- @upgrade add\n-- The reports' statements (one %s "
                                  "for the condition) and grid columns. An upgrade refreshes\n-- the statement "
                                  "and keeps the column layout the users saved.\n") +
                   kGenerated.arg(QStringLiteral("reportViewsSql"));
    for (const ReportView& v : views) {
        // On conflict only Name and VTSql are updated, which keeps a Fields layout the users
        // saved. All four values go through one arg call, which fills the markers in a single
        // pass, so a % inside the statement is not taken as another marker.
        text += QStringLiteral("INSERT INTO S_VTable (VTableID, Name, Type, VTSql, Fields)\nVALUES (%1, %2, 'Report', "
                               "%3,\n        {TEXT_BYTES:%4})\nON CONFLICT (VTableID) DO UPDATE SET Name = "
                               "excluded.Name, VTSql = excluded.VTSql;\n")
                    .arg(quoted(v.moduleCode), quoted(v.name), quoted(v.sql),
                         quoted(QString::fromUtf8(viewColumnsToBytes(v.columns))));
    }
    return text;
}

// Only views with catalogue fields are listed, each with its module code as its query code. DO
// NOTHING leaves existing rows as they are.
QString reportQueryModulesSql(const QList<ReportView>& views) {
    QString catalogue;
    for (const ReportView& v : views)
        if (!v.queryFields.isEmpty())
            catalogue += QStringLiteral("%1    (%2, %2)").arg(catalogue.isEmpty() ? QString() : QStringLiteral(",\n"),
                                                           quoted(v.moduleCode));
    return QStringLiteral("-- @table Q_ModuleQuery\n-- @upgrade add\n-- The reports' query catalogues, each "
                          "under the report's module code.\n") +
           kGenerated.arg(QStringLiteral("reportQueryModulesSql")) +
           QStringLiteral("INSERT INTO Q_ModuleQuery (ModuleCode, QueryCode) VALUES\n%1\nON CONFLICT "
                          "(ModuleCode) DO NOTHING;\n")
               .arg(catalogue);
}

// Deleting by query code and then inserting rewrites only these reports' fields.
QString reportQueryFieldsSql(const QList<ReportView>& views) {
    QString modules;
    QString fields;
    for (const ReportView& v : views) {
        if (v.queryFields.isEmpty()) continue;
        // The same module codes that get rows below, used for the DELETE's IN list.
        modules += (modules.isEmpty() ? QString() : QStringLiteral(", ")) + quoted(v.moduleCode);
        // Items are numbered from 1 within each view, in queryFields order.
        int item = 0;
        for (const QueryField& f : v.queryFields)
            fields += QStringLiteral("%1    (%2, %3, %4, %5, '', %6, %7, %8)")
                          .arg(fields.isEmpty() ? QString() : QStringLiteral(",\n"), quoted(v.moduleCode))
                          .arg(++item)
                          .arg(quoted(f.cName), quoted(f.eName))
                          .arg(f.dType)
                          .arg(f.rType)
                          .arg(f.isBase ? 1 : 0);
    }
    return QStringLiteral("-- @table Q_QueryField\n-- @upgrade add\n-- The fields of the reports' "
                          "catalogues name the statements' own columns, unqualified. These\n-- catalogues are "
                          "deleted and written again, which leaves the other modules' catalogues alone.\n") +
           kGenerated.arg(QStringLiteral("reportQueryFieldsSql")) +
           QStringLiteral("DELETE FROM Q_QueryField WHERE QueryCode IN (%1);\nINSERT INTO Q_QueryField (QueryCode, "
                          "ItemNo, CName, EName, TableName, DType, RType, IsBase) VALUES\n%2;\n")
               .arg(modules, fields);
}

QString reportTemplatesSql(const QList<ReportView>& views) {
    QString text = QStringLiteral("-- @table M_Report\n-- @upgrade add\n-- The standard print template of each "
                                  "report. A template a user has changed stays his.\n") +
                   kGenerated.arg(QStringLiteral("reportTemplatesSql"));
    for (const ReportView& v : views) {
        // The saved bytes are parsed and written again in compact form, so each template is a
        // single JSON line.
        const QString json = QString::fromUtf8(QJsonDocument::fromJson(printing::TemplateSerializer::save(
                                                                           reportStandardTemplate(v)))
                                                   .toJson(QJsonDocument::Compact));
        // DO NOTHING on (ModuleId, RptName) keeps a standard template that already exists, changed
        // or not.
        text += QStringLiteral("INSERT INTO M_Report (ModuleId, RptName, RptData)\nVALUES (%1, %2, {TEXT_BYTES:%3})\n"
                               "ON CONFLICT (ModuleId, RptName) DO NOTHING;\n")
                    .arg(quoted(v.moduleCode), quoted(printing::DefaultTemplates::kStandardName), quoted(json));
    }
    return text;
}

} // namespace jxc::reports
