// The stock, cash and bank and finance reports on small fixtures worked out by hand: the stock quantity
// summary and detail over every kind of movement with the end-quantity filter, goods by store with
// awkward store names, the cash and bank ledger with its opening and closing rows, the expense and
// income summaries, the profit statement adding up, and the business log's bill kinds.
#include "PostBills.h"
#include "ReportFixture.h"

#include "cli/AdminMessages.h"
#include "cli/ReportCommand.h"
#include "cli/StockCountCommands.h"
#include "db/Connection.h"
#include "reports/Ledger.h"
#include "reports/NumberFormat.h"
#include "reports/ReportEngine.h"
#include "reports/StockReports.h"

#include <QFile>

using namespace jxc;
using namespace jxc::reports;
using jxc::test::postBills;
using jxc::test::ReportTest;
using jxc::test::SaleLine;

namespace {

QJsonObject bill(const char* kind, const QJsonObject& head, const QJsonArray& lines = {}) {
    QJsonObject b{{"bill", kind}, {"head", head}};
    if (!lines.isEmpty()) b.insert("lines", lines);
    return b;
}

QJsonArray goods(const char* code, double quantity, double price = 10) {
    return {QJsonObject{{"Goods", code}, {"Quantity", quantity}, {"Price", price}}};
}

QueryCondition condition(const char* eName, const QString& op, const QString& value1, const QString& value2 = {}) {
    QueryCondition c;
    c.eName = QString::fromLatin1(eName);
    c.op = op;
    c.value1 = value1;
    c.value2 = value2;
    return c;
}

class StockReportTest : public ReportTest {
protected:
    static QDate day(const char* text) { return QDate::fromString(QString::fromLatin1(text), Qt::ISODate); }

    // G01 (螺丝) moved by every kind of bill, each posted through the bill engine:
    //   before May: bought 20 into store 01
    //   May, store 01: in 10 (purchase) + 1 (sales return) + 4 (other in) = 15; out 2 (purchase return)
    //     + 3 (credit sale) + 1 (cash sale) + 5 (other out) + 6 (moved to 02) + 2 (assembly) + 1 (draw) = 20
    //   May, store 02: in 6 (moved from 01); out 1 (count loss)
    //   June 1: bought 5 more into store 01 (after the window)
    // So over both stores: start 20, in 21, out 21, end 20; store 02 alone: 0, 6, 1, 5. G02 comes in by
    // the assembly: 0, 1, 0, 1.
    void stockFixture() {
        const QJsonArray g01 = {QJsonObject{{"Goods", "G01"}, {"Quantity", 1}}};
        postBills(*m_conn,
                  {bill("Buy", {{"BillDate", "2024-04-20"}, {"Supplier", "S01"}, {"Store", "01"}}, goods("G01", 20)),
                   bill("Buy", {{"BillDate", "2024-05-03"}, {"Supplier", "S01"}, {"Store", "01"}}, goods("G01", 10)),
                   bill("BReturn", {{"BillDate", "2024-05-04"}, {"Supplier", "S01"}, {"Store", "01"}, {"IsRCash", 0}},
                        goods("G01", 2)),
                   bill("Sale1", {{"BillDate", "2024-05-05"}, {"Client", "C01"}, {"Store", "01"}}, goods("G01", 3, 20)),
                   bill("Sale2", {{"BillDate", "2024-05-06"}, {"Client", "C01"}, {"Store", "01"}, {"Bank", "01"}},
                        goods("G01", 1, 20)),
                   bill("SReturn", {{"BillDate", "2024-05-07"}, {"Client", "C01"}, {"Store", "01"}, {"IsRCash", 0}},
                        goods("G01", 1, 20)),
                   bill("StockInOut", {{"BillDate", "2024-05-08"}, {"SIOType", "001"}, {"Store", "01"}, {"RSUnit", "友邻"}},
                        QJsonArray{QJsonObject{{"Goods", "G01"}, {"Quantity", 4}}}),
                   bill("StockInOut", {{"BillDate", "2024-05-09"}, {"SIOType", "003"}, {"Store", "01"}, {"RSUnit", "友邻"}},
                        QJsonArray{QJsonObject{{"Goods", "G01"}, {"Quantity", 5}}}),
                   bill("Move", {{"BillDate", "2024-05-10"}, {"OutStore", "01"}, {"InStore", "02"}},
                        QJsonArray{QJsonObject{{"Goods", "G01"}, {"Quantity", 6}}}),
                   bill("Check", {{"BillDate", "2024-05-11"}, {"Store", "02"}},
                        QJsonArray{QJsonObject{{"Goods", "G01"}, {"Quantity", -1}}}),
                   bill("Combine", {{"BillDate", "2024-05-12"}, {"Store", "01"}, {"Goods", "G02"}, {"Quantity", 1}},
                        QJsonArray{QJsonObject{{"Goods", "G01"}, {"Quantity", 2}}}),
                   bill("DrawItem", {{"BillDate", "2024-05-13"}, {"Store", "01"}, {"Employ", "E01"}}, g01),
                   bill("Buy", {{"BillDate", "2024-06-01"}, {"Supplier", "S01"}, {"Store", "01"}}, goods("G01", 5))});
    }
};
JXC_INSTANTIATE_BACKENDS(StockReportTest);

const QStringList kQty = {"GoodsCode", "StockQty_S", "InQty", "OutQty", "StockQty_E"};

TEST_P(StockReportTest, StockQuantitySummaryOverEveryKindWithTheEndFilter) {
    stockFixture();
    ASSERT_EQ(count("select count(*) from D_Stock where GoodsId=1 and StoreId=1 and Quantity=20"), 1);
    ReportEngine engine(*m_conn, report("TfrmRptGoodsInOut_T"));
    engine.setDefaults(m_today);
    EXPECT_EQ(engine.condition(), "'2024-05-02','2024-06-01','','','',-1,'',"
                                  "'2024-06-01','2024-06-01','2024-06-01','2024-06-01','2024-07-01'");
    EXPECT_EQ(engine.caption(), "[时间段：2024-05-02 至 2024-06-01]");
    DataSet result;
    QString error;
    const QString caption = "[ 开单日期 ... ]";
    StockQuery may;
    may.start = QDate(2024, 5, 1);
    may.end = QDate(2024, 5, 31);
    ASSERT_TRUE(runStockQuantity(engine, may, caption, result, &error)) << error.toStdString();
    EXPECT_EQ(rows(result, kQty), (QStringList{"G01|20.00|21.00|21.00|20.00", "G02|0.00|1.00|0.00|1.00"}));

    // Store 02 alone, through the condition rows as the dialog keeps them.
    QList<QueryCondition> rowsOfDialog = {condition("BillDate", "介于", "2024-05-01", "2024-05-31"),
                                          condition("StoreId", "等于", "2")};
    ASSERT_TRUE(runStockQuantity(engine, stockQueryFrom(rowsOfDialog, true), caption, result, &error));
    EXPECT_EQ(rows(result, kQty), QStringList{"G01|0.00|6.00|1.00|5.00"});

    // A typed "%" or "_" of a goods name, code or type code matches only itself: here no goods.
    for (const char* field : {"GoodsName", "GoodsCode", "GoodsTypeCode"}) {
        for (const char* typed : {"%", "_"}) {
            SCOPED_TRACE(std::string(field) + " " + typed);
            rowsOfDialog = {condition("BillDate", "介于", "2024-05-01", "2024-05-31"), condition(field, "包含", typed)};
            ASSERT_TRUE(runStockQuantity(engine, stockQueryFrom(rowsOfDialog, true), caption, result, &error))
                << error.toStdString();
            EXPECT_EQ(result.RecordCount(), 0);
        }
    }
    rowsOfDialog = {condition("BillDate", "介于", "2024-05-01", "2024-05-31"), condition("GoodsName", "包含", "丝")};
    ASSERT_TRUE(runStockQuantity(engine, stockQueryFrom(rowsOfDialog, true), caption, result, &error));
    EXPECT_EQ(rows(result, kQty), QStringList{"G01|20.00|21.00|21.00|20.00"});

    // The end-quantity filter: only G01 ends above 5, and the grid's sums follow the visible rows.
    rowsOfDialog = {condition("BillDate", "介于", "2024-05-01", "2024-05-31"), condition("StockQty_E", "大于", "5")};
    const StockQuery filtered = stockQueryFrom(rowsOfDialog, true);
    EXPECT_EQ(filtered.filter, "StockQty_E>5");
    ASSERT_TRUE(runStockQuantity(engine, filtered, caption, result, &error)) << error.toStdString();
    EXPECT_EQ(rows(result, kQty), QStringList{"G01|20.00|21.00|21.00|20.00"});
    EXPECT_NEAR(ReportEngine::gridSums(result, {"StockQty_E"}).value("StockQty_E"), 20, 1e-9);
    // A later search without the row shows every row again.
    rowsOfDialog.removeLast();
    ASSERT_TRUE(runStockQuantity(engine, stockQueryFrom(rowsOfDialog, true), caption, result, &error));
    EXPECT_EQ(result.RecordCount(), 2);
    EXPECT_NEAR(ReportEngine::gridSums(result, {"StockQty_E"}).value("StockQty_E"), 21, 1e-9);

    // Operators of the filter; anything else filters nothing.
    EXPECT_EQ(stockQtyFilter("大于等于", "0"), "StockQty_E>=0");
    EXPECT_EQ(stockQtyFilter("小于", "2.5"), "StockQty_E<2.5");
    EXPECT_EQ(stockQtyFilter("不等于", "1"), "StockQty_E<>1");
    EXPECT_EQ(stockQtyFilter("包含", "1"), "1=1");
    EXPECT_EQ(stockQtyFilter("等于", "x"), "1=1");
}

// The summary's row opens the detail by the goods' name within its days and store: one row per
// movement, each opening its bill's form.
TEST_P(StockReportTest, StockQuantityDetailFromTheSummary) {
    stockFixture();
    ReportEngine summary(*m_conn, report("TfrmRptGoodsInOut_T"));
    StockQuery may;
    may.start = QDate(2024, 5, 1);
    may.end = QDate(2024, 5, 31);
    DataSet result;
    ASSERT_TRUE(runStockQuantity(summary, may, "[时间段：2024-05-01 至 2024-05-31]", result));
    ASSERT_TRUE(result.Locate("GoodsCode", "G01"));
    const auto drill = summary.drillDown(result);
    ASSERT_TRUE(drill);
    EXPECT_EQ(drill->className, "TfrmRptGoodsInOut_D");
    EXPECT_EQ(drill->condition, "'2024-05-01','2024-05-31','','螺丝','',-1,'',"
                                "'2024-05-01','2024-06-01','2024-05-01','2024-06-01','2024-06-01'");
    EXPECT_EQ(drill->caption, "[货品名称 包含 螺丝  时间段：2024-05-01 至 2024-05-31]");

    ReportEngine detail(*m_conn, report("TfrmRptGoodsInOut_D"));
    detail.setCondition(drill->condition, drill->caption);
    DataSet lines;
    QString error;
    ASSERT_TRUE(detail.run(lines, &error)) << error.toStdString();
    const QStringList moves = rows(lines, {"BillType", "StoreId", "InQty", "OutQty"});
    EXPECT_EQ(moves, (QStringList{"进货开单|1.00|10.00|0.00", "进货退货|1.00|0.00|2.00", "销售开单|1.00|0.00|3.00",
                                  "现款销售|1.00|0.00|1.00", "销售退货|1.00|1.00|0.00", "其他入库|1.00|4.00|0.00",
                                  "其他出库|1.00|0.00|5.00", "仓库调出|1.00|0.00|6.00", "仓库调入|2.00|6.00|0.00",
                                  "库存盘点|2.00|0.00|1.00", "组装减少|1.00|0.00|2.00", "领料出库|1.00|0.00|1.00"}))
        << moves.join('\n').toStdString();
    const QHash<QString, QString> forms = {{"进货开单", "TfrmBuy"},       {"进货退货", "TfrmBReturn"},
                                           {"销售开单", "TfrmSale1"},     {"现款销售", "TfrmSale2"},
                                           {"销售退货", "TfrmSReturn"},   {"其他入库", "TfrmStockInOut"},
                                           {"其他出库", "TfrmStockInOut"}, {"仓库调入", "TfrmMove"},
                                           {"仓库调出", "TfrmMove"},      {"库存盘点", "TfrmCheck"},
                                           {"组装减少", "TfrmCombine"},   {"领料出库", "TfrmDrawItem"}};
    for (auto it = forms.cbegin(); it != forms.cend(); ++it)
        EXPECT_EQ(detail.billFormFor(it.key()), it.value()) << it.key().toStdString();
    EXPECT_EQ(detail.billFormFor("期初结存"), "");

    // 进销存一体表 splits the same movements: purchases 8 (10 less the return of 2), sales 3 (4 less the
    // return of 1), the other movements in 10 (other in 4, moved in 6) and out 15 (other out 5, moved out
    // 6, count 1, assembly 2, draw 1).
    ReportEngine item(*m_conn, report("TfrmRptInOutItem_T"));
    ASSERT_TRUE(runStockQuantity(item, may, "", result, &error)) << error.toStdString();
    ASSERT_TRUE(result.Locate("GoodsCode", "G01"));
    EXPECT_EQ(rows(result, {"StockQty_S", "BuyQty", "SaleQty", "OtherInQty", "OtherOutQty", "StockQty_E"}).first(),
              "20.00|8.00|3.00|10.00|15.00|20.00");
}

// A column per store in B_Store order named after the store, whatever its name holds (a double quote
// is left out of the title); a name given twice carries its code.
TEST_P(StockReportTest, GoodsByStoreWithAwkwardStoreNames) {
    run("insert into B_Store(StoreId,Code,Name) values(3,'03',:n),(4,'04','主仓库')", {{"n", "北\"]'库%s"}});
    run("insert into D_Stock(GoodsId,StoreId,Quantity) values(1,1,5),(1,2,3),(1,3,2),(2,3,7),(2,4,1)");
    ReportEngine engine(*m_conn, report("TfrmRptGoodsStock"));
    engine.setDefaults(m_today);
    DataSet result;
    QString error;
    ASSERT_TRUE(engine.run(result, &error)) << error.toStdString() << "\n" << engine.statement().toStdString();
    QStringList names;
    for (int i = 0; i < result.FieldCount(); ++i)
        names << result.Fields(i).FieldName();
    EXPECT_EQ(names, (QStringList{"货品代码", "货品名称", "单位", "主仓库", "分仓库", "北]'库%s", "主仓库(04)", "合计"}));
    EXPECT_EQ(rows(result, names), (QStringList{"G01|螺丝|个|5.00|3.00|2.00|0.00|10.00",
                                                "G02|螺母|个|0.00|0.00|7.00|1.00|8.00",
                                                "G03|垫片|片|0.00|0.00|0.00|0.00|0.00"}));
    // A condition on the goods still applies.
    EXPECT_EQ(engine.search("a.Code='G02'", "[ G02 ]", result, &error), ReportEngine::Search::Ran) << error.toStdString();
    EXPECT_EQ(result.RecordCount(), 1);
}

// The current stock reads alike in every figure: thousands separators throughout, the cost price in at
// most the four decimals a cost is kept in, amounts as money.
TEST_P(StockReportTest, CurrentStockFiguresReadAlike) {
    run("update B_Goods set CPrice=5.285714 where GoodsId=1");
    run("update B_Goods set CPrice=2.5 where GoodsId=2");
    run("insert into D_Stock(GoodsId,StoreId,Quantity) values(1,1,1554),(2,1,3)");
    ReportEngine engine(*m_conn, report("TfrmRptStock_Curr"));
    engine.setDefaults(m_today);
    DataSet result;
    QString error;
    ASSERT_TRUE(engine.run(result, &error)) << error.toStdString();
    const auto shown = [&result](const QStringList& fields) {
        QStringList out;
        for (int r = 0; r < result.RecordCount(); ++r) {
            QStringList cells;
            for (const QString& f : fields)
                cells << result.displayTextAt(r, result.fieldIndex(f));
            out << cells.join('|');
        }
        return out;
    };
    engine.applyCostMask(result, true);
    applyNumberFormats(result);
    EXPECT_EQ(shown({"GoodsCode", "Quantity", "CPrice", "Amount"}),
              (QStringList{"G01|1,554|5.2857|8,214.00", "G02|3|2.50|7.50"}));
    engine.applyCostMask(result, false);
    EXPECT_EQ(shown({"GoodsCode", "CPrice", "Amount"}), (QStringList{"G01|******|******", "G02|******|******"}));
}

// Moves and other in/out bills in May (after buying G01 20 at 10 and G02 10 at 4 into store 01), and one
// of each on June 1, outside the window.
class MovementReportTest : public StockReportTest {
protected:
    static QJsonArray lines(std::initializer_list<std::pair<const char*, double>> quantities) {
        QJsonArray out;
        for (const auto& [code, qty] : quantities)
            out << QJsonObject{{"Goods", code}, {"Quantity", qty}};
        return out;
    }
    static QJsonObject move(const char* date, const char* from, const char* to, const QJsonArray& goodsLines) {
        return bill("Move", {{"BillDate", date}, {"OutStore", from}, {"InStore", to}}, goodsLines);
    }
    static QJsonObject inOut(const char* date, const char* type, const char* store, const QJsonArray& goodsLines) {
        return bill("StockInOut", {{"BillDate", date}, {"SIOType", type}, {"Store", store}, {"RSUnit", "友邻"}},
                    goodsLines);
    }
    void SetUp() override {
        StockReportTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        postBills(*m_conn, {bill("Buy", {{"BillDate", "2024-04-20"}, {"Supplier", "S01"}, {"Store", "01"}},
                                 QJsonArray{QJsonObject{{"Goods", "G01"}, {"Quantity", 20}, {"Price", 10}},
                                            QJsonObject{{"Goods", "G02"}, {"Quantity", 10}, {"Price", 4}}})});
    }
    QStringList runReport(const char* className, QStringList fields, const QDate& end = QDate(2024, 5, 31)) {
        ReportEngine engine(*m_conn, report(className));
        if (report(className).windowDays < 0)
            engine.setDefaults(m_today); // the alerts have no dates
        else
            engine.setWindow(QDate(2024, 5, 1), end);
        DataSet result;
        QString error;
        if (!engine.run(result, &error)) return {"error: " + error};
        return rows(result, fields);
    }
};
JXC_INSTANTIATE_BACKENDS(MovementReportTest);

// Moves are summed per direction and goods at the cost price; the detail lists each line.
TEST_P(MovementReportTest, MoveSummaryAndDetail) {
    postBills(*m_conn, {move("2024-05-10", "01", "02", lines({{"G01", 6}, {"G02", 3}})),
                        move("2024-05-15", "01", "02", lines({{"G01", 2}})),
                        move("2024-05-20", "02", "01", lines({{"G01", 1}})),
                        move("2024-06-01", "01", "02", lines({{"G01", 1}}))});
    EXPECT_EQ(runReport("TfrmRptMove_T", {"OutStoreName", "InStoreName", "GoodsCode", "Quantity", "Amount"}),
              (QStringList{"主仓库|分仓库|G01|8.00|80.00", "主仓库|分仓库|G02|3.00|12.00", "分仓库|主仓库|G01|1.00|10.00"}));

    // The drill-down from a summary row lists that goods' moves in the window, both ways.
    ReportEngine summary(*m_conn, report("TfrmRptMove_T"));
    summary.setWindow(QDate(2024, 5, 1), QDate(2024, 5, 31));
    DataSet result;
    QString error;
    ASSERT_TRUE(summary.run(result, &error)) << error.toStdString();
    ASSERT_TRUE(result.Locate("GoodsCode", "G01"));
    const auto drill = summary.drillDown(result);
    ASSERT_TRUE(drill);
    EXPECT_EQ(drill->className, "TfrmRptMove_D");
    ReportEngine detail(*m_conn, report("TfrmRptMove_D"));
    detail.setCondition(drill->condition, drill->caption);
    ASSERT_TRUE(detail.run(result, &error)) << error.toStdString();
    EXPECT_EQ(rows(result, {"BillDate", "GoodsCode", "Quantity"}),
              (QStringList{"2024-05-10|G01|6.00", "2024-05-15|G01|2.00", "2024-05-20|G01|1.00"}));

    detail.setWindow(QDate(2024, 5, 1), QDate(2024, 5, 31));
    ASSERT_TRUE(detail.run(result, &error)) << error.toStdString();
    EXPECT_EQ(rows(result, {"BillDate", "OutStoreName", "InStoreName", "GoodsCode", "Quantity", "CPrice", "Amount"}),
              (QStringList{"2024-05-10|主仓库|分仓库|G01|6.00|10.00|60.00", "2024-05-10|主仓库|分仓库|G02|3.00|4.00|12.00",
                           "2024-05-15|主仓库|分仓库|G01|2.00|10.00|20.00",
                           "2024-05-20|分仓库|主仓库|G01|1.00|10.00|10.00"}));
    const QHash<QString, double> sums = detail.footerSums(result);
    EXPECT_NEAR(sums.value("Quantity"), 12, 1e-9);
    EXPECT_NEAR(sums.value("Amount"), 102, 1e-9);
    // A condition on the goods keeps its lines only.
    EXPECT_EQ(detail.search("GoodsCode='G02'", "[ G02 ]", result, &error), ReportEngine::Search::Ran)
        << error.toStdString();
    EXPECT_EQ(rows(result, {"GoodsCode", "Quantity"}), QStringList{"G02|3.00"});
}

// Other in and out bills per direction, type and goods; the detail with the store and the cost.
TEST_P(MovementReportTest, OtherInOutSummaryAndDetail) {
    postBills(*m_conn, {inOut("2024-05-08", "001", "01", lines({{"G01", 4}, {"G02", 2}})),
                        inOut("2024-05-09", "003", "01", lines({{"G01", 5}})),
                        inOut("2024-05-12", "001", "02", lines({{"G01", 1}})),
                        inOut("2024-06-01", "001", "01", lines({{"G01", 9}}))});
    EXPECT_EQ(runReport("TfrmRptStockInOut_T", {"BillType", "TypeName", "GoodsCode", "Quantity"}),
              (QStringList{"其他入库|借进|G01|5.00", "其他入库|借进|G02|2.00", "其他出库|借出|G01|5.00"}));
    EXPECT_EQ(runReport("TfrmRptStockInOut_D", {"BillDate", "BillType", "StoreName", "GoodsCode", "Quantity"}),
              (QStringList{"2024-05-08|其他入库|主仓库|G01|4.00", "2024-05-08|其他入库|主仓库|G02|2.00",
                           "2024-05-09|其他出库|主仓库|G01|5.00", "2024-05-12|其他入库|分仓库|G01|1.00"}));
    // Up to June 1 the later bill comes in too.
    EXPECT_EQ(runReport("TfrmRptStockInOut_T", {"GoodsCode", "Quantity"}, m_today).first(), "G01|14.00");
}

// Limits: G01 at least 10, at most 30; G02 at least 5, at most 8; G03 at least 2 and never stocked; a
// goods kept without stock is never reported. Stock: G01 4 + 3, G02 9 + 2 in stores 01 and 02. Over all
// stores G01 (7) and G03 (0) lack, G02 (11) is over; per store G01 lacks in both, G02 lacks in 02 and
// is over in 01, and G03 has no store to lack in.
TEST_P(MovementReportTest, LackAndOverAlerts) {
    run("delete from D_Stock");
    run("update B_Goods set DownQty=10,TopQty=30 where GoodsId=1");
    run("update B_Goods set DownQty=5,TopQty=8 where GoodsId=2");
    run("update B_Goods set DownQty=2,TopQty=0 where GoodsId=3");
    run("insert into B_Goods(GoodsId,Code,Name,Unit1,IsStock,DownQty,TopQty) values(4,'G04','安装','次',0,3,1)");
    run("insert into D_Stock(GoodsId,StoreId,Quantity) values(1,1,4),(1,2,3),(2,1,9),(2,2,2),(4,1,5)");
    EXPECT_EQ(runReport("TfrmRptStockLack_T", {"GoodsCode", "Quantity", "DownQty", "LackQty"}),
              (QStringList{"G01|7.00|10.00|3.00", "G03|0.00|2.00|2.00"}));
    EXPECT_EQ(runReport("TfrmRptStockOver_T", {"GoodsCode", "Quantity", "TopQty", "OverQty"}),
              QStringList{"G02|11.00|8.00|3.00"});
    EXPECT_EQ(runReport("TfrmRptStockLack_D", {"StoreName", "GoodsCode", "Quantity", "DownQty", "LackQty"}),
              (QStringList{"主仓库|G01|4.00|10.00|6.00", "分仓库|G01|3.00|10.00|7.00", "分仓库|G02|2.00|5.00|3.00"}));
    EXPECT_EQ(runReport("TfrmRptStockOver_D", {"StoreName", "GoodsCode", "Quantity", "TopQty", "OverQty"}),
              QStringList{"主仓库|G02|9.00|8.00|1.00"});

    ReportEngine lack(*m_conn, report("TfrmRptStockLack_D"));
    lack.setDefaults(m_today);
    DataSet result;
    QString error;
    ASSERT_TRUE(lack.run(result, &error)) << error.toStdString();
    EXPECT_NEAR(lack.footerSums(result).value("LackQty"), 16, 1e-9);
    EXPECT_EQ(lack.search("StoreId=2", "[ 分仓库 ]", result, &error), ReportEngine::Search::Ran) << error.toStdString();
    EXPECT_EQ(rows(result, {"GoodsCode"}), (QStringList{"G01", "G02"}));
}

// The goods summaries by party: the sales by client (returns taken off) and the purchases by supplier.
TEST_P(MovementReportTest, SalesByClientAndPurchasesBySupplier) {
    postBills(*m_conn,
              {bill("Buy", {{"BillDate", "2024-05-02"}, {"Supplier", "S02"}, {"Store", "01"}}, goods("G02", 5, 4)),
               bill("BReturn", {{"BillDate", "2024-05-03"}, {"Supplier", "S02"}, {"Store", "01"}, {"IsRCash", 0}},
                    goods("G02", 1, 4)),
               bill("Sale1", {{"BillDate", "2024-05-05"}, {"Client", "C01"}, {"Store", "01"}}, goods("G01", 3, 20)),
               bill("Sale2", {{"BillDate", "2024-05-06"}, {"Client", "C01"}, {"Store", "01"}, {"Bank", "01"}},
                    goods("G01", 1, 20)),
               bill("SReturn", {{"BillDate", "2024-05-07"}, {"Client", "C01"}, {"Store", "01"}, {"IsRCash", 0}},
                    goods("G01", 1, 20)),
               bill("Sale1", {{"BillDate", "2024-05-09"}, {"Client", "C02"}, {"Store", "01"}}, goods("G02", 2, 5))});
    EXPECT_EQ(runReport("TfrmRptClientGoods_T", {"ClientCode", "GoodsCode", "Quantity", "Amount", "Amount_T"}),
              (QStringList{"C01|G01|3.00|60.00|60.00", "C02|G02|2.00|10.00|10.00"}));
    // April's purchase from S01 is outside the window.
    EXPECT_EQ(runReport("TfrmRptSupplierGoods_T", {"SupplierCode", "GoodsCode", "Quantity", "Amount"}),
              QStringList{"S02|G02|4.00|16.00"});
}

// The point-of-sale summaries run and stay empty while there are no POS bills.
TEST_P(MovementReportTest, PosSummariesRunEmpty) {
    for (const char* name : {"TfrmPosOperator_T", "TfrmRptPosMachine_T", "TfrmRptClassNo_T"})
        EXPECT_EQ(runReport(name, {"Amount"}), QStringList{}) << name;
}

class BankReportTest : public StockReportTest {
protected:
    // Cash (01) opens with 100 and gets 50 in April: 150 at the start of May. In May: a cash sale +30, an
    // expense -40, a receipt +20, a transfer of 60 to the bank (02); on June 1 other income +10.
    void bankFixture() {
        run("update B_Bank set FirstAmount=100,Amount=100 where BankID=1");
        run("insert into B_Bank(BankID,Code,Name,FirstAmount,Amount) values(2,'02','工商银行',0,0)");
        run("insert into B_IEType(Code,Name,Flag) values('001001','房租',0),('001002','快递',0),('002001','利息',1)");
        postBills(*m_conn,
                  {bill("Buy", {{"BillDate", "2024-04-20"}, {"Supplier", "S01"}, {"Store", "01"}}, goods("G01", 20)),
                   bill("Income", {{"BillDate", "2024-04-25"}, {"Bank", "01"}},
                        QJsonArray{QJsonObject{{"IEType", "002001"}, {"Amount", 50}}}),
                   bill("Sale2", {{"BillDate", "2024-05-03"}, {"Client", "C01"}, {"Store", "01"}, {"Bank", "01"}},
                        goods("G01", 1, 30)),
                   bill("Expense", {{"BillDate", "2024-05-05"}, {"Bank", "01"}},
                        QJsonArray{QJsonObject{{"IEType", "001001"}, {"Amount", 30}},
                                   QJsonObject{{"IEType", "001002"}, {"Amount", 10}}}),
                   bill("Charge", {{"BillDate", "2024-05-06"}, {"Client", "C01"}, {"ChargeStyle", "直接收款"},
                                   {"Bank", "01"}, {"Amount", 20}}),
                   bill("BankInOut", {{"BillDate", "2024-05-07"}, {"OutBank", "01"}, {"InBank", "02"}, {"Amount", 60}}),
                   bill("Income", {{"BillDate", "2024-06-01"}, {"Bank", "01"}},
                        QJsonArray{QJsonObject{{"IEType", "002001"}, {"Amount", 10}}})});
    }
};
JXC_INSTANTIATE_BACKENDS(BankReportTest);

TEST_P(BankReportTest, LedgerWithOpeningAndClosingRows) {
    bankFixture();
    ReportEngine summary(*m_conn, report("TfrmRptBank_T"));
    summary.setWindow(QDate(2024, 5, 1), QDate(2024, 5, 31));
    DataSet totals;
    QString error;
    ASSERT_TRUE(summary.run(totals, &error)) << error.toStdString();
    EXPECT_EQ(rows(totals, {"BankCode", "Amount_Start", "Amount_Add", "Amount_Dec", "Amount_End"}),
              (QStringList{"01|150.00|50.00|100.00|100.00", "02|0.00|60.00|0.00|60.00"}));

    ReportEngine detail(*m_conn, report("TfrmRptBank_D"));
    detail.setDefaults(m_today);
    EXPECT_EQ(detail.condition(), " 1=2 ");
    DataSet result;
    ASSERT_TRUE(detail.run(result, &error)) << error.toStdString();
    EXPECT_EQ(result.RecordCount(), 0);
    ASSERT_TRUE(runBankDetail(detail, result, QDate(2024, 5, 1), QDate(2024, 5, 31), 1, &error)) << error.toStdString();
    EXPECT_EQ(rows(result, {"RecNo", "BankName", "BillType", "AddAmount", "DecAmount", "EndAmount"}),
              (QStringList{"1.00|现金|期初结存|||150.00", "2.00|现金|现款销售|30.00|0.00|180.00",
                           "3.00|现金|费用开支|0.00|40.00|140.00", "4.00|现金|销售收款|20.00|0.00|160.00",
                           "5.00|现金|帐户转出|0.00|60.00|100.00", "6.00|现金|期未结存|||100.00"}));
    EXPECT_EQ(detail.billFormFor("期初结存"), "");
    EXPECT_EQ(detail.billFormFor("期未结存"), "");
    EXPECT_EQ(detail.billFormFor("帐户转出"), "TfrmBankInOut");
    EXPECT_EQ(detail.billFormFor("销售收款"), "TfrmCharge");

    // Up to June 1 the ledger ends where the engine's kept balance is.
    summary.setWindow(QDate(2024, 5, 1), m_today);
    ASSERT_TRUE(summary.run(totals, &error));
    ASSERT_TRUE(totals.Locate("BankCode", "01"));
    EXPECT_NEAR(totals.FieldByName("Amount_End").AsFloat(),
                m_conn->scalar("select Amount from B_Bank where BankID=1").toDouble(), 1e-9);
    EXPECT_NEAR(totals.FieldByName("Amount_End").AsFloat(), 110, 1e-9);
}

// An account moves by cents, half away from zero: the ledger runs on what moved it. Account 01 holds 3000;
// two cash sales of 1 x 10.475 are posted, and two older ones are stored as a set made before amounts
// were kept in cents holds them (10.475, the account moved by 10.48 each).
TEST_P(BankReportTest, LedgerRunsOnWhatMovedTheAccount) {
    run("update B_Bank set FirstAmount=3000,Amount=3000 where BankID=1");
    const QJsonObject cashSale{{"Client", "C01"}, {"Store", "01"}, {"Bank", "01"}};
    QJsonObject first = cashSale, second = cashSale;
    first.insert("BillDate", "2024-05-03");
    second.insert("BillDate", "2024-05-04");
    postBills(*m_conn, {bill("Buy", {{"BillDate", "2024-04-20"}, {"Supplier", "S01"}, {"Store", "01"}}, goods("G01", 20)),
                        bill("Sale2", first, goods("G01", 1, 10.475)), bill("Sale2", second, goods("G01", 1, 10.475))});
    run("insert into O_Sale2(BillNo,BillDate,ClientId,StoreId,BankId,Amount) values"
        "('OLD1',:d1,1,1,1,10.475),('OLD2',:d2,1,1,1,10.475)",
        {{"d1", day("2024-05-05")}, {"d2", day("2024-05-06")}});
    run("update B_Bank set Amount=Amount+20.96 where BankID=1");
    const double held = m_conn->scalar("select Amount from B_Bank where BankID=1").toDouble();
    EXPECT_NEAR(held, 3041.92, 1e-9);

    ReportEngine summary(*m_conn, report("TfrmRptBank_T"));
    summary.setWindow(QDate(2024, 5, 1), QDate(2024, 5, 31));
    DataSet totals;
    QString error;
    ASSERT_TRUE(summary.run(totals, &error)) << error.toStdString();
    ASSERT_TRUE(totals.Locate("BankCode", "01"));
    EXPECT_NEAR(totals.FieldByName("Amount_Add").AsFloat(), 41.92, 1e-9);
    EXPECT_NEAR(totals.FieldByName("Amount_End").AsFloat(), held, 1e-9);

    ReportEngine detail(*m_conn, report("TfrmRptBank_D"));
    DataSet result;
    ASSERT_TRUE(runBankDetail(detail, result, QDate(2024, 5, 1), QDate(2024, 5, 31), 1, &error)) << error.toStdString();
    EXPECT_EQ(rows(result, {"BillType", "AddAmount", "EndAmount"}),
              (QStringList{"期初结存||3000.00", "现款销售|10.48|3010.48", "现款销售|10.48|3020.96",
                           "现款销售|10.48|3031.44", "现款销售|10.48|3041.92", "期未结存||3041.92"}));
    ASSERT_TRUE(result.Last());
    EXPECT_NEAR(result.FieldByName("EndAmount").AsFloat(), held, 1e-9);
}

TEST_P(BankReportTest, ExpenseAndIncomeSummaries) {
    bankFixture();
    postBills(*m_conn, {bill("Expense", {{"BillDate", "2024-05-20"}, {"Bank", "02"}},
                             QJsonArray{QJsonObject{{"IEType", "001001"}, {"Amount", 25}}})});
    ReportEngine expense(*m_conn, report("TfrmRptExpense_T"));
    expense.setWindow(QDate(2024, 5, 1), QDate(2024, 5, 31));
    DataSet result;
    QString error;
    ASSERT_TRUE(expense.run(result, &error)) << error.toStdString();
    EXPECT_EQ(rows(result, {"ExpenseCode", "ExpenseName", "Amount"}),
              (QStringList{"001001|房租|55.00", "001002|快递|10.00"}));
    EXPECT_NEAR(expense.footerSums(result).value("Amount"), 65, 1e-9);

    ReportEngine income(*m_conn, report("TfrmInCome_T"));
    income.setWindow(QDate(2024, 4, 1), m_today);
    ASSERT_TRUE(income.run(result, &error)) << error.toStdString();
    EXPECT_EQ(rows(result, {"InComeCode", "InComeName", "Amount"}), QStringList{"002001|利息|60.00"});
}

// Sales 100 before tax less a return of 20, costs 60 less 12; other income 80, expenses 150, a count
// loss of 5: gross profit 32, profit -43.
TEST_P(StockReportTest, ProfitStatementAddsUp) {
    sale(1, "XS1", "2024-05-10", 1, {{1, 10, 113, 13, 6}});
    sale(3, "XT1", "2024-05-25", 1, {{1, 2, 22.6, 13, 6}});
    sale(1, "XS0", "2024-04-10", 1, {{1, 1, 50, 0, 6}}); // before the window
    run("insert into C_Income(BillNo,BillDate,BankId,Amount) values('SR1',:d,1,80)", {{"d", day("2024-05-11")}});
    run("insert into C_Expense(BillNo,BillDate,BankId,Amount) values('FY1',:d,1,150)", {{"d", day("2024-05-12")}});
    run("update B_Goods set CPrice=5 where GoodsId=3");
    run("insert into D_Stock(GoodsId,StoreId,Quantity) values(3,1,4)");
    postBills(*m_conn, {bill("Check", {{"BillDate", "2024-05-13"}, {"Store", "01"}},
                             QJsonArray{QJsonObject{{"Goods", "G03"}, {"Quantity", -1}}})});
    ReportEngine engine(*m_conn, report("TfrmRptProfitTotal"));
    engine.setWindow(QDate(2024, 5, 1), QDate(2024, 5, 31));
    EXPECT_EQ(engine.condition(), "'2024-05-01','2024-05-31'");
    DataSet result;
    QString error;
    ASSERT_TRUE(engine.run(result, &error)) << error.toStdString();
    EXPECT_EQ(rows(result, {"ItemNo", "ItemName", "Amount"}),
              (QStringList{"1.00|一、销售收入|80.00", "2.00|减：销售成本|48.00", "3.00|二、销售毛利|32.00",
                           "4.00|加：其它收入|80.00", "5.00|减：费用支出|150.00", "6.00|加：库存盘点损益|-5.00",
                           "7.00|三、利润总额|-43.00"}));
    QList<double> a;
    for (int r = 0; r < result.RecordCount(); ++r)
        a << result.valueAt(r, result.fieldIndex("Amount")).toDouble();
    EXPECT_NEAR(a[2], a[0] - a[1], 1e-9);
    EXPECT_NEAR(a[6], a[2] + a[3] - a[4] + a[5], 1e-9);

    // The search takes the days of the date row; the same days again run nothing.
    QList<QueryCondition> rowsOfDialog = {condition("BillDate", "介于", "2024-04-01", "2024-05-31")};
    ASSERT_TRUE(searchProfit(engine, rowsOfDialog, "[ 四、五月 ]", result, &error)) << error.toStdString();
    EXPECT_EQ(rows(result, {"Amount"}).first(), "130.00");
    EXPECT_FALSE(searchProfit(engine, rowsOfDialog, "[ 四、五月 ]", result, &error));
    EXPECT_FALSE(searchProfit(engine, {}, "", result, &error));
}

// The business log lists the stored bills of every kind with the BillType its dispatch table knows.
TEST_P(BankReportTest, BusinessLogListsEveryKindWithItsForm) {
    bankFixture();
    stockFixture();
    ReportEngine engine(*m_conn, report("TfrmHistoryBill"));
    engine.setWindow(QDate(2024, 4, 1), m_today);
    EXPECT_EQ(engine.caption(), "2024-04-01 至 2024-06-01");
    DataSet result;
    QString error;
    ASSERT_TRUE(engine.run(result, &error)) << error.toStdString();
    QSet<QString> kinds;
    for (int r = 0; r < result.RecordCount(); ++r) {
        const QString type = result.valueAt(r, result.fieldIndex("BillType")).toString();
        kinds.insert(type);
        EXPECT_FALSE(engine.billFormFor(type).isEmpty()) << type.toStdString();
        EXPECT_FALSE(result.valueAt(r, result.fieldIndex("BillNo")).toString().isEmpty());
    }
    EXPECT_EQ(kinds, (QSet<QString>{"进货单", "进货退货单", "销售单", "现款销售单", "销售退货单", "收款单",
                                    "其他出入库", "费用单", "其它收入单", "银行存取款", "仓库调拨单", "仓库盘点单",
                                    "组装/拆卸单", "领料单"}));
    EXPECT_EQ(engine.billFormFor("生产计划单"), "TfrmPPlan");
    EXPECT_EQ(engine.billFormFor("POS单"), "");
}

} // namespace

namespace {

// jxc-admin report over the same fixtures: the account of the bank ledger by --id or the first one,
// the goods of the stock detail by --id, the end-quantity filter as a --cond row.
class StockReportCommandTest : public BankReportTest {
protected:
    QStringList report(const QStringList& words) {
        cli::ReportRequest request;
        QString error;
        QString text;
        QTextStream out(&text);
        const bool done = cli::parseReportArgs(QStringList{"t1"} + words, request, &error) &&
                          cli::runReport(*m_conn, request, m_today, out, &error);
        return done ? text.split('\n', Qt::SkipEmptyParts) : QStringList{"error: " + error};
    }
    // Every report of the catalogue over the same words after its module.
    QMap<QString, QStringList> everyReport(const QStringList& words) {
        QMap<QString, QStringList> out;
        for (const ReportSettings& s : reportCatalogue())
            out.insert(s.moduleCode(), report(QStringList{s.moduleCode()} + words));
        return out;
    }
    // One column of the output, by its header.
    static QStringList column(const QStringList& lines, const QString& name) {
        const int at = lines.value(0).split('\t').indexOf(name);
        QStringList out;
        for (const QString& line : lines.mid(1))
            out << line.split('\t').value(at);
        return out;
    }
};
JXC_INSTANTIATE_BACKENDS(StockReportCommandTest);

TEST_P(StockReportCommandTest, EveryNewReportRunsAndTheLedgersTakeTheirKeys) {
    bankFixture();
    const QStringList window = {"--start", "2024-05-01", "--end", "2024-05-31"};
    QStringList lines = report(QStringList{"frmRptBank_D"} + window);
    EXPECT_EQ(column(lines, "BillType"), (QStringList{"期初结存", "现款销售", "费用开支", "销售收款", "帐户转出", "期未结存"}))
        << lines.join('\n').toStdString();
    lines = report(QStringList{"frmRptBank_D", "--id", "02"} + window);
    EXPECT_EQ(column(lines, "EndAmount"), (QStringList{"0", "60", "60"})) << lines.join('\n').toStdString();

    lines = report(QStringList{"frmRptGoodsInOut_T", "--cond", "StockQty_E", "大于", "18"} + window);
    EXPECT_EQ(column(lines, "GoodsCode"), (QStringList{"G01", ""})) << lines.join('\n').toStdString();
    EXPECT_EQ(column(lines, "GoodsName").last(), "合计");
    lines = report(QStringList{"frmRptGoodsInOut_T", "--cond", "StockQty_E", "小于", "18"} + window);
    EXPECT_EQ(column(lines, "GoodsCode"), QStringList{""}) << "G01 ends with 19: only the footer line";
    lines = report(QStringList{"frmRptGoodsInOut_D", "--id", "G01"} + window);
    EXPECT_EQ(column(lines, "BillType"), (QStringList{"现款销售"})) << lines.join('\n').toStdString();

    // Goods by store as shown: a column per store after the goods.
    lines = report({"frmRptGoodsStock", "--as-shown"});
    EXPECT_EQ(lines.value(0), "货品代码\t货品名称\t单位\t主仓库\t分仓库\t合计");
    EXPECT_EQ(lines.value(1), "G01\t螺丝\t个\t19.00\t0.00\t19.00") << lines.join('\n').toStdString();

    // Every report of the catalogue answers on this set.
    for (const ReportSettings& s : reportCatalogue()) {
        lines = report({s.moduleCode()});
        EXPECT_FALSE(lines.value(0).startsWith("error")) << s.moduleCode().toStdString() << lines.value(0).toStdString();
    }
}

// The last day a date can have ends a window like any other day: every report shows up to it what it
// shows up to a far day.
TEST_P(StockReportCommandTest, EveryReportReachesTheLastDay) {
    bankFixture();
    stockFixture();
    salesOrder("XD1", "2024-05-02", "2024-05-20", 1, 0);
    sale(1, "XS9", "2024-05-15", 2, {{2, 1, 10}}, 1, 1, 5);
    const QMap<QString, QStringList> far = everyReport({"--start", "2000-01-01", "--end", "2999-12-31"});
    const QMap<QString, QStringList> last = everyReport({"--start", "2000-01-01", "--end", "9999-12-31"});
    int withRows = 0;
    for (const ReportSettings& s : reportCatalogue()) {
        const QStringList& lines = far.value(s.moduleCode());
        EXPECT_FALSE(lines.value(0).startsWith("error")) << s.moduleCode().toStdString() << lines.value(0).toStdString();
        EXPECT_EQ(last.value(s.moduleCode()), lines) << s.moduleCode().toStdString();
        if (lines.size() > (s.footer == FooterKind::None ? 1 : 2)) ++withRows;
    }
    // The fixtures give rows to almost every report, so the comparison above compares rows.
    EXPECT_GE(withRows, 40);
}

// A window ending before it starts is refused in every report that takes a window (the alerts take one
// day), from --start and --end, from a start after the day the window ends by default and from a
// condition row.
TEST_P(StockReportCommandTest, AWindowEndingBeforeItStartsIsRefused) {
    bankFixture();
    const QString refused = "error: 开始日期不能大于结束日期！ ";
    const QMap<QString, QStringList> reversed = everyReport({"--start", "2024-05-31", "--end", "2024-05-01"});
    const QMap<QString, QStringList> afterToday = everyReport({"--start", "2024-06-02"});
    for (const ReportSettings& s : reportCatalogue()) {
        SCOPED_TRACE(s.moduleCode().toStdString());
        const bool window =
            s.windowDays >= 0 && s.kind != ReportKind::OrderAlert && s.kind != ReportKind::ChargeExpiry;
        if (window) {
            EXPECT_EQ(reversed.value(s.moduleCode()), QStringList{refused});
            EXPECT_EQ(afterToday.value(s.moduleCode()), QStringList{refused});
        } else {
            EXPECT_FALSE(reversed.value(s.moduleCode()).value(0).startsWith("error"));
        }
    }
    for (const char* module : {"frmRptGoodsInOut_T", "frmRptInOutItem_T", "frmRptCharge_T", "frmRptGoodsSale_D",
                               "frmRptProfitTotal"}) {
        SCOPED_TRACE(module);
        EXPECT_EQ(report({module, "--cond", "BillDate", "属于", "2024-05-31..2024-05-01"}),
                  QStringList{"error: 查询条件“BillDate”：开始日期不能大于结束日期！"});
        EXPECT_FALSE(report({module, "--cond", "BillDate", "属于", "2024-05-31..2024-05-31"}).value(0).startsWith("error"));
    }
}

// A count in progress has moved nothing: while one is open with counted lines, every report shows what
// it showed before it started. Finished, its differences are movements like any other.
TEST_P(StockReportCommandTest, ACountInProgressMovesNothingInAnyReport) {
    bankFixture();
    stockFixture();
    const QStringList window = {"--start", "2024-01-01", "--end", "2024-12-31"};
    const QMap<QString, QStringList> before = everyReport(window);
    const double book = m_conn->scalar("select Quantity from D_Stock where GoodsId=1 and StoreId=1").toDouble();

    QString said;
    QTextStream err(&said);
    QString numbers;
    QTextStream out(&numbers);
    cli::AdminMessages messages(err);
    messages.setConfirmed(true);
    cli::StockCountCommands count(*m_conn, messages, out);
    ASSERT_TRUE(count.start("01", QString())) << (messages.flush(err), said.toStdString());
    const QString path = m_dir.filePath("counted.json");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"([{"Goods": "G01", "RealQty": 999}, {"Goods": "G02", "RealQty": 0}])");
    file.close();
    ASSERT_TRUE(count.save(path)) << (messages.flush(err), said.toStdString());
    ASSERT_EQ(m_conn->scalar("select count(*) from D_CheckDetail d join D_Check h on h.BillNo=d.BillNo "
                             "where h.IsFinish=-1 and d.Quantity<>0")
                  .toInt(),
              2);

    const QMap<QString, QStringList> during = everyReport(window);
    for (const ReportSettings& s : reportCatalogue())
        EXPECT_EQ(during.value(s.moduleCode()), before.value(s.moduleCode())) << s.moduleCode().toStdString();

    ASSERT_TRUE(count.finish(false)) << (messages.flush(err), said.toStdString());
    const QStringList summary = report(QStringList{"frmRptGoodsInOut_T"} + window);
    const QStringList earlier = before.value("frmRptGoodsInOut_T");
    ASSERT_EQ(column(summary, "GoodsCode").value(0), "G01") << summary.join('\n').toStdString();
    ASSERT_EQ(column(earlier, "GoodsCode").value(0), "G01");
    EXPECT_DOUBLE_EQ(column(summary, "InQty").value(0).toDouble(),
                     column(earlier, "InQty").value(0).toDouble() + 999 - book);
    EXPECT_DOUBLE_EQ(column(summary, "StockQty_E").value(0).toDouble(),
                     column(earlier, "StockQty_E").value(0).toDouble() + 999 - book);
    EXPECT_EQ(column(summary, "StockQty_S").value(0), column(earlier, "StockQty_S").value(0));
    EXPECT_NE(report(QStringList{"frmHistoryBill"} + window), before.value("frmHistoryBill"))
        << "the finished count is a bill of the log";
}

} // namespace
