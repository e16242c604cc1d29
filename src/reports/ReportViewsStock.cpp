// The dictionary entries of the stock, cash and bank, finance, analysis and point-of-sale reports and
// of the business log.
#include "ReportViewParts.h"
#include "StockReports.h"

namespace jxc::reports {

namespace {

// Module code as Latin-1, name as UTF-8. Columns and query fields are left empty for each caller
// to fill.
ReportView view(const char* module, const char* name, const QString& sql) {
    ReportView v;
    v.moduleCode = QString::fromLatin1(module);
    v.name = QString::fromUtf8(name);
    v.sql = sql;
    return v;
}

// The goods columns shared by most stock reports. The id and type code are read, not shown, and
// get the hidden width of 60.
ViewColumns goodsColumns() {
    return {col("GoodsCode", "货品编码", 80), col("GoodsName", "货品名称", 160), col("Unit", "单位", 40),
            hidden("GoodsId", "GoodsId"), hidden("GoodsTypeCode", "货品类别")};
}

// Code, name and type, appended to many of the reports' condition dialogs.
const QList<QueryField> kGoodsFields = {kGoodsCode, kGoodsName, kGoodsType};

// Stock on hand by store with the goods' cost.
ReportView currentStock() {
    // The inner select is wrapped so the "%s" condition can name its aliases, such as StoreCode,
    // GoodsCode or Amount. Amount treats a null price or quantity as 0: quantity 5 with a null
    // CPrice gives Amount 0, while the CPrice column itself stays null.
    ReportView v = view("frmRptStock_Curr", "当前库存明细表",
                        QStringLiteral("select * from (select s.StoreId, st.Code as StoreCode, st.Name as StoreName, "
                                       "g.GoodsId, g.Code as GoodsCode, g.Name as GoodsName, g.Unit1 as Unit, "
                                       "g.TypeCode as GoodsTypeCode, g.Model, COALESCE(s.Quantity, 0) as Quantity, "
                                       "g.CPrice, COALESCE(s.Quantity, 0) * COALESCE(g.CPrice, 0) as Amount from "
                                       "D_Stock s join B_Goods g on g.GoodsId = s.GoodsId join B_Store st on "
                                       "st.StoreId = s.StoreId) a where %s order by StoreCode, GoodsCode"));
    v.columns = {hidden("StoreCode", "仓库编码"), col("StoreName", "仓库", 90)};
    v.columns << goodsColumns() << col("Model", "规格型号", 90) << col("Quantity", "数量", 70)
              << col("CPrice", "成本价", 70) << col("Amount", "成本金额", 90) << hidden("StoreId", "StoreId");
    // The store field comes first, then the goods fields.
    v.queryFields = QList<QueryField>{kStore} + kGoodsFields;
    return v;
}

ReportView goodsStock() {
    // The statement's "%s" is filled later by the engine's last-"%s" rule, since store names
    // become column names.
    ReportView v = view("frmRptGoodsStock", "商品货位报表", goodsStockStatementWith(QString()));
    // The statement's own titles: the form shows the columns as the statement names them.
    for (const char* title : {"货品代码", "货品名称", "单位", "合计"}) {
        // Built blank and then overwritten, so the column keeps readOnly set by col.
        ViewColumn c = col("", "", 90);
        c.fieldName = c.title = QString::fromUtf8(title);
        v.columns << c;
    }
    // These fields name the goods columns Code, Name and TypeCode instead of the GoodsCode style
    // used elsewhere.
    QueryField code = qf("货品编码", "Code", 1, 1);
    QueryField name = qf("货品名称", "Name", 1, 1);
    QueryField type = qf("货品类别", "TypeCode", 4, 21);
    // tableName is set through pointers before the list is built, so the copies placed in
    // queryFields carry "a".
    for (QueryField* f : {&code, &name, &type})
        f->tableName = QStringLiteral("a");
    v.queryFields = {code, name, type};
    return v;
}

ReportView stockProcedure(const char* module, const char* name, const char* procedure, bool filter) {
    // arg fills only %1, so the "%s" after the procedure name stays for the condition text.
    ReportView v = view(module, name, QStringLiteral("Exec %1 %s").arg(QString::fromLatin1(procedure)));
    // "+" binds tighter than "<<", so the store is appended after the date and goods fields. The
    // filter adds a numeric field on the ending quantity.
    v.queryFields = QList<QueryField>{kBillDate} + kGoodsFields << kStore;
    if (filter) v.queryFields << qf("期末数量", "StockQty_E", 2, 1);
    return v;
}

// Goods whose stock is below their lower limit or above their upper limit, in all stores or per store.
ReportView stockAlert(const char* module, const char* name, bool lack, bool perStore) {
    // The two flags give four reports. lack picks the lower limit, the shortage and "<", and
    // otherwise the upper limit, the excess and ">". perStore picks which stock source and store
    // columns are used.
    const QString limit = lack ? QStringLiteral("DownQty") : QStringLiteral("TopQty");
    // Per store, only goods with a stock row in that store appear. Across stores, each goods row
    // is left-joined to its summed stock, so goods without stock rows count as 0.
    const QString stock = perStore ? QStringLiteral("D_Stock s join B_Goods g on g.GoodsId = s.GoodsId join B_Store "
                                                    "st on st.StoreId = s.StoreId")
                                   : QStringLiteral("B_Goods g left join (select GoodsId, sum(Quantity) as Quantity "
                                                    "from D_Stock group by GoodsId) s on s.GoodsId = g.GoodsId");
    const QString store = perStore ? QStringLiteral("s.StoreId, st.Code as StoreCode, st.Name as StoreName, ")
                                   : QString();
    // DownQty 10 with summed stock 4 gives LackQty 6. A missing stock row gives quantity 0 and
    // LackQty 10.
    const QString difference = lack ? QStringLiteral("g.DownQty - COALESCE(s.Quantity, 0) as LackQty")
                                    : QStringLiteral("COALESCE(s.Quantity, 0) - g.TopQty as OverQty");
    const QString test = lack ? QStringLiteral("COALESCE(s.Quantity, 0) < g.DownQty")
                              : QStringLiteral("COALESCE(s.Quantity, 0) > g.TopQty");
    // Goods must be stock goods with a limit above 0, so a null or 0 limit leaves them out. %2
    // appears twice and arg fills both places. %1 ends in ", " so an empty value still leaves
    // valid SQL. Per-store rows are ordered by store code first.
    ReportView v = view(module, name,
                        QStringLiteral("select * from (select %1g.GoodsId, g.Code as GoodsCode, g.Name as GoodsName, "
                                       "g.Unit1 as Unit, g.TypeCode as GoodsTypeCode, COALESCE(s.Quantity, 0) as "
                                       "Quantity, g.%2, %3 from %4 where g.IsStock = 1 and COALESCE(g.%2, 0) > 0 and "
                                       "%5) a where %s order by %6GoodsCode")
                            .arg(store, limit, difference, stock, test,
                                 perStore ? QStringLiteral("StoreCode, ") : QString()));
    if (perStore) v.columns << hidden("StoreCode", "仓库编码") << col("StoreName", "仓库", 90);
    v.columns << goodsColumns() << col("Quantity", "库存数量", 70)
              << col(lack ? "DownQty" : "TopQty", lack ? "库存下限" : "库存上限", 70)
              << col(lack ? "LackQty" : "OverQty", lack ? "短缺数量" : "超储数量", 70);
    if (perStore) v.columns << hidden("StoreId", "StoreId");
    v.queryFields = kGoodsFields;
    if (perStore) v.queryFields << kStore;
    return v;
}

// The move lines shared by the summary and the detail. The left joins keep a line whose store,
// employee or goods row is missing.
const char* kMoveLines =
    "select h.BillNo, h.BillDate, h.OutStoreId, o.Code as OutStoreCode, o.Name as OutStoreName, h.InStoreId, "
    "i.Code as InStoreCode, i.Name as InStoreName, h.EmployID as EmployId, e.Name as EmployName, d.ItemNo, "
    "d.GoodsId, g.Code as GoodsCode, g.Name as GoodsName, g.Unit1 as Unit, g.TypeCode as GoodsTypeCode, "
    "COALESCE(d.Quantity, 0) as Quantity, d.CPrice, COALESCE(d.Amount, 0) as Amount, h.Operator, d.Memo from "
    "D_MoveDetail d join D_Move h on h.BillNo = d.BillNo left join B_Store o on o.StoreId = h.OutStoreId left join "
    "B_Store i on i.StoreId = h.InStoreId left join B_Employ e on e.EmployID = h.EmployID left join B_Goods g on "
    "g.GoodsId = d.GoodsId";

// Both store fields reuse kStore's rType of 13.
QList<QueryField> moveFields() {
    return QList<QueryField>{kBillDate, kBillNo, qf("调出仓库", "OutStoreId", 6, 13), qf("调入仓库", "InStoreId", 6, 13)} +
           kGoodsFields;
}

ReportView moveSummary() {
    // The keys serve both as select list and group by, since %1 is filled at both places.
    const QString keys = QStringLiteral("OutStoreId, OutStoreCode, OutStoreName, InStoreId, InStoreCode, InStoreName, "
                                        "GoodsId, GoodsCode, GoodsName, Unit, GoodsTypeCode");
    // The condition applies to the lines before grouping, so it may test BillDate or BillNo, which
    // the summary does not return.
    ReportView v = view("frmRptMove_T", "仓库调拨汇总表",
                        QStringLiteral("select %1, sum(Quantity) as Quantity, sum(Amount) as Amount from (%2) a "
                                       "where %s group by %1 order by OutStoreCode, InStoreCode, GoodsCode")
                            .arg(keys, QString::fromUtf8(kMoveLines)));
    v.columns = {col("OutStoreName", "调出仓库", 90), col("InStoreName", "调入仓库", 90)};
    v.columns << goodsColumns() << col("Quantity", "数量", 70) << col("Amount", "成本金额", 90)
              << hidden("OutStoreId", "OutStoreId") << hidden("InStoreId", "InStoreId");
    v.queryFields = moveFields();
    return v;
}

ReportView moveDetail() {
    ReportView v = view("frmRptMove_D", "仓库调拨明细表",
                        QStringLiteral("select * from (%1) a where %s order by BillDate, BillNo, ItemNo")
                            .arg(QString::fromUtf8(kMoveLines)));
    v.columns = {col("BillDate", "开单日期", 80), col("BillNo", "单据编号", 110), col("OutStoreName", "调出仓库", 90),
                 col("InStoreName", "调入仓库", 90)};
    v.columns << goodsColumns() << col("Quantity", "数量", 70) << col("CPrice", "成本价", 70)
              << col("Amount", "成本金额", 90) << col("EmployName", "经手人", 60) << col("Operator", "制单人", 60)
              << col("Memo", "备注", 120);
    v.queryFields = moveFields();
    return v;
}

// BillType is derived from IsIn: 1 gives "其他入库", and 0 or null gives "其他出库". d.Price is named
// CPrice to match the other reports' cost price column.
const char* kInOutLines =
    "select h.BillNo, h.BillDate, case when h.IsIn = 1 then '其他入库' else '其他出库' end as BillType, h.TypeID as "
    "TypeId, t.Name as TypeName, h.StoreId, st.Code as StoreCode, st.Name as StoreName, h.RSUnit, d.ItemNo, "
    "d.GoodsId, g.Code as GoodsCode, g.Name as GoodsName, g.Unit1 as Unit, g.TypeCode as GoodsTypeCode, "
    "COALESCE(d.Quantity, 0) as Quantity, d.Price as CPrice, COALESCE(d.Amount, 0) as Amount, h.Operator, d.Memo "
    "from D_InOutDetail d join D_InOut h on h.BillNo = d.BillNo left join B_SIOType t on t.TypeID = h.TypeID left "
    "join B_Store st on st.StoreId = h.StoreId left join B_Goods g on g.GoodsId = d.GoodsId";

QList<QueryField> inOutFields() {
    return QList<QueryField>{kBillDate, kBillNo, qf("出入库类型", "TypeId", 6, 25), kStore} + kGoodsFields;
}

ReportView inOutSummary() {
    // BillType is a key, so the ins and outs of one goods item stay on separate rows. Only the
    // quantity is summed.
    const QString keys = QStringLiteral("BillType, TypeId, TypeName, GoodsId, GoodsCode, GoodsName, Unit, GoodsTypeCode");
    ReportView v = view("frmRptStockInOut_T", "其它出入库汇总表",
                        QStringLiteral("select %1, sum(Quantity) as Quantity from (%2) a where %s group by %1 "
                                       "order by BillType, TypeName, GoodsCode")
                            .arg(keys, QString::fromUtf8(kInOutLines)));
    v.columns = {col("BillType", "出入库", 70), col("TypeName", "出入库类型", 90)};
    v.columns << goodsColumns() << col("Quantity", "数量", 70) << hidden("TypeId", "TypeId");
    v.queryFields = inOutFields();
    return v;
}

ReportView inOutDetail() {
    ReportView v = view("frmRptStockInOut_D", "其它出入库明细表",
                        QStringLiteral("select * from (%1) a where %s order by BillDate, BillNo, ItemNo")
                            .arg(QString::fromUtf8(kInOutLines)));
    v.columns = {col("BillDate", "开单日期", 80), col("BillNo", "单据编号", 110), col("BillType", "出入库", 70),
                 col("TypeName", "出入库类型", 90),  col("StoreName", "仓库", 90),     col("RSUnit", "收发单位", 100)};
    v.columns << goodsColumns() << col("Quantity", "数量", 70) << col("CPrice", "成本价", 70)
              << col("Amount", "成本金额", 90) << col("Operator", "制单人", 60) << col("Memo", "备注", 120)
              << hidden("StoreCode", "仓库编码");
    v.queryFields = inOutFields();
    return v;
}

ReportView bankSummary() {
    // The condition text follows the procedure name, and the dialog offers the date and the
    // account code and name.
    ReportView v = view("frmRptBank_T", "现金银行汇总表", QStringLiteral("Exec BankInOut %s"));
    v.columns = {col("BankCode", "帐户编码", 80),        col("BankName", "帐户名称", 140),
                 col("Amount_Start", "期初余额", 90),     col("Amount_Add", "本期收入", 90),
                 col("Amount_Dec", "本期支出", 90),       col("Amount_End", "期末余额", 90),
                 hidden("BankId", "BankId")};
    v.queryFields = {kBillDate, qf("帐户编码", "BankCode", 1, 1), qf("帐户名称", "BankName", 1, 1)};
    return v;
}

ReportView bankDetail() {
    // EndAmount and RecNo come back from the statement as typed zeros, double and integer. No
    // query fields are set for this report.
    ReportView v = view("frmRptBank_D", "现金银行明细表",
                        QStringLiteral("select * from (select m.BankId, b.Code as BankCode, b.Name as BankName, "
                                       "m.BillDate, m.BillNo, m.BillType, m.AddAmount, m.DecAmount, CAST(0 AS DOUBLE "
                                       "PRECISION) as EndAmount, CAST(0 AS INTEGER) as RecNo, m.Memo from "
                                       "vRptBankMove m left join B_Bank b on b.BankID = m.BankId) a where %s order "
                                       "by BankCode, BillDate, BillNo"));
    v.columns = {col("RecNo", "序号", 40),          hidden("BankCode", "帐户编码"),  col("BankName", "帐户名称", 110),
                 col("BillDate", "日期", 80),       col("BillNo", "单据编号", 110),  col("BillType", "摘要", 90),
                 col("AddAmount", "收入金额", 90),   col("DecAmount", "支出金额", 90), col("EndAmount", "余额", 90),
                 col("Memo", "备注", 120),          hidden("BankId", "BankId")};
    return v;
}

// Expenses or other income by their type.
ReportView typedAmounts(const char* module, const char* name, const char* head, const char* prefix) {
    const QString p = QString::fromLatin1(prefix);
    // head names the bill table, and its lines are head plus "Detail". prefix "Expense" with head
    // "C_Expense" gives ExpenseCode and ExpenseName from C_ExpenseDetail joined to C_Expense.
    ReportView v = view(module, name,
                        QStringLiteral("select %1Code, %1Name, sum(Amount) as Amount from (select h.BillNo, "
                                       "h.BillDate, h.BankId, b.Name as BankName, h.EmployID as EmployId, "
                                       "d.IETypeCode as %1Code, t.Name as %1Name, COALESCE(d.Amount, 0) as Amount, "
                                       "h.Operator from %2Detail d join %2 h on h.BillNo = d.BillNo left join "
                                       "B_IEType t on t.Code = d.IETypeCode left join B_Bank b on b.BankID = "
                                       "h.BankId) a where %s group by %1Code, %1Name order by %1Code")
                            .arg(p, QString::fromLatin1(head)));
    // col and qf take const char*, so these byte arrays are kept alive as locals while their
    // constData is read.
    const QByteArray code = (p + QStringLiteral("Code")).toLatin1();
    const QByteArray nameField = (p + QStringLiteral("Name")).toLatin1();
    // An exact match only: "InCome" gets the income titles.
    const bool expense = p == QLatin1String("Expense");
    v.columns = {col(code.constData(), expense ? "费用类别编码" : "收入类别编码", 90),
                 col(nameField.constData(), expense ? "费用类别" : "收入类别", 140), col("Amount", "金额", 90)};
    v.queryFields = {kBillDate, kBillNo, qf(expense ? "费用类别编码" : "收入类别编码", code.constData(), 1, 1),
                     qf("帐户", "BankName", 1, 1), kOperator};
    return v;
}

ReportView profitStatement() {
    // The procedure gets the condition text, and the dialog offers only the bill date.
    ReportView v = view("frmRptProfitTotal", "经营情况表(利润表)", QStringLiteral("Exec ProfitTotal %s"));
    v.columns = {col("ItemNo", "行次", 40), col("ItemName", "项目", 180), col("Amount", "金额", 110)};
    v.queryFields = {kBillDate};
    return v;
}

// Quantities and amounts by a party and goods from the sales or purchase lines.
ReportView partyGoods(const char* module, const char* name, const char* lines, const char* key, const char* code,
                      const char* party, const char* codeTitle, const char* partyTitle, const QueryField& partyField) {
    // lines is a line view used straight in from, so the condition tests that view's own columns.
    // Rows are ordered by party code, then goods code.
    const QString keys = QStringLiteral("%1, %2, %3, GoodsId, GoodsCode, GoodsName, Unit, GoodsTypeCode")
                             .arg(QString::fromLatin1(key), QString::fromLatin1(code), QString::fromLatin1(party));
    ReportView v = view(module, name,
                        QStringLiteral("select %1, sum(Quantity) as Quantity, sum(Amount) as Amount, sum(TaxAmount) "
                                       "as TaxAmount, sum(Amount_T) as Amount_T from %2 where %s group by %1 order "
                                       "by %3, GoodsCode")
                            .arg(keys, QString::fromLatin1(lines), QString::fromLatin1(code)));
    v.columns = {col(code, codeTitle, 80), col(party, partyTitle, 130)};
    v.columns << goodsColumns() << col("Quantity", "数量", 70) << col("Amount", "金额", 90)
              << col("TaxAmount", "税额", 80) << col("Amount_T", "价税合计", 90) << hidden(key, key);
    // The same precedence: date, bill number and party come first, then the goods fields, the
    // store and the salesman.
    v.queryFields = QList<QueryField>{kBillDate, kBillNo, partyField} + kGoodsFields << kStore << kExeMan;
    return v;
}

ReportView history() {
    // Rows are ordered by date, then bill number.
    ReportView v = view("frmHistoryBill", "经营日志",
                        QStringLiteral("select * from vRptHistoryBill where %s order by BillDate, BillNo"));
    v.columns = {col("BillDate", "开单日期", 80), col("BillType", "单据类型", 110), col("BillNo", "单据编号", 120),
                 col("Amount", "金额", 90),       col("Operator", "制单人", 70),     col("Memo", "备注", 160)};
    v.queryFields = {kBillDate, kBillNo, kBillType, kOperator};
    return v;
}

ReportView posSummary(const char* module, const char* name, const char* key, const char* code, const char* party,
                      const char* codeTitle, const char* partyTitle) {
    const QString keys = QStringLiteral("%1, %2, %3")
                             .arg(QString::fromLatin1(key), QString::fromLatin1(code), QString::fromLatin1(party));
    // One PosBill row per bill, so count(*) is the bill count per key. The condition can test
    // BillDate and StoreId from the inner select. For OperatorId, rows group by id, code and name
    // and are ordered by OperatorCode.
    ReportView v = view(
        module, name,
        QStringLiteral("select %1, count(*) as BillCount, sum(Amount) as Amount, sum(RealAmount) as RealAmount, "
                       "sum(OAmount) as OAmount, sum(CardAmount1) as CardAmount1, sum(CardAmount2) as CardAmount2, "
                       "sum(CardAmount3) as CardAmount3 from (select p.BillNo, p.BillDate, p.StoreId, p.OperatorId, "
                       "o.Code as OperatorCode, o.Name as OperatorName, p.PosMachineId, m.MachineCode, "
                       "m.MachineName, p.ClassId, c.ClassCode, c.ClassName, COALESCE(p.Amount, 0) as Amount, "
                       "COALESCE(p.RealAmount, 0) as RealAmount, COALESCE(p.OAmount, 0) as OAmount, "
                       "COALESCE(p.CardAmount1, 0) as CardAmount1, COALESCE(p.CardAmount2, 0) as CardAmount2, "
                       "COALESCE(p.CardAmount3, 0) as CardAmount3 from PosBill p left join PosOperator o on "
                       "o.OperatorId = p.OperatorId left join PosMachine m on m.PosMachineId = p.PosMachineId left "
                       "join PosClassNo c on c.ClassId = p.ClassId) a where %s group by %1 order by %2")
            .arg(keys, QString::fromLatin1(code)));
    v.columns = {col(code, codeTitle, 80),           col(party, partyTitle, 120),      col("BillCount", "单数", 50),
                 col("Amount", "应收金额", 90),       col("RealAmount", "实收金额", 90), col("OAmount", "找零", 70),
                 col("CardAmount1", "现金", 80),      col("CardAmount2", "银行卡", 80), col("CardAmount3", "储值卡", 80),
                 hidden(key, key)};
    v.queryFields = {kBillDate, kStore};
    return v;
}

} // namespace

// A new list is built on every call, in dictionary order.
QList<ReportView> stockAndFinanceViews() {
    QList<ReportView> all;
    all << currentStock() << goodsStock();
    {
        // stockProcedure sets no columns, so each procedure report adds its own. This one passes
        // true for the ending-quantity field.
        ReportView v = stockProcedure("frmRptGoodsInOut_T", "库存数量汇总表", "GoodsInOutTotal", true);
        v.columns = goodsColumns();
        v.columns << col("CPrice", "成本价", 70) << col("StockQty_S", "期初数量", 80) << col("InQty", "入库数量", 80)
                  << col("OutQty", "出库数量", 80) << col("StockQty_E", "期末数量", 80);
        all << v;
    }
    {
        // The detail gets no ending-quantity field, because its columns carry none.
        ReportView v = stockProcedure("frmRptGoodsInOut_D", "库存数量明细表", "GoodsInOutDetail", false);
        v.columns = {col("BillDate", "日期", 80), col("BillNo", "单据编号", 110), col("BillType", "单据类型", 80),
                     hidden("StoreCode", "仓库编码"), col("StoreName", "仓库", 90)};
        v.columns << goodsColumns() << col("InQty", "入库数量", 80) << col("OutQty", "出库数量", 80)
                  << hidden("StoreId", "StoreId");
        all << v;
    }
    all << moveSummary() << moveDetail() << inOutSummary() << inOutDetail();
    all << stockAlert("frmRptStockLack_T", "库存不足报警", true, false)
        << stockAlert("frmRptStockOver_T", "库存积压报警", false, false)
        << stockAlert("frmRptStockLack_D", "库存不足报警(分仓库)", true, true)
        << stockAlert("frmRptStockOver_D", "库存积压报警(分仓库)", false, true);
    all << bankSummary() << bankDetail();
    all << typedAmounts("frmRptExpense_T", "费用汇总表", "C_Expense", "Expense")
        << typedAmounts("frmInCome_T", "其它收入汇总表", "C_Income", "InCome");
    all << profitStatement();
    all << partyGoods("frmRptClientGoods_T", "客户/货品销售汇总表", "vRptSaleLine", "ClientId", "ClientCode",
                      "ClientName", "客户编码", "客户", kClient)
        << partyGoods("frmRptStoreGoods_ST", "仓库/货品销售汇总表", "vRptSaleLine", "StoreId", "StoreCode",
                      "StoreName", "仓库编码", "仓库", kStore)
        << partyGoods("frmRptExeManGoods_ST", "业务员/货品销售汇总表", "vRptSaleLine", "ExeManId", "ExeManCode",
                      "ExeManName", "业务员编码", "业务员", kExeMan)
        << partyGoods("frmRptSupplierGoods_T", "供应商/货品进货汇总表", "vRptBuyLine", "SupplierId", "SupplierCode",
                      "SupplierName", "供应商编码", "供应商", kSupplier)
        << partyGoods("frmRptStoreGoods_BT", "仓库/货品进货汇总表", "vRptBuyLine", "StoreId", "StoreCode",
                      "StoreName", "仓库编码", "仓库", kStore)
        << partyGoods("frmRptExeManGoods_BT", "业务员/货品进货汇总表", "vRptBuyLine", "ExeManId", "ExeManCode",
                      "ExeManName", "业务员编码", "业务员", kExeMan);
    {
        // The purchase, sales and other stock movements share this one procedure row per goods
        // item.
        ReportView v = stockProcedure("frmRptInOutItem_T", "进销存一体表", "InOutItemTotal", true);
        v.columns = goodsColumns();
        v.columns << col("StockQty_S", "期初数量", 80) << col("BuyQty", "进货数量", 80) << col("BuyAmount", "进货金额", 90)
                  << col("SaleQty", "销售数量", 80) << col("SaleAmount", "销售金额", 90)
                  << col("OtherInQty", "其它入库", 80) << col("OtherOutQty", "其它出库", 80)
                  << col("StockQty_E", "期末数量", 80);
        all << v;
    }
    all << history();
    // Three POS summaries that differ only in the key they group by.
    all << posSummary("frmPosOperator_T", "收银员销售汇总表", "OperatorId", "OperatorCode", "OperatorName",
                      "收银员编码", "收银员")
        << posSummary("frmRptPosMachine_T", "POS机销售汇总表", "PosMachineId", "MachineCode", "MachineName",
                      "POS机编码", "POS机")
        << posSummary("frmRptClassNo_T", "班次销售汇总", "ClassId", "ClassCode", "ClassName", "班次编码", "班次");
    return all;
}

} // namespace jxc::reports
