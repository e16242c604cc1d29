// The monthly totals of the trade bills: a window of days split into whole months and the days around
// them, and the reports that read the totals giving the rows their lines give, for windows that start
// and end anywhere in a month, after bills were posted, deleted and reversed through the engine.
#include "PostBills.h"
#include "ReportBothWays.h"
#include "ReportFixture.h"
#include "TradeTotalsCheck.h"

#include "bills/engine/BillSaver.h"
#include "bills/engine/PurchaseKinds.h"
#include "bills/engine/SalesKinds.h"
#include "db/AccountSchema.h"
#include "db/Connection.h"
#include "db/ServerOps.h"
#include "reports/MonthWindow.h"
#include "reports/ReportEngine.h"
#include "reports/StockReports.h"

using namespace jxc;
using namespace jxc::reports;
using jxc::test::postBills;
using jxc::test::ReportTest;

namespace {

// Parses a yyyy-MM-dd text such as "2024-02-29"; any other text gives an invalid QDate, which
// would make the comparisons below fail rather than skip.
QDate day(const char* text) { return QDate::fromString(QString::fromLatin1(text), Qt::ISODate); }

TEST(MonthWindowTest, SplitsAWindowIntoWholeMonthsAndTheDaysAround) {
    // The expected split for one window, in the same order as the MonthWindow fields checked at
    // the end of the loop.
    struct Case {
        const char* start;
        const char* end;
        const char* headEnd;
        const char* tailStart;
        const char* monthFrom;
        const char* monthTo;
        const char* afterMonth;
    };
    // The rows show how the fields relate: for 2024-01-15..2024-04-10 the head days run up to
    // 02-01, the whole months are 02-01 up to 04-01, and the tail runs from 04-01. When no whole
    // month fits, monthFrom equals monthTo. At the 9999-12-31 end the last month is not taken
    // whole and afterMonth stays at the end day.
    const Case cases[] = {
        // whole months only
        {"2024-01-01", "2024-03-31", "2024-01-01", "2024-04-01", "2024-01-01", "2024-04-01", "2024-04-01"},
        // days on both sides of February and March
        {"2024-01-15", "2024-04-10", "2024-02-01", "2024-04-01", "2024-02-01", "2024-04-01", "2024-05-01"},
        // one whole leap February
        {"2024-02-01", "2024-02-29", "2024-02-01", "2024-03-01", "2024-02-01", "2024-03-01", "2024-03-01"},
        // inside one month: every day from the lines
        {"2024-02-10", "2024-02-20", "2024-02-21", "2024-03-01", "2024-03-01", "2024-03-01", "2024-03-01"},
        // from a month's first day to before its last
        {"2024-02-01", "2024-02-28", "2024-02-01", "2024-02-01", "2024-02-01", "2024-02-01", "2024-03-01"},
        // two days across a year's end
        {"2023-12-31", "2024-01-01", "2024-01-01", "2024-01-01", "2024-01-01", "2024-01-01", "2024-02-01"},
        // a single day
        {"2024-05-17", "2024-05-17", "2024-05-18", "2024-06-01", "2024-06-01", "2024-06-01", "2024-06-01"},
        // the widest window the stock reports ask for
        {"1900-01-01", "9999-12-31", "1900-01-01", "9999-12-01", "1900-01-01", "9999-12-01", "9999-12-31"},
    };
    for (const Case& c : cases) {
        // Names the window in each failure message, so a broken row of the table can be found.
        SCOPED_TRACE(std::string(c.start) + ".." + c.end);
        const MonthWindow w = splitByMonths(day(c.start), day(c.end));
        EXPECT_EQ(w.headEnd, day(c.headEnd));
        EXPECT_EQ(w.tailStart, day(c.tailStart));
        EXPECT_EQ(w.monthFrom, day(c.monthFrom));
        EXPECT_EQ(w.monthTo, day(c.monthTo));
        EXPECT_EQ(w.afterMonth, day(c.afterMonth));
    }
}

// Builds one bill as the JSON that postBills takes. The fields of extra are copied first, so
// BillDate, Store and the party always override it. Kinds starting with 'B' (Buy, BReturn) name a
// Supplier and all others a Client; the Move and Check bills further down are built by hand
// because they use other head fields.
QJsonObject bill(const char* kind, const char* date, const char* party, const char* store, const QJsonArray& lines,
                 const QJsonObject& extra = {}) {
    QJsonObject head = extra;
    head.insert("BillDate", date);
    head.insert("Store", store);
    head.insert(QString::fromLatin1(kind).startsWith('B') ? "Supplier" : "Client", party);
    return QJsonObject{{"bill", kind}, {"head", head}, {"lines", lines}};
}

// The tax rate defaults to 0, so a line without it is a line without tax.
QJsonObject line(const char* goods, double quantity, double price, double taxRate = 0) {
    return {{"Goods", goods}, {"Quantity", quantity}, {"Price", price}, {"TaxRate", taxRate}};
}

// Runs on each database backend (see the instantiation below); each test posts its own data
// through tradeFixture or raw SQL.
class MonthTotalsTest : public ReportTest {
protected:
    // Trade bills from December 2023 to May 2024 in both stores, with tax, returns, a deleted sale and a
    // reversed purchase, so that most months hold several bills and some goods none in a month.
    void tradeFixture() {
        // offset goes on the three returns and cash on the two Sale2 bills; neither is used
        // elsewhere.
        const QJsonObject offset{{"IsRCash", 0}};
        const QJsonObject cash{{"Bank", "01"}};
        // The order of this list matters: the deletes below take saved.at(11), the 2024-03-31
        // Sale1 of C01, and saved.at(5), the 2024-01-31 BReturn. They assume saved lists the bill
        // numbers in posting order.
        const QStringList saved = postBills(
            *m_conn,
            {bill("Buy", "2023-12-05", "S01", "01", {line("G01", 50, 10), line("G02", 40, 4.5)}),
             bill("Buy", "2023-12-28", "S02", "02", {line("G01", 30, 10.2), line("G03", 20, 7)}),
             bill("Sale1", "2023-12-31", "C01", "01", {line("G01", 3, 18, 13), line("G02", 2, 9.9)}),
             bill("Sale1", "2024-01-01", "C02", "02", {line("G03", 4, 12.5, 13)}),
             bill("Sale2", "2024-01-15", "C01", "01", {line("G01", 1.5, 19), line("G02", 5, 9.8)}, cash),
             bill("BReturn", "2024-01-31", "S01", "01", {line("G02", 3, 4.5)}, offset),
             bill("Sale1", "2024-02-01", "C01", "01", {line("G01", 6, 17.5, 13), line("G01", 1, 17.5, 13)}),
             bill("SReturn", "2024-02-10", "C01", "01", {line("G01", 2, 17.5, 13)}, offset),
             bill("Sale1", "2024-02-29", "C02", "02", {line("G01", 4, 18, 6), line("G03", 3, 12.5)}),
             bill("Buy", "2024-03-01", "S01", "01", {line("G02", 25, 4.6)}),
             bill("Sale2", "2024-03-15", "C02", "02", {line("G03", 2, 13)}, cash),
             bill("Sale1", "2024-03-31", "C01", "01", {line("G02", 7, 10.1, 13)}),
             bill("Sale1", "2024-04-10", "C02", "01", {line("G01", 2, 18), line("G02", 1, 10)}),
             bill("SReturn", "2024-04-11", "C02", "01", {line("G02", 1, 10)}, offset),
             bill("Sale1", "2024-05-20", "C01", "02", {line("G01", 5, 18.5, 13)})});
        // ASSERT checks the count before the indices 11 and 5 are used; with a shorter list at()
        // would be out of range.
        ASSERT_EQ(saved.size(), 15);
        // The March credit sale and the January purchase return are deleted: their totals go with them.
        ASSERT_TRUE(DeleteStoredBill(*m_conn, creditSaleKind(), saved.at(11)).ok) << error();
        ASSERT_TRUE(DeleteStoredBill(*m_conn, purchaseReturnKind(), saved.at(5)).ok) << error();
    }

    static QStringList figures(DataSet& ds) { return jxc::test::reportFigures(ds); }

    // Uses this test's connection. statement is the name the totals path runs, as the "Exec
    // SaleGoodsTotal" check further down shows for the goods summary.
    void expectSameRowsBothWays(const char* className, const QDate& start, const QDate& end, const char* statement) {
        jxc::test::expectSameRowsBothWays(*m_conn, report(className), start, end, statement);
    }

    // The stock quantity summary against the movements counted from vRptStockMove's lines.
    void expectStockSummaryFromLines(const QDate& start, const QDate& end, int storeId) {
        // The expected rows are worked back from today's stock rather than from the report's
        // totals, so a movement counted twice or dropped by the report shows up as a difference.
        ReportEngine engine(*m_conn, report("TfrmRptGoodsInOut_T"));
        StockQuery query;
        query.start = start;
        query.end = end;
        query.storeId = storeId;
        DataSet result;
        QString why;
        ASSERT_TRUE(runStockQuantity(engine, query, QStringLiteral("caption"), result, &why)) << why.toStdString();
        // A negative storeId means all stores; the "1=1" keeps the WHERE clause well formed.
        const QString store = storeId < 0 ? QStringLiteral("1=1") : QStringLiteral("StoreId=%1").arg(storeId);
        const QString s = start.toString(Qt::ISODate);
        const QString e = end.toString(Qt::ISODate);
        // Sums one quantity column of vRptStockMove for a goods and a day condition; COALESCE
        // turns "no rows" into 0 instead of NULL.
        auto moved = [&](const QString& days, int goodsId, const char* column) {
            return m_conn
                ->scalar(QStringLiteral("select COALESCE(sum(%1),0) from vRptStockMove where GoodsId=%2 and %3 and %4")
                             .arg(QString::fromLatin1(column))
                             .arg(goodsId)
                             .arg(days, store))
                .toDouble();
        };
        QStringList expected;
        // Goods ids 1 to 3 are taken to be G01 to G03; the code in the expected row is built from
        // the id.
        for (int goodsId = 1; goodsId <= 3; ++goodsId) {
            const QString in = QStringLiteral("BillDate>='%1' and BillDate<='%2'").arg(s, e);
            const QString after = QStringLiteral("BillDate>'%1'").arg(e);
            const double stock =
                m_conn->scalar(QStringLiteral("select COALESCE(sum(Quantity),0) from D_Stock where GoodsId=%1 and %2")
                                   .arg(goodsId)
                                   .arg(store))
                    .toDouble();
            // Rolls the current stock back past the window. For example, with 10 in D_Stock and 4
            // in and 1 out after the end, the end quantity is 10 - 4 + 1 = 7.
            const double end = stock - moved(after, goodsId, "InQty") + moved(after, goodsId, "OutQty");
            const double inQty = moved(in, goodsId, "InQty");
            const double outQty = moved(in, goodsId, "OutQty");
            // With 5 in and 2 out inside the window, that 7 gives a begin of 7 - 5 + 2 = 4.
            const double begin = end - inQty + outQty;
            // Goods with no stock and no movement are left out, as the report is expected to leave
            // them out.
            if (begin == 0 && inQty == 0 && outQty == 0 && end == 0) continue;
            expected << QStringLiteral("G0%1|%2|%3|%4|%5")
                            .arg(goodsId)
                            .arg(begin, 0, 'f', 2)
                            .arg(inQty, 0, 'f', 2)
                            .arg(outQty, 0, 'f', 2)
                            .arg(end, 0, 'f', 2);
        }
        // The columns are read in the same order as the expected text and printed with two
        // decimals.
        EXPECT_EQ(rows(result, {"GoodsCode", "StockQty_S", "InQty", "OutQty", "StockQty_E"}), expected);
    }
};
JXC_INSTANTIATE_BACKENDS(MonthTotalsTest);

// The windows cover whole months, part months on both sides, a leap February, a year's end, single
// days, and June, which has no bills.
const std::pair<const char*, const char*> kWindows[] = {
    {"2023-12-01", "2024-05-31"}, {"2023-12-15", "2024-04-10"}, {"2024-02-01", "2024-02-29"},
    {"2024-02-10", "2024-02-20"}, {"2024-01-31", "2024-02-01"}, {"2023-12-31", "2024-01-01"},
    {"2024-03-01", "2024-03-31"}, {"2024-06-01", "2024-06-30"}, {"2024-01-01", "2024-01-01"},
};

TEST_P(MonthTotalsTest, KeptTotalsMatchTheStoredBills) {
    tradeFixture();
    // An ASSERT failing inside tradeFixture only leaves the fixture, so the test has to stop here
    // itself.
    ASSERT_FALSE(HasFatalFailure());
    // The deletes and returns must still leave monthly stock rows.
    EXPECT_GT(count("select count(*) from R_StockMonth"), 0);
    EXPECT_EQ(count("select count(*) from R_SaleClientMonth where Month='2024-03-01'"), 1); // only C02's cash sale
    jxc::test::expectTradeTotalsKept(*m_conn);
}

TEST_P(MonthTotalsTest, SalesSummariesFromTotalsEqualThoseFromLines) {
    tradeFixture();
    ASSERT_FALSE(HasFatalFailure());
    for (const auto& [start, end] : kWindows) {
        SCOPED_TRACE(std::string(start) + ".." + end);
        expectSameRowsBothWays("TfrmRptGoodsSale_T", day(start), day(end), "SaleGoodsTotal");
        expectSameRowsBothWays("TfrmRptClientSale_T", day(start), day(end), "SaleClientTotal");
    }
}

// The walk-in client of the POS close-off is ClientId 0: its whole months are its own in the client
// summary, not those of sales without a client.
TEST_P(MonthTotalsTest, TheWalkInClientKeepsItsOwnMonths) {
    // Needs the trade fixture first, so the walk-in's February cash sale joins months that already
    // hold other clients' sales.
    tradeFixture();
    ASSERT_FALSE(HasFatalFailure());
    // The client is added by hand with code SK9898, so postBills can look up the bill's party by
    // that code.
    run(QStringLiteral("INSERT INTO B_Client (ClientId, Code, Name) VALUES (0, 'SK9898', '散客')"));
    const QJsonObject cash{{"Bank", "01"}};
    const QStringList saved =
        postBills(*m_conn, {bill("Sale2", "2024-02-10", "SK9898", "01", {line("G01", 2, 19)}, cash)});
    ASSERT_EQ(saved.size(), 1);
    expectSameRowsBothWays("TfrmRptClientSale_T", day("2024-01-01"), day("2024-03-31"), "SaleClientTotal");
}

// The condition dialog's date row alone is a window the totals serve; with any other row the lines
// are read. Either way the dialog's caption is shown.
TEST_P(MonthTotalsTest, TheDialogsDateRowAloneReadsTheTotals) {
    // The engine's own window is May, but the date row below asks for 2023-12-15..2024-04-10. The
    // checks show that the row, not the window, chooses the rows.
    tradeFixture();
    ASSERT_FALSE(HasFatalFailure());
    ReportEngine engine(*m_conn, report("TfrmRptGoodsSale_T"));
    engine.setWindow(day("2024-05-01"), day("2024-05-31"));
    QueryCondition dates;
    dates.eName = QStringLiteral("BillDate");
    dates.dType = 3;
    dates.value1 = QStringLiteral("2023-12-15");
    dates.value2 = QStringLiteral("2024-4-10");
    const QString text = dateWindowCondition(*m_conn, QStringLiteral("BillDate"), day("2023-12-15"), day("2024-04-10"));
    DataSet fromTotals;
    QString why;
    ASSERT_EQ(engine.searchRows({dates}, text, QStringLiteral("[时间段：...]"), fromTotals, &why),
              ReportEngine::Search::Ran)
        << why.toStdString();
    // With only the date row, the engine runs the totals statement.
    EXPECT_TRUE(engine.statement().startsWith(QStringLiteral("Exec SaleGoodsTotal")));
    EXPECT_EQ(engine.caption(), QStringLiteral("[时间段：...]"));
    // The same rows and text a second time do not query again.
    EXPECT_EQ(engine.searchRows({dates}, text, QString(), fromTotals), ReportEngine::Search::Unchanged);

    QueryCondition client;
    client.eName = QStringLiteral("ClientId");
    client.dType = 6;
    client.value1 = QStringLiteral("1");
    DataSet fromLines;
    // A client row as well sends the search to the lines, so the statement is no longer an Exec.
    ASSERT_EQ(engine.searchRows({dates, client}, text + QStringLiteral("and ClientId=1 "), QStringLiteral("c"),
                                fromLines, &why),
              ReportEngine::Search::Ran)
        << why.toStdString();
    EXPECT_FALSE(engine.statement().startsWith(QStringLiteral("Exec ")));

    // The same days as condition text alone: the lines give the rows the totals gave.
    engine.setCondition(text, QString());
    DataSet sameDays;
    ASSERT_TRUE(engine.run(sameDays, &why)) << why.toStdString();
    EXPECT_EQ(figures(fromTotals), figures(sameDays));
}

// The window loop runs over all stores and over store 02 alone. Store 02 receives the move of G01
// and loses one G03 to the count, so the movement must count once there. Over all stores the move
// must not count twice.
TEST_P(MonthTotalsTest, StockQuantitySummaryCountsEveryMovementOnce) {
    tradeFixture();
    ASSERT_FALSE(HasFatalFailure());
    // A move and a count loss between the trade bills: their lines are read whatever the window.
    postBills(*m_conn, {QJsonObject{{"bill", "Move"},
                                    {"head", QJsonObject{{"BillDate", "2024-02-15"}, {"OutStore", "01"}, {"InStore", "02"}}},
                                    {"lines", QJsonArray{QJsonObject{{"Goods", "G01"}, {"Quantity", 3}}}}},
                        QJsonObject{{"bill", "Check"},
                                    {"head", QJsonObject{{"BillDate", "2024-03-20"}, {"Store", "02"}}},
                                    {"lines", QJsonArray{QJsonObject{{"Goods", "G03"}, {"Quantity", -1}}}}}});
    for (const auto& [start, end] : kWindows)
        for (int store : {-1, 2}) {
            SCOPED_TRACE(std::string(start) + ".." + end + " store " + std::to_string(store));
            expectStockSummaryFromLines(day(start), day(end), store);
        }
}

// A set stored before the totals existed gets them from its bills when upgraded.
TEST_P(MonthTotalsTest, UpgradeMakesTheTotalsOfStoredBills) {
    // The new database is created from msdb and then made current, so the upgrade runs on a set
    // apart from the test's own.
    ASSERT_TRUE(UseDatabase(*m_conn, "msdb"));
    ASSERT_TRUE(CreateDatabase(*m_conn, "older"));
    ASSERT_TRUE(UseDatabase(*m_conn, "older"));
    const int withoutTotals = 14; // step 15 makes the monthly totals; later steps follow it
    // Builds the schema only up to step 14, so the tables of the monthly totals do not exist yet,
    // as the next line checks.
    ASSERT_TRUE(createAccountSchema(*m_conn, withoutTotals)) << error();
    ASSERT_FALSE(m_conn->tableExists("R_StockMonth"));
    // The bills go in as raw rows, around the bill engine, so nothing makes their totals before
    // the upgrade does.
    for (const char* sql : {
             "INSERT INTO B_Goods (GoodsId, Code, Name) VALUES (1, 'G1', 'a'), (2, 'G2', 'b')",
             "INSERT INTO B_Store (StoreId, Code, Name) VALUES (1, '01', 's1'), (2, '02', 's2')",
             "INSERT INTO B_Client (ClientId, Code, Name) VALUES (1, 'C1', 'c')",
             "INSERT INTO B_Supplier (SupplierId, Code, Name) VALUES (1, 'S1', 's')",
             "INSERT INTO I_Buy (BillNo, BillDate, SupplierId, StoreId, Amount) VALUES ('B1', '2024-01-31', 1, 1, 100)",
             "INSERT INTO I_BuyDetail (BillNo, ItemNo, GoodsId, Quantity, Price, Amount) VALUES "
             "('B1', 1, 1, 10, 10, 100), ('B1', 2, 2, 4, 5, 20)",
             "INSERT INTO I_BReturn (BillNo, BillDate, SupplierId, StoreId, Amount) VALUES ('R1', '2024-02-01', 1, 1, 10)",
             "INSERT INTO I_BReturnDetail (BillNo, ItemNo, GoodsId, Quantity, Price, Amount) VALUES ('R1', 1, 1, 1, 10, 10)",
             "INSERT INTO O_Sale1 (BillNo, BillDate, ClientId, StoreId, Amount) VALUES ('S1', '2024-02-29', 1, 2, 56.5)",
             "INSERT INTO O_Sale1Detail (BillNo, ItemNo, GoodsId, Quantity, Price, TaxRate, Amount, CPrice) VALUES "
             "('S1', 1, 1, 3, 16.6667, 13, 56.5, 10)",
             "INSERT INTO O_Sale2 (BillNo, BillDate, StoreId, Amount) VALUES ('X1', '2024-02-03', 1, 9)",
             "INSERT INTO O_Sale2Detail (BillNo, ItemNo, GoodsId, Quantity, Price, Amount, CPrice) VALUES "
             "('X1', 1, 2, 1.5, 6, 9, 5)",
             "INSERT INTO O_SReturn (BillNo, BillDate, ClientId, StoreId, Amount) VALUES ('T1', '2024-03-01', 1, 2, 18.83)",
             "INSERT INTO O_SReturnDetail (BillNo, ItemNo, GoodsId, Quantity, Price, TaxRate, Amount, CPrice) VALUES "
             "('T1', 1, 1, 1, 16.6667, 13, 18.83, 10)",
         })
        ASSERT_TRUE(m_conn->exec(QString::fromLatin1(sql))) << sql << ": " << error();
    // The upgrade has to run the later steps and fill the totals from the rows above.
    ASSERT_TRUE(upgradeAccountSchema(*m_conn)) << error();
    // Six is one row per store, goods and month: January (1,G1) and (1,G2), February (1,G1),
    // (1,G2) and (2,G1), and March (2,G1).
    EXPECT_EQ(count("SELECT count(*) FROM R_StockMonth"), 6);
    EXPECT_EQ(count("SELECT count(*) FROM R_SaleClientMonth"), 3); // C1 twice, the cash sale without client
    // February's goods are G1 from the S1 sale and G2 from the X1 cash sale; the T1 return falls
    // in March.
    EXPECT_EQ(count("SELECT count(*) FROM R_SaleGoodsMonth WHERE Month = '2024-02-01'"), 2);
    jxc::test::expectTradeTotalsKept(*m_conn);
}

} // namespace
