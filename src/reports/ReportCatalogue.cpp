/*
 * Holds the settings of every report, built once into a static list by small helper constructors.
 * Each helper fills the defaults its report family shares: window days, date column, caption
 * pattern, footer kind and fields, drill target and bill types. The caller then overrides single
 * fields before appending. build appends purchasing and sales reports, and appendStockAndFinance
 * appends stock, cash and bank, finance, analysis and point of sale after them. findReport scans
 * that list by class name or module code.
 */
#include "ReportCatalogue.h"

namespace jxc::reports {

// Each pattern takes the window's start as %1 and its end as %2; they differ only in spacing,
// brackets and wording, and each report picks the one its caption is printed with.
const QString kCaptionA = QStringLiteral("[ 时间段: %1至%2 ]");
const QString kCaptionB = QStringLiteral("[ 时间段:%1 至 %2 ]");
const QString kCaptionC = QStringLiteral("开始日期:%1  结束日期:%2");
const QString kCaptionD = QStringLiteral("时间段：%1 至 %2");
const QString kCaptionE = QStringLiteral("[时间段：%1 至 %2]");

namespace {

const QString kBillDate = QStringLiteral("BillDate");

// The base of every dated report: the window's default length in days, BillDate as the date column
// and the caption pattern. Class names are Latin-1; menu captions are UTF-8 because they are
// Chinese text.
ReportSettings dated(const char* className, const char* menu, int days, const QString& caption) {
    ReportSettings s;
    s.className = QString::fromLatin1(className);
    s.menuCaption = QString::fromUtf8(menu);
    s.windowDays = days;
    s.dateColumn = kBillDate;
    s.captionPattern = caption;
    return s;
}

// A summary with its server footer and its drill-down to the detail.
ReportSettings summary(const char* className, const char* menu, const QString& nameField,
                       const QStringList& sums, DetailDrill drill) {
    // Summaries default to a 30-day window and caption A.
    ReportSettings s = dated(className, menu, 30, kCaptionA);
    s.footer = FooterKind::Server;
    // The name column leads the footer fields, followed by the sums; for example SupplierName,
    // then Amount, TaxAmount and Amount_T.
    s.footerFields = QStringList{nameField} + sums;
    s.drill = std::move(drill);
    return s;
}

ReportSettings detail(const char* className, const char* menu, const QString& nameField,
                      const QStringList& sums, const char* printSort, BillTypes types) {
    // Details default to a 10-day window; printSort is the code column the printout is ordered by,
    // and billTypes is the set of bills the detail belongs to.
    ReportSettings s = dated(className, menu, 10, kCaptionA);
    s.footer = FooterKind::Server;
    s.footerFields = QStringList{nameField} + sums;
    s.printSort = QString::fromLatin1(printSort);
    s.billTypes = types;
    return s;
}

DetailDrill drillTo(const char* detailClass, const char* key, const char* name, const char* label,
                    bool nullAsZero, bool skipNull) {
    // The arguments land in DetailDrill's member order: detail class, key column, name column,
    // condition label, then the nullAsZero and skipNull flags.
    return {QString::fromLatin1(detailClass), QString::fromLatin1(key), QString::fromLatin1(name),
            QString::fromUtf8(label), nullAsZero, skipNull};
}

// Takes the settings by value and returns the changed copy, so it wraps a summary(...) call
// directly, as the sales summaries do.
ReportSettings withMonthTotals(ReportSettings s, const char* statement) {
    s.monthTotalsStatement = QString::fromLatin1(statement);
    return s;
}

// Marks the report as opening one fixed bill form, for example TfrmBuy for unpaid purchase bills.
ReportSettings withFixedBill(ReportSettings s, const char* form) {
    s.billTypes = BillTypes::Fixed;
    s.billForm = QString::fromLatin1(form);
    return s;
}

// Order alerts have no window days; they are dated by DeliveryDate, captioned with a single date
// and opened in ascending delivery order.
ReportSettings alert(const char* className, const char* menu, const char* form) {
    ReportSettings s;
    s.className = QString::fromLatin1(className);
    s.menuCaption = QString::fromUtf8(menu);
    s.kind = ReportKind::OrderAlert;
    s.dateColumn = QStringLiteral("DeliveryDate");
    s.captionPattern = QStringLiteral("日期:%1 ");
    s.openSort = QStringLiteral("DeliveryDate ASC");
    return withFixedBill(s, form);
}

ReportSettings ledgerSummary(const char* className, const char* menu, const char* partner,
                             const char* procedure, const char* detailClass) {
    // Ledger summaries use a 30-day window and caption B, and their footer is computed on the grid
    // rather than by the server.
    ReportSettings s = dated(className, menu, 30, kCaptionB);
    s.kind = ReportKind::LedgerSummary;
    s.partner = QString::fromLatin1(partner);
    s.footer = FooterKind::Grid;
    // The name column is built from the partner, so "Supplier" gives SupplierName and "Bank" gives
    // BankName, followed by the four balance columns.
    s.footerFields = {s.partner + QStringLiteral("Name"), QStringLiteral("Amount_Start"),
                      QStringLiteral("Amount_Add"), QStringLiteral("Amount_Dec"), QStringLiteral("Amount_End")};
    s.ledgerProcedure = QString::fromLatin1(procedure);
    s.ledgerDetailClass = QString::fromLatin1(detailClass);
    s.enterDrills = s.partner == QLatin1String("Client"); // the payable summary drills on double click only
    return s;
}

ReportSettings ledgerDetail(const char* className, const char* menu, const char* partner,
                            const char* procedure, bool footer) {
    // Ledger details use a 10-day window and caption D. Only the receivable detail passes footer
    // true; the payable and bank details stay without a grid footer.
    ReportSettings s = dated(className, menu, 10, kCaptionD);
    s.kind = ReportKind::LedgerDetail;
    s.partner = QString::fromLatin1(partner);
    s.ledgerProcedure = QString::fromLatin1(procedure);
    if (footer) {
        s.footer = FooterKind::Grid;
        s.footerFields = {QStringLiteral("GoodsName"), QStringLiteral("RAmount"), QStringLiteral("SAmount"),
                          QStringLiteral("CAmount")};
    }
    return s;
}

// Undated reports get no date column, window or caption pattern; the footer kind and its fields
// come straight from the caller.
ReportSettings undated(const char* className, const char* menu, FooterKind footer, const QStringList& fields) {
    ReportSettings s;
    s.className = QString::fromLatin1(className);
    s.menuCaption = QString::fromUtf8(menu);
    s.footer = footer;
    s.footerFields = fields;
    return s;
}

// A dated report whose kind marks it as a stock quantity report; the caller supplies days and
// caption because the summary uses 30 and caption E while the detail uses 10 and caption A.
ReportSettings stockQuantity(const char* className, const char* menu, int days, const QString& caption) {
    ReportSettings s = dated(className, menu, days, caption);
    s.kind = ReportKind::StockQuantity;
    return s;
}

// Goods sold or bought, by a party and goods.
ReportSettings partyGoods(const char* className, const char* menu, const char* nameField) {
    // Party-by-goods analyses share a 30-day window, caption B and a server footer of the party
    // name, Quantity and Amount.
    ReportSettings s = dated(className, menu, 30, kCaptionB);
    s.footer = FooterKind::Server;
    s.footerFields = {QString::fromLatin1(nameField), QStringLiteral("Quantity"), QStringLiteral("Amount")};
    return s;
}

ReportSettings posSummary(const char* className, const char* menu, const char* nameField) {
    // Point-of-sale summaries pass 0 window days; their footer carries the received amounts and
    // the three card amounts next to Amount.
    ReportSettings s = dated(className, menu, 0, kCaptionA);
    s.footer = FooterKind::Server;
    s.footerFields = {QString::fromLatin1(nameField), QStringLiteral("Amount"),      QStringLiteral("RealAmount"),
                      QStringLiteral("OAmount"),       QStringLiteral("CardAmount1"), QStringLiteral("CardAmount2"),
                      QStringLiteral("CardAmount3")};
    return s;
}

// Appends after the purchasing and sales entries. findReport returns the first match, so an entry
// here loses to an earlier one with the same class name or module code.
void appendStockAndFinance(QList<ReportSettings>& all) {
    const QString goodsCode = QStringLiteral("GoodsCode");
    const QString quantity = QStringLiteral("Quantity");
    const QString amount = QStringLiteral("Amount");

    // Stock.
    {
        ReportSettings s = undated("TfrmRptStock_Curr", "当前库存明细表", FooterKind::Server, {goodsCode, quantity, amount});
        s.printSort = QStringLiteral("StoreCode");
        s.costFields = {QStringLiteral("CPrice"), amount};
        all << s;
    }
    {
        ReportSettings s = undated("TfrmRptGoodsStock", "商品货位报表", FooterKind::None, {});
        s.kind = ReportKind::GoodsStock;
        all << s;
    }
    {
        ReportSettings s = stockQuantity("TfrmRptGoodsInOut_T", "库存数量汇总表", 30, kCaptionE);
        s.footer = FooterKind::Grid;
        s.footerFields = {QStringLiteral("GoodsName"), QStringLiteral("StockQty_S"), QStringLiteral("InQty"),
                          QStringLiteral("OutQty"), QStringLiteral("StockQty_E")};
        s.stockFilter = true;
        s.costFields = {QStringLiteral("CPrice")};
        // The stock quantity summary drills into its detail by GoodsId, with the label "货品名称 包含"
        // as the condition shown, and neither null flag set.
        s.drill = drillTo("TfrmRptGoodsInOut_D", "GoodsId", "GoodsName", "货品名称 包含", false, false);
        all << s;
    }
    {
        ReportSettings s = stockQuantity("TfrmRptGoodsInOut_D", "库存数量明细表", 10, kCaptionA);
        s.billTypes = BillTypes::Stock;
        all << s;
    }
    {
        ReportSettings s = summary("TfrmRptMove_T", "仓库调拨汇总表", "OutStoreName", {quantity, amount},
                                   drillTo("TfrmRptMove_D", "GoodsId", "GoodsName", "货品", false, true));
        s.costFields = {amount};
        all << s;
    }
    {
        ReportSettings s = dated("TfrmRptMove_D", "仓库调拨明细表", 10, kCaptionA);
        s.footer = FooterKind::Server;
        s.footerFields = {QStringLiteral("OutStoreName"), quantity, amount};
        s.costFields = {QStringLiteral("CPrice"), amount};
        all << withFixedBill(s, "TfrmMove");
    }
    all << dated("TfrmRptStockInOut_T", "其它出入库汇总表", 30, kCaptionA);
    {
        ReportSettings s = dated("TfrmRptStockInOut_D", "其它出入库明细表", 10, kCaptionA);
        s.costFields = {QStringLiteral("CPrice"), amount};
        all << s;
    }
    all << undated("TfrmRptStockLack_T", "库存不足报警", FooterKind::Server,
                   {goodsCode, quantity, QStringLiteral("DownQty"), QStringLiteral("LackQty")});
    all << undated("TfrmRptStockOver_T", "库存积压报警", FooterKind::Server,
                   {goodsCode, quantity, QStringLiteral("TopQty"), QStringLiteral("OverQty")});
    all << undated("TfrmRptStockLack_D", "库存不足报警(分仓库)", FooterKind::Server,
                   {goodsCode, quantity, QStringLiteral("DownQty"), QStringLiteral("LackQty")});
    all << undated("TfrmRptStockOver_D", "库存积压报警(分仓库)", FooterKind::Server,
                   {goodsCode, quantity, QStringLiteral("TopQty")});

    // Cash and bank, finance.
    {
        // The cash and bank summary reuses the ledger summary shape with partner Bank and the
        // BankInOut procedure, and it drills to TfrmRptBank_D.
        ReportSettings s = ledgerSummary("TfrmRptBank_T", "现金银行汇总表", "Bank", "BankInOut", "TfrmRptBank_D");
        s.enterDrills = false;
        all << s;
    }
    {
        ReportSettings s = ledgerDetail("TfrmRptBank_D", "现金银行明细表", "Bank", "BankInOut", false);
        // ledgerDetail set the kind to LedgerDetail; switching it to BankDetail afterwards
        // separates this report from the partner ledgers while keeping the rest of that setup.
        s.kind = ReportKind::BankDetail;
        s.billTypes = BillTypes::Bank;
        s.enterDrills = false;
        all << s;
    }
    {
        ReportSettings s = dated("TfrmRptExpense_T", "费用汇总表", 30, kCaptionA);
        s.footer = FooterKind::Server;
        s.footerFields = {QStringLiteral("ExpenseName"), amount};
        all << s;
    }
    {
        ReportSettings s = dated("TfrmInCome_T", "其它收入汇总表", 30, kCaptionA);
        s.footer = FooterKind::Server;
        s.footerFields = {QStringLiteral("InComeName"), amount};
        all << s;
    }
    {
        ReportSettings s = dated("TfrmRptProfitTotal", "经营情况表(利润表)", 30, kCaptionA);
        s.kind = ReportKind::Profit;
        // The profit statement opens ordered by ItemNo instead of by date.
        s.openSort = QStringLiteral("ItemNo");
        all << s;
    }

    // Analysis.
    all << partyGoods("TfrmRptClientGoods_T", "客户/货品销售汇总表", "ClientName");
    all << partyGoods("TfrmRptStoreGoods_ST", "仓库/货品销售汇总表", "StoreName");
    all << partyGoods("TfrmRptExeManGoods_ST", "业务员/货品销售汇总表", "ExeManName");
    all << partyGoods("TfrmRptSupplierGoods_T", "供应商/货品进货汇总表", "SupplierName");
    all << partyGoods("TfrmRptStoreGoods_BT", "仓库/货品进货汇总表", "StoreName");
    all << partyGoods("TfrmRptExeManGoods_BT", "业务员/货品进货汇总表", "ExeManName");
    all << stockQuantity("TfrmRptInOutItem_T", "进销存一体表", 30, kCaptionA);
    // The operator << appends a copy, so the flag must be set on the list's last element; setting
    // it on the temporary would be lost.
    all.last().stockFilter = true;
    {
        // The business log uses a bare caption without brackets and opens history bills.
        ReportSettings s = dated("TfrmHistoryBill", "经营日志", 30, QStringLiteral("%1 至 %2"));
        s.billTypes = BillTypes::History;
        all << s;
    }

    // Point of sale.
    all << posSummary("TfrmPosOperator_T", "收银员销售汇总表", "OperatorName");
    all << posSummary("TfrmRptPosMachine_T", "POS机销售汇总表", "MachineCode");
    all << posSummary("TfrmRptClassNo_T", "班次销售汇总", "ClassCode");
}

QList<ReportSettings> build() {
    // The sums shared by the purchasing and sales summaries and details; profit and cost serve the
    // margin reports, and cost lists the columns treated as cost.
    const QStringList sums = {QStringLiteral("Amount"), QStringLiteral("TaxAmount"), QStringLiteral("Amount_T")};
    const QStringList profit = {QStringLiteral("Amount"), QStringLiteral("CostAmount"),
                                QStringLiteral("ProfitAmount")};
    const QStringList cost = {QStringLiteral("CPrice"), QStringLiteral("CostAmount")};
    QList<ReportSettings> all;

    // Purchasing.
    all << summary("TfrmRptSupplier_T", "供应商供货汇总表", "SupplierName", sums,
                   drillTo("TfrmRptSupplier_D", "SupplierId", "SupplierName", "供应商", true, false));
    all << detail("TfrmRptSupplier_D", "供应商供货明细表", "SupplierName", sums, "SupplierCode",
                  BillTypes::Purchase);
    all << summary("TfrmRptGoodsBuy_T", "商品采购汇总表", "GoodsName", sums,
                   drillTo("TfrmRptGoodsBuy_D", "GoodsId", "GoodsName", "货品", true, false));
    all << detail("TfrmRptGoodsBuy_D", "商品采购明细表", "GoodsName", sums, "GoodsCode", BillTypes::Purchase);
    all << summary("TfrmRptExeManBuy_T", "业务员采购汇总表", "ExeManName", sums,
                   drillTo("TfrmRptExeManBuy_D", "ExeManId", "ExeManName", "业务员", true, true));
    all << detail("TfrmRptExeManBuy_D", "业务员采购明细表", "ExeManName", sums, "ExeManCode",
                  BillTypes::Purchase);
    {
        // Unpaid bills use caption C ("开始日期 … 结束日期"), a server footer of amount, taken and unpaid,
        // and open the purchase bill form.
        ReportSettings s = dated("TfrmRptNotPay_Buy", "进货未付单据", 30, kCaptionC);
        s.footer = FooterKind::Server;
        s.footerFields = {QStringLiteral("SupplierName"), QStringLiteral("Amount"), QStringLiteral("TakeAmount"),
                          QStringLiteral("NotPayAmount")};
        all << withFixedBill(s, "TfrmBuy");
    }
    {
        ReportSettings s = dated("TfrmRptBOrder_D", "进货订单完成情况", 10, kCaptionD);
        s.footer = FooterKind::Server;
        s.footerFields = {QStringLiteral("SupplierName"), QStringLiteral("Quantity"), QStringLiteral("NotTakeQty"),
                          QStringLiteral("TakeQty")};
        s.printSort = QStringLiteral("SupplierCode");
        all << withFixedBill(s, "TfrmBOrder");
    }
    all << alert("TfrmRptBOrderAlert", "进货订单到期报警", "TfrmBOrder");
    // Payable ledger: supplier partner, the PayTotal procedure, and drill to TfrmRptPayDetail;
    // enterDrills stays off because the partner is not Client.
    all << ledgerSummary("TfrmRptPay_T", "应付款帐簿", "Supplier", "PayTotal", "TfrmRptPayDetail");
    all << ledgerDetail("TfrmRptPayDetail", "应付帐薄明细", "Supplier", "PayTotal", false);

    // Sales.
    {
        ReportSettings s = dated("TfrmRptClientBuy_D", "客户购买登记明细表", 10, kCaptionA);
        s.dateColumn = QStringLiteral("BuyDate");
        all << withFixedBill(s, "TfrmClientBuy");
    }
    // The client and goods sales summaries also name a monthly totals statement (SaleClientTotal,
    // SaleGoodsTotal); the other summaries leave it empty.
    all << withMonthTotals(summary("TfrmRptClientSale_T", "客户销售汇总表", "ClientName", sums,
                                   drillTo("TfrmRptClientSale_D", "ClientId", "ClientName", "客户", false, true)),
                           "SaleClientTotal");
    all << detail("TfrmRptClientSale_D", "客户销售明细表", "ClientName", sums, "ClientCode", BillTypes::Sales);
    all << withMonthTotals(summary("TfrmRptGoodsSale_T", "商品销售汇总表", "GoodsName", sums,
                                   drillTo("TfrmRptGoodsSale_D", "GoodsId", "GoodsName", "货品", true, false)),
                           "SaleGoodsTotal");
    all << detail("TfrmRptGoodsSale_D", "商品销售明细表", "GoodsName", sums, "GoodsCode", BillTypes::Sales);
    all << summary("TfrmRptExeManSale_T", "业务员销售汇总表", "ExeManName", sums,
                   drillTo("TfrmRptExeManSale_D", "ExeManId", "ExeManName", "业务员", true, false));
    all << detail("TfrmRptExeManSale_D", "业务员销售明细表", "ExeManName", sums, "ExeManCode",
                  BillTypes::Sales);
    all << summary("TfrmRptStoreSale_T", "仓库销售汇总表", "StoreName", sums,
                   drillTo("TfrmRptStoreSale_D", "StoreId", "StoreName", "仓库", true, false));
    all << detail("TfrmRptStoreSale_D", "仓库销售明细表", "StoreName", sums, "StoreCode", BillTypes::Sales);
    {
        // Its footer leads with GoodsCode rather than a name column, and it sums SAmount rather
        // than Amount.
        ReportSettings s = summary("TfrmRptGoodsProfit_T", "货品销售毛利汇总表", "GoodsCode",
                                   {QStringLiteral("SAmount"), QStringLiteral("CostAmount"),
                                    QStringLiteral("ProfitAmount")},
                                   drillTo("TfrmRptSaleProfit_D", "GoodsId", "GoodsName", "货品", false, true));
        s.costFields = cost;
        all << s;
    }
    {
        ReportSettings s = summary("TfrmRptSaleProfit_T", "客户销售毛利汇总表", "ClientName", profit,
                                   drillTo("TfrmRptSaleProfit_D", "ClientId", "ClientName", "客户", false, true));
        s.costFields = cost;
        all << s;
    }
    {
        ReportSettings s =
            detail("TfrmRptSaleProfit_D", "销售毛利明细表", "GoodsName", profit, "GoodsCode", BillTypes::Sales);
        s.costFields = cost;
        all << s;
    }
    {
        ReportSettings s = dated("TfrmRptSaleProfit_B", "销售按单毛利", 30, kCaptionA);
        s.footer = FooterKind::Server;
        // Per-bill margin: BillType leads the footer, followed by Amount, CostAmount and
        // ProfitAmount.
        s.footerFields = QStringList{QStringLiteral("BillType")} + profit;
        s.billTypes = BillTypes::Sales;
        s.costFields = cost;
        all << s;
    }
    {
        ReportSettings s = dated("TfrmRptNotPay_Sale", "销售未收单据", 30, kCaptionC);
        s.footer = FooterKind::Server;
        s.footerFields = {QStringLiteral("ClientName"), QStringLiteral("Amount"), QStringLiteral("TakeAmount"),
                          QStringLiteral("NotPayAmount")};
        all << withFixedBill(s, "TfrmSale1");
    }
    {
        ReportSettings s = dated("TfrmRptSOrder_D", "销售订单完成情况", 10, kCaptionC);
        s.footer = FooterKind::Server;
        s.footerFields = {QStringLiteral("ClientName"), QStringLiteral("Quantity"), QStringLiteral("TakeQty"),
                          QStringLiteral("NotTakeQty")};
        s.printSort = QStringLiteral("ClientCode");
        all << withFixedBill(s, "TfrmSOrder");
    }
    all << alert("TfrmRptSOrderAlert", "销售订单超期报警", "TfrmSOrder");
    // The receivable ledger is the only ledger summary whose partner is Client, so ledgerSummary
    // turns enterDrills on for it alone.
    all << ledgerSummary("TfrmRptCharge_T", "应收款帐簿", "Client", "ChargeTotal", "TfrmRptChargeDetail");
    all << ledgerDetail("TfrmRptChargeDetail", "应收帐簿明细", "Client", "ChargeTotal", true);
    {
        // Like the point-of-sale summaries, the receipt summary passes 0 window days, but its
        // footer is computed on the grid.
        ReportSettings s = dated("TfrmRptSaleBill", "收款汇总表", 0, kCaptionB);
        s.footer = FooterKind::Grid;
        s.footerFields = {QStringLiteral("BillNo"), QStringLiteral("Amount")};
        all << s;
    }
    {
        // Built by hand because it has no window days and a caption with a single date ("到期时间"),
        // yet is dated by BillDate, which also leads its footer.
        ReportSettings s;
        s.className = QStringLiteral("TfrmRptChargeExpiry");
        s.menuCaption = QStringLiteral("超期应收款报警");
        s.kind = ReportKind::ChargeExpiry;
        s.dateColumn = kBillDate;
        s.captionPattern = QStringLiteral("到期时间：%1");
        s.footer = FooterKind::Server;
        s.footerFields = {kBillDate, QStringLiteral("TakeAmount"), QStringLiteral("ReturnAmount"),
                          QStringLiteral("Amount")};
        all << withFixedBill(s, "TfrmSale1");
    }
    // Stock, finance, analysis and point-of-sale entries come last in the list.
    appendStockAndFinance(all);
    return all;
}

} // namespace

// A function-local static is built on the first call only, and that initialization is thread-safe
// in C++11 and later; the returned reference and pointers into it stay valid for the rest of the
// program.
const QList<ReportSettings>& reportCatalogue() {
    static const QList<ReportSettings> all = build();
    return all;
}

// A linear scan that matches either the class name or the module code, returns the first hit, and
// returns null when nothing matches.
const ReportSettings* findReport(const QString& name) {
    for (const ReportSettings& s : reportCatalogue())
        if (s.className == name || s.moduleCode() == name) return &s;
    return nullptr;
}

} // namespace jxc::reports
