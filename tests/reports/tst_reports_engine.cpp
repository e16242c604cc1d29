// The report engine on small fixtures whose figures are worked out by hand: summaries and their footers,
// drill-downs, ledgers with running balances, alerts, the search rule and cost masking.
#include "PostBills.h"
#include "ReportFixture.h"

#include "db/Connection.h"
#include "reports/Ledger.h"
#include "reports/ReportEngine.h"

using namespace jxc;
using namespace jxc::reports;
using jxc::test::ReportTest;
using jxc::test::SaleLine;
using jxc::test::postBills;

namespace {

class ReportEngineTest : public ReportTest {
protected:
    // G01 in the 30-day window up to 2024-06-01: a credit sale of 10 for 113 with 13% tax (100 before
    // tax), a cash sale of 5 for 50 without tax and a return of 2 for 22.60 with 13% tax; G02 sold on
    // 2024-04-01, outside the window, without a store.
    void salesFixture() {
        sale(1, "XS1", "2024-05-10", 1, {{1, 10, 113, 13, 6}});
        sale(2, "XS2", "2024-05-20", 2, {{1, 5, 50, 0, 6}});
        sale(3, "XT1", "2024-05-25", 1, {{1, 2, 22.6, 13, 6}});
        sale(1, "XS0", "2024-04-01", 2, {{2, 3, 60, 0, 2}}, QVariant(), QVariant());
    }
};
JXC_INSTANTIATE_BACKENDS(ReportEngineTest);

TEST_P(ReportEngineTest, SummaryShowsTheWindowAndServerFooters) {
    salesFixture();
    ReportEngine engine(*m_conn, report("TfrmRptGoodsSale_T"));
    engine.setDefaults(m_today);
    EXPECT_EQ(engine.caption(), "[ 时间段: 2024-05-02至2024-06-01 ]");
    DataSet result;
    QString error;
    ASSERT_TRUE(engine.run(result, &error)) << error.toStdString();
    EXPECT_EQ(rows(result, {"GoodsCode", "Quantity", "Amount", "TaxAmount", "Amount_T"}),
              QStringList{"G01|13.00|130.00|10.40|140.40"});
    QHash<QString, double> sums = engine.footerSums(result);
    EXPECT_NEAR(sums.value("Amount"), 130, 1e-9);
    EXPECT_NEAR(sums.value("TaxAmount"), 10.4, 1e-9);
    EXPECT_NEAR(sums.value("Amount_T"), 140.4, 1e-9);

    // The client summary over a window that takes in April: the footer follows the condition too.
    ReportEngine clients(*m_conn, report("TfrmRptClientSale_T"));
    clients.setWindow(QDate(2024, 4, 1), m_today);
    ASSERT_TRUE(clients.run(result, &error)) << error.toStdString();
    EXPECT_EQ(rows(result, {"ClientCode", "Quantity", "Amount_T"}), (QStringList{"C01|8.00|90.40", "C02|8.00|110.00"}));
    sums = clients.footerSums(result);
    EXPECT_NEAR(sums.value("Amount_T"), 200.4, 1e-9);
}

// A summary row opens its detail filtered to the row's key within the summary's condition; the caption
// drops exactly the summary caption's first character. Rows without key: selected as such, or skipped.
TEST_P(ReportEngineTest, DrillDownsCarryKeyConditionAndCaption) {
    salesFixture();
    ReportEngine summary(*m_conn, report("TfrmRptGoodsSale_T"));
    summary.setDefaults(m_today);
    DataSet result;
    ASSERT_TRUE(summary.run(result));
    const auto drill = summary.drillDown(result);
    ASSERT_TRUE(drill);
    EXPECT_EQ(drill->className, "TfrmRptGoodsSale_D");
    EXPECT_EQ(drill->caption, "[货品：螺丝   时间段: 2024-05-02至2024-06-01 ]");
    EXPECT_EQ(drill->condition, "GoodsId=1 and " + summary.condition());

    ReportEngine detail(*m_conn, report("TfrmRptGoodsSale_D"));
    detail.setDefaults(m_today);
    detail.setCondition(drill->condition, drill->caption);
    DataSet lines;
    ASSERT_TRUE(detail.run(lines));
    EXPECT_EQ(rows(lines, {"BillNo", "BillType", "Quantity", "Amount_T"}),
              (QStringList{"XS1|销售开单|10.00|113.00", "XS2|现款销售|5.00|50.00", "XT1|销售退货|-2.00|-22.60"}));
    // The bill behind each type, and none for a type the sales details do not know.
    EXPECT_EQ(detail.billFormFor("销售开单"), "TfrmSale1");
    EXPECT_EQ(detail.billFormFor("现款销售"), "TfrmSale2");
    EXPECT_EQ(detail.billFormFor("销售退货"), "TfrmSReturn");
    EXPECT_EQ(detail.billFormFor("进货开单"), "");

    // April's sale has no store: the store summary's row opens the detail of the rows without store.
    ReportEngine stores(*m_conn, report("TfrmRptStoreSale_T"));
    stores.setWindow(QDate(2024, 4, 1), QDate(2024, 4, 30));
    ASSERT_TRUE(stores.run(result));
    ASSERT_EQ(result.RecordCount(), 1);
    const auto noStore = stores.drillDown(result);
    ASSERT_TRUE(noStore);
    ReportEngine storeDetail(*m_conn, report("TfrmRptStoreSale_D"));
    storeDetail.setCondition(noStore->condition, noStore->caption);
    ASSERT_TRUE(storeDetail.run(lines));
    EXPECT_EQ(rows(lines, {"BillNo"}), QStringList{"XS0"});
    // The salesman purchase summary skips a row without salesman.
    ReportEngine buyers(*m_conn, report("TfrmRptExeManBuy_T"));
    ReportEngine sellers(*m_conn, report("TfrmRptExeManSale_T"));
    sellers.setWindow(QDate(2024, 4, 1), QDate(2024, 4, 30));
    ASSERT_TRUE(sellers.run(result));
    EXPECT_TRUE(sellers.drillDown(result)) << "the sales side opens the rows without salesman";
    buyers.setWindow(QDate(2024, 4, 1), QDate(2024, 4, 30));
    postBills(*m_conn, {QJsonObject{{"bill", "Buy"},
                      {"head", QJsonObject{{"BillDate", "2024-04-02"}, {"Supplier", "S01"}, {"Store", "01"}}},
                      {"lines", QJsonArray{QJsonObject{{"Goods", "G01"}, {"Quantity", 4}, {"Price", 10}}}}}});
    ASSERT_TRUE(buyers.run(result));
    ASSERT_EQ(result.RecordCount(), 1);
    EXPECT_FALSE(buyers.drillDown(result));
}

// Receivables of two clients: C01 opens with 100 and moves in the window; C02 opens with 40 plus an
// April sale of 60 and does not move in May.
TEST_P(ReportEngineTest, LedgerRunsBalancesWithOpeningAndSeparatorRows) {
    salesFixture();
    receipt("SK1", "2024-05-15", 1, 50);
    receipt("SK2", "2024-05-16", 1, 30, "预收款"); // an advance does not touch the receivable
    ReportEngine summary(*m_conn, report("TfrmRptCharge_T"));
    summary.setWindow(QDate(2024, 5, 1), m_today);
    EXPECT_EQ(summary.condition(), "'2024-05-01','2024-06-01','1=1'");
    DataSet totals;
    QString error;
    ASSERT_TRUE(summary.run(totals, &error)) << error.toStdString();
    EXPECT_EQ(rows(totals, {"ClientCode", "Amount_Start", "Amount_Add", "Amount_Dec", "Amount_End"}),
              (QStringList{"C01|100.00|113.00|72.60|140.40", "C02|100.00|0.00|0.00|100.00"}));

    ReportEngine detail(*m_conn, report("TfrmRptChargeDetail"));
    detail.setDefaults(m_today);
    DataSet result;
    ASSERT_TRUE(detail.run(result, &error)) << error.toStdString();
    EXPECT_EQ(result.RecordCount(), 0) << "opened from the menu it waits for 查询";
    ASSERT_TRUE(runLedgerDetail(detail, result, QDate(2024, 5, 1), m_today, 0, &error)) << error.toStdString();
    EXPECT_EQ(detail.caption(), "时间段：2024-05-01 至 2024-06-01");
    const QStringList fields = {"ClientId", "ClientName", "BillNo", "GoodsName", "EndAmount"};
    EXPECT_EQ(rows(result, fields), (QStringList{"1.00|客户甲||上期结存|100.00", "1.00|客户甲|XS1|销售开单|213.00",
                                                 "1.00|客户甲|SK1|销售收款|163.00", "1.00|客户甲|XT1|销售退货|140.40",
                                                 "2.00||||", "2.00|客户乙||上期结存|100.00"}));
    // Printing leaves the separator out.
    filterLedgerSeparators(result, "Client", true);
    EXPECT_EQ(result.RecordCount(), 5);
    filterLedgerSeparators(result, "Client", false);
    EXPECT_EQ(result.RecordCount(), 6);

    // One client, from its summary row: no separator line.
    ASSERT_TRUE(runLedgerDetail(detail, result, QDate(2024, 5, 1), m_today, 2, &error)) << error.toStdString();
    EXPECT_EQ(rows(result, fields), QStringList{"2.00|客户乙||上期结存|100.00"});
}

// The payable side from purchases entered through the bill engine.
TEST_P(ReportEngineTest, PayableLedgerFollowsPurchasesAndReturns) {
    run("update B_Supplier set FirstPay=20,Payable=20 where SupplierId=1");
    postBills(*m_conn, {QJsonObject{{"bill", "Buy"},
                      {"head", QJsonObject{{"BillDate", "2024-05-03"}, {"Supplier", "S01"}, {"Store", "01"}}},
                      {"lines", QJsonArray{QJsonObject{{"Goods", "G01"}, {"Quantity", 10}, {"Price", 8}}}}},
          QJsonObject{{"bill", "BReturn"},
                      {"head", QJsonObject{{"BillDate", "2024-05-04"}, {"Supplier", "S01"}, {"Store", "01"}, {"IsRCash", 0}}},
                      {"lines", QJsonArray{QJsonObject{{"Goods", "G01"}, {"Quantity", 1}, {"Price", 8}}}}}});
    ReportEngine summary(*m_conn, report("TfrmRptPay_T"));
    summary.setWindow(QDate(2024, 5, 4), m_today);
    DataSet totals;
    QString error;
    ASSERT_TRUE(summary.run(totals, &error)) << error.toStdString();
    EXPECT_EQ(rows(totals, {"SupplierCode", "Amount_Start", "Amount_Add", "Amount_Dec", "Amount_End"}),
              QStringList{"S01|100.00|0.00|8.00|92.00"});
    EXPECT_NEAR(m_conn->scalar("select Payable from B_Supplier where SupplierId=1").toDouble(), 92, 1e-9)
        << "the ledger ends where the engine's kept balance is";
}

TEST_P(ReportEngineTest, OrderAlertListsOpenOrdersDueByToday) {
    salesOrder("SD1", "2024-05-01", "2024-06-01", 1, 0);
    salesOrder("SD2", "2024-05-01", "2024-05-20", 2, 0);
    salesOrder("SD3", "2024-05-01", "2024-06-05", 1, 0); // not yet due
    salesOrder("SD4", "2024-05-01", "2024-05-01", 1, 1); // delivered
    ReportEngine alert(*m_conn, report("TfrmRptSOrderAlert"));
    alert.setDefaults(m_today);
    EXPECT_EQ(alert.caption(), "日期:2024-06-01 ");
    DataSet result;
    QString error;
    ASSERT_TRUE(alert.run(result, &error)) << error.toStdString();
    EXPECT_EQ(rows(result, {"BillNo", "DeliveryDate"}), (QStringList{"SD2|2024-05-20", "SD1|2024-06-01"}));
    EXPECT_EQ(alert.billFormFor("anything"), "TfrmSOrder");

    // Credit sales due by a day: bill date plus the term.
    sale(1, "XS7", "2024-05-01", 1, {{1, 1, 30}}, 1, 1, 20);  // due 05-21
    sale(1, "XS8", "2024-05-01", 1, {{1, 1, 40}}, 1, 1, 40);  // due 06-10
    ReportEngine expiry(*m_conn, report("TfrmRptChargeExpiry"));
    expiry.setDefaults(m_today);
    EXPECT_EQ(expiry.caption(), "到期时间：2024-06-01");
    ASSERT_TRUE(expiry.run(result, &error)) << error.toStdString();
    EXPECT_EQ(rows(result, {"BillNo"}), QStringList{"XS7"});
    expiry.setWindow(QDate(2024, 6, 10), QDate(2024, 6, 10));
    ASSERT_TRUE(expiry.run(result, &error));
    EXPECT_EQ(rows(result, {"BillNo"}), (QStringList{"XS7", "XS8"}));
}

// The same condition does not query again; an empty one is every row; a failing one keeps the previous
// rows, condition and caption and tells the database's reason.
TEST_P(ReportEngineTest, SearchRule) {
    salesFixture();
    ReportEngine engine(*m_conn, report("TfrmRptGoodsSale_D"));
    engine.setWindow(QDate(2024, 5, 1), m_today);
    DataSet result;
    ASSERT_TRUE(engine.run(result));
    ASSERT_EQ(result.RecordCount(), 3);
    const QString condition = engine.condition();
    sale(1, "XS9", "2024-05-30", 1, {{2, 1, 10}});
    EXPECT_EQ(engine.search(condition, "另一个标题", result), ReportEngine::Search::Unchanged);
    EXPECT_EQ(result.RecordCount(), 3) << "no re-query although the data changed";
    EXPECT_NE(engine.caption(), "另一个标题");

    QString error;
    EXPECT_EQ(engine.search(" NoSuchColumn=1 ", "[ 坏条件 ]", result, &error), ReportEngine::Search::Failed);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(engine.condition(), condition);
    EXPECT_EQ(engine.caption(), "[ 时间段: 2024-05-01至2024-06-01 ]");
    EXPECT_EQ(result.RecordCount(), 3) << "the previous rows stay";

    EXPECT_EQ(engine.search("  ", "[ ]", result), ReportEngine::Search::Ran);
    EXPECT_EQ(engine.condition(), "1=1");
    EXPECT_EQ(engine.caption(), "");
    EXPECT_EQ(result.RecordCount(), 5);
}

// Without the cost right the cost columns show the mask; the footer still sums the real costs.
TEST_P(ReportEngineTest, CostMasking) {
    salesFixture();
    addOperator("02", "营业员");
    EXPECT_FALSE(ReportEngine::maySeeCost(*m_conn, "02"));
    EXPECT_TRUE(ReportEngine::maySeeCost(*m_conn, "01"));
    ReportEngine engine(*m_conn, report("TfrmRptSaleProfit_D"));
    engine.setWindow(QDate(2024, 5, 1), m_today);
    DataSet result;
    ASSERT_TRUE(engine.run(result));
    engine.applyCostMask(result, false);
    const int cPrice = result.fieldIndex("CPrice");
    const int cost = result.fieldIndex("CostAmount");
    EXPECT_EQ(result.displayTextAt(0, cPrice), "******");
    EXPECT_EQ(result.displayTextAt(0, cost), "******");
    EXPECT_NE(result.displayTextAt(0, result.fieldIndex("Amount")), "******");
    const QHash<QString, double> sums = engine.footerSums(result);
    EXPECT_NEAR(sums.value("CostAmount"), 60 + 30 - 12, 1e-9);
    engine.applyCostMask(result, true);
    EXPECT_EQ(result.displayTextAt(0, cPrice), "6.00");
    EXPECT_EQ(result.displayTextAt(0, cost), "60.00");
}

} // namespace
