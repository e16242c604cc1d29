// The data cleanup: the bills of the chosen kinds in a period go, one transaction each; stock and
// balances stay as they are; what each deleted bill had contributed is carried forward, so the kept
// figures equal the remaining bills plus the carried-forward figures; the monthly totals lose the
// deleted bills, so the reports read the same from totals and from lines.
#include "PostBills.h"
#include "ReportBothWays.h"
#include "ReportFixture.h"
#include "TradeTotalsCheck.h"

#include "reports/BillCleanup.h"

#include <QSqlQuery>

#include <cmath>
#include <map>

using namespace jxc;
using jxc::test::postBills;
using jxc::test::ReportTest;

namespace {

using Figures = std::map<QString, double>;

QDate day(const char* text) { return QDate::fromString(QString::fromLatin1(text), Qt::ISODate); }

struct KeptFigure {
    const char* table;
    const char* column;
    const char* keys; // key columns, comma separated
};

// Every figure a bill's effects may move: stock, balances, and the tallies other bills keep.
const KeptFigure kKeptFigures[] = {
    {"D_Stock", "Quantity", "GoodsId,StoreId"},     {"B_Client", "Receive", "ClientId"},
    {"B_Client", "PreReceive", "ClientId"},         {"B_Supplier", "Payable", "SupplierId"},
    {"B_Supplier", "PrePay", "SupplierId"},         {"B_Bank", "Amount", "BankID"},
    {"B_VIPCards", "Amount", "CardId"},             {"I_Buy", "TakeAmount", "BillNo"},
    {"I_Buy", "ReturnAmount", "BillNo"},            {"I_BuyDetail", "ReturnQty", "BillNo,ItemNo"},
    {"O_Sale1", "TakeAmount", "BillNo"},            {"O_Sale1", "ReturnAmount", "BillNo"},
    {"O_Sale1Detail", "ReturnQty", "BillNo,ItemNo"}, {"O_Sale2Detail", "ReturnQty", "BillNo,ItemNo"},
    {"I_BOrderDetail", "TakeQty", "BillNo,ItemNo"}, {"O_SOrderDetail", "TakeQty", "BillNo,ItemNo"},
};

QString figureKey(const QString& table, const QString& column, const QStringList& keys) {
    return (table + QLatin1Char('.') + column).toUpper() + QLatin1Char('|') + keys.join(QLatin1Char('|'));
}

// b - a, the figures that moved.
Figures moved(const Figures& a, const Figures& b) {
    Figures out;
    for (const auto& [key, value] : b) {
        const auto it = a.find(key);
        const double d = value - (it == a.end() ? 0.0 : it->second);
        if (std::abs(d) > 1e-9) out[key] = d;
    }
    for (const auto& [key, value] : a)
        if (!b.count(key) && std::abs(value) > 1e-9) out[key] = -value;
    return out;
}

void expectSameFigures(const Figures& actual, const Figures& expected) {
    EXPECT_EQ(actual.size(), expected.size());
    for (const auto& [key, value] : expected) {
        const auto it = actual.find(key);
        if (it == actual.end()) {
            ADD_FAILURE() << "missing " << key.toStdString() << " = " << value;
            continue;
        }
        EXPECT_NEAR(it->second, value, 1e-6) << key.toStdString();
    }
    for (const auto& [key, value] : actual)
        if (!expected.count(key)) ADD_FAILURE() << "unexpected " << key.toStdString() << " = " << value;
}

QJsonObject bill(const char* kind, const char* billNo, const char* date, QJsonObject head, const QJsonArray& lines = {}) {
    head.insert("BillNo", billNo);
    head.insert("BillDate", date);
    QJsonObject b{{"bill", kind}, {"head", head}};
    if (!lines.isEmpty()) b.insert("lines", lines);
    return b;
}

QJsonObject goods(const char* code, double quantity, double price = 0) {
    QJsonObject line{{"Goods", code}, {"Quantity", quantity}};
    if (price != 0) line.insert("Price", price);
    return line;
}

class BillCleanupTest : public ReportTest {
protected:
    // Purchases into both stores, a sales order, credit sales on 9 and 11 May, a second account and a
    // VIP card: what the bills below draw on.
    void SetUp() override {
        ReportTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        run("insert into B_Bank(BankID,Code,Name,Amount) values(2,'02','银行',1000)");
        run("insert into B_VIPCards(CardId,CardNo,CardType,DiscountType,Amount) values(1,'V1','金卡','折扣',100)");
        const QJsonObject s01{{"Supplier", "S01"}, {"Store", "01"}};
        const QJsonObject c01{{"Client", "C01"}, {"Store", "01"}};
        const QStringList saved = postBills(
            *m_conn, {bill("Buy", "B-1", "2024-05-01", s01, {goods("G01", 100, 10), goods("G02", 50, 4.5)}),
                      bill("Buy", "B-2", "2024-05-01", {{"Supplier", "S02"}, {"Store", "02"}}, {goods("G03", 30, 7)}),
                      bill("SOrder", "D-1", "2024-05-02", {{"Client", "C01"}}, {goods("G01", 10, 18)}),
                      bill("Sale1", "S-9", "2024-05-09", c01, {goods("G01", 2, 18), goods("G02", 4, 9.9)}),
                      bill("Sale1", "S-11", "2024-05-11", {{"Client", "C02"}, {"Store", "01"}}, {goods("G02", 1, 9.9)})});
        ASSERT_EQ(saved.size(), 5);
    }

    Figures keptFigures() {
        Figures out;
        for (const KeptFigure& f : kKeptFigures) {
            const QStringList keys = QString::fromLatin1(f.keys).split(QLatin1Char(','));
            const bool ok = m_conn->readQuery(
                QStringLiteral("select %1,%2 from %3").arg(QString::fromLatin1(f.keys), QString::fromLatin1(f.column),
                                                          QString::fromLatin1(f.table)),
                {}, [&](QSqlQuery& q) {
                    while (q.next()) {
                        QStringList key;
                        for (int i = 0; i < keys.size(); ++i)
                            key << q.value(i).toString();
                        const double v = q.value(int(keys.size())).toDouble();
                        if (v != 0) out[figureKey(QString::fromLatin1(f.table), QString::fromLatin1(f.column), key)] = v;
                    }
                    return true;
                });
            EXPECT_TRUE(ok) << f.table << ": " << error();
        }
        return out;
    }

    // The carried-forward figures summed per kept figure.
    Figures carried() {
        Figures out;
        m_conn->readQuery(QStringLiteral("select FigureTable,FigureColumn,KeyId,StoreId,RefBillNo,RefItemNo,Quantity,Amount "
                                         "from D_CarriedForward"),
                          {}, [&](QSqlQuery& q) {
                              while (q.next()) {
                                  QStringList key;
                                  for (int i = 2; i < 6; ++i)
                                      if (!q.value(i).isNull()) key << q.value(i).toString();
                                  out[figureKey(q.value(0).toString(), q.value(1).toString(), key)] +=
                                      q.value(6).toDouble() + q.value(7).toDouble();
                              }
                              return true;
                          });
        return out;
    }

    CleanupOutcome clean(const char* kind, const char* start, const char* end) {
        CleanupOutcome outcome;
        const CleanupKind* k = findCleanupKind(QString::fromLatin1(kind));
        EXPECT_NE(k, nullptr) << kind;
        if (k) EXPECT_TRUE(BillCleanup(*m_conn).deleteBills(*k, day(start), day(end), outcome)) << error();
        return outcome;
    }

    QStringList billNos(const char* table) {
        QStringList out;
        m_conn->readQuery(QStringLiteral("select BillNo from %1 order by BillNo").arg(QString::fromLatin1(table)), {},
                          [&](QSqlQuery& q) {
                              while (q.next())
                                  out << q.value(0).toString();
                              return true;
                          });
        return out;
    }

    // Posts the bills, cleans `kind` over their day and checks the promise of the cleanup: the bills
    // are gone, every kept figure is as it was, and the carried-forward figures are exactly what the
    // bills had moved when they were posted.
    void postAndClean(const QJsonArray& bills, const char* kind, const char* date, const char* headTable) {
        const Figures before = keptFigures();
        const Figures carriedBefore = carried();
        ASSERT_EQ(postBills(*m_conn, bills).size(), bills.size());
        const Figures posted = keptFigures();
        const Figures contributed = moved(before, posted);
        EXPECT_FALSE(contributed.empty());

        const CleanupOutcome outcome = clean(kind, date, date);
        EXPECT_EQ(outcome.deleted, bills.size());
        EXPECT_TRUE(outcome.failed.isEmpty()) << outcome.failed.join(' ').toStdString();
        for (const QJsonValue& b : bills)
            EXPECT_FALSE(billNos(headTable).contains(b["head"]["BillNo"].toString())) << b["head"]["BillNo"].toString().toStdString();
        expectSameFigures(keptFigures(), posted);
        expectSameFigures(moved(carriedBefore, carried()), contributed);
        jxc::test::expectTradeTotalsKept(*m_conn);
    }

    // A till's sale as the front desk stores it, with the figures it moves: its goods out of the store,
    // the stored-value part off the card.
    void tillSale(const QString& billNo, const QString& time, int goodsId, double quantity, double fromCard) {
        run("insert into PosBill(BillNo,BillDate,StoreId,CardId,Amount,CardAmount1,CardAmount3) "
            "values(:b,:d,1,1,:a,:c1,:c3)",
            {{"b", billNo}, {"d", QDateTime::fromString(time, Qt::ISODate)}, {"a", quantity * 10},
             {"c1", quantity * 10 - fromCard}, {"c3", fromCard}});
        run("insert into PosDetail(BillNo,ItemNo,GoodsId,Quantity,Price,Amount) values(:b,1,:g,:q,10,:a)",
            {{"b", billNo}, {"g", goodsId}, {"q", quantity}, {"a", quantity * 10}});
        run("update D_Stock set Quantity=Quantity-:q where GoodsId=:g and StoreId=1", {{"q", quantity}, {"g", goodsId}});
        run("update B_VIPCards set Amount=Amount-:c where CardId=1", {{"c", fromCard}});
    }
};
JXC_INSTANTIATE_BACKENDS(BillCleanupTest);

// One day's credit sales go with their lines; stock, the clients' balances and the order they drew on
// keep their figures, which the carried-forward rows now explain; other days and other kinds stay.
TEST_P(BillCleanupTest, OneDaysCreditSalesGoWhileStockAndBalancesStay) {
    // A return on the same day: a kind not chosen.
    ASSERT_EQ(postBills(*m_conn, {bill("SReturn", "R-10", "2024-05-10", {{"Client", "C01"}, {"Store", "01"}, {"IsRCash", 0}},
                                       {QJsonObject{{"SaleBillNo", "S-9"}, {"SaleItemNo", 1}, {"Quantity", 1}}})})
                  .size(),
              1);
    const QJsonObject c02{{"Client", "C02"}, {"Store", "02"}};
    QJsonObject fromOrder = goods("G01", 3, 18);
    fromOrder.insert("OrderBillNo", "D-1");
    fromOrder.insert("OrderItemNo", 1);
    postAndClean({bill("Sale1", "S-10a", "2024-05-10", {{"Client", "C01"}, {"Store", "01"}}, {fromOrder, goods("G02", 2, 9.9)}),
                  bill("Sale1", "S-10b", "2024-05-10", c02, {QJsonObject{{"Goods", "G03"}, {"Quantity", 2}, {"Price", 12.5}, {"TaxRate", 13}}})},
                 "Sale1", "2024-05-10", "O_Sale1");
    EXPECT_EQ(billNos("O_Sale1"), (QStringList{"S-11", "S-9"}));
    EXPECT_EQ(count("select count(*) from O_Sale1Detail where BillNo in ('S-10a','S-10b')"), 0);
    EXPECT_EQ(billNos("O_SReturn"), QStringList{"R-10"});
    EXPECT_EQ(count("select count(*) from D_CarriedForward where BillKind='Sale1' and RefBillNo='D-1' and RefItemNo=1 "
                    "and FigureTable='O_SOrderDetail' and FigureColumn='TakeQty' and Quantity=3"),
              1);
    // The goods and client sales summaries of May and of the cleaned day: the same rows either way.
    for (const auto& [start, end] : {std::pair{"2024-05-01", "2024-05-31"}, std::pair{"2024-05-10", "2024-05-10"}}) {
        SCOPED_TRACE(std::string(start) + ".." + end);
        jxc::test::expectSameRowsBothWays(*m_conn, report("TfrmRptGoodsSale_T"), day(start), day(end), "SaleGoodsTotal");
        jxc::test::expectSameRowsBothWays(*m_conn, report("TfrmRptClientSale_T"), day(start), day(end), "SaleClientTotal");
    }
}

// Every kind whose bills move figures, each posted and cleaned on a day of its own: the figures stay
// and the carried-forward rows equal what the bill moved (tallies of remaining bills included).
TEST_P(BillCleanupTest, EveryKindCarriesForwardWhatItMoved) {
    struct Case {
        const char* kind;
        const char* headTable;
        QJsonObject bill;
    };
    const Case cases[] = {
        {"Buy", "I_Buy", bill("Buy", "B-20", "2024-05-20", {{"Supplier", "S02"}, {"Store", "02"}}, {goods("G02", 5, 4)})},
        {"BReturn", "I_BReturn",
         bill("BReturn", "T-21", "2024-05-21", {{"Supplier", "S01"}, {"Store", "01"}, {"IsRCash", 0}},
              {QJsonObject{{"BuyBillNo", "B-1"}, {"BuyItemNo", 2}, {"Quantity", 5}}})},
        {"Pay", "I_Pay",
         bill("Pay", "F-22", "2024-05-22", {{"Supplier", "S01"}, {"PayStyle", "应付款"}, {"Amount", 100}, {"Bank", "02"}},
              {QJsonObject{{"RBillNo", "B-1"}, {"Amount", 100}}})},
        {"Sale2", "O_Sale2",
         bill("Sale2", "X-23", "2024-05-23", {{"Client", "C01"}, {"Store", "01"}, {"Bank", "01"}}, {goods("G02", 2, 9)})},
        {"SReturn", "O_SReturn",
         bill("SReturn", "R-24", "2024-05-24", {{"Client", "C01"}, {"Store", "01"}, {"IsRCash", 0}},
              {QJsonObject{{"SaleBillNo", "S-9"}, {"SaleItemNo", 2}, {"Quantity", 1}}})},
        {"Charge", "O_Charge",
         bill("Charge", "C-25", "2024-05-25", {{"Client", "C01"}, {"ChargeStyle", "应收款"}, {"Amount", 20}, {"Bank", "01"}},
              {QJsonObject{{"RBillNo", "S-9"}, {"Amount", 20}}})},
        {"Move", "D_Move", bill("Move", "M-26", "2024-05-26", {{"OutStore", "01"}, {"InStore", "02"}}, {goods("G01", 5)})},
        {"Check", "D_Check", bill("Check", "K-27", "2024-05-27", {{"Store", "02"}}, {goods("G03", -1)})},
        {"DrawItem", "D_DrawItem", bill("DrawItem", "L-28", "2024-05-28", {{"Store", "01"}}, {goods("G01", 2)})},
        {"BankInOut", "C_BankInOut",
         bill("BankInOut", "Y-29", "2024-05-29", {{"OutBank", "02"}, {"InBank", "01"}, {"Amount", 50}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const QByteArray date = c.bill["head"]["BillDate"].toString().toLatin1();
        postAndClean({c.bill}, c.kind, date.constData(), c.headTable);
    }
}

// A till's sales and card top-ups have no engine kind: their own figures are carried forward.
TEST_P(BillCleanupTest, TillBillsAndCardTopUpsCarryForwardTheirOwnFigures) {
    const Figures before = keptFigures();
    tillSale("P-1", "2024-05-15T10:00:00", 1, 3, 12);
    tillSale("P-2", "2024-05-15T18:30:00", 2, 1, 0);
    run("insert into PosVIPSaving(BillNo,BillDate,CardId,Amount) values('V-1','2024-05-15',1,50)");
    run("update B_VIPCards set Amount=Amount+50 where CardId=1");
    const Figures posted = keptFigures();
    const Figures contributed = moved(before, posted);
    ASSERT_EQ(contributed.size(), 3u); // G01 and G02 in store 01, card 1

    EXPECT_EQ(clean("PosBill", "2024-05-15", "2024-05-15").deleted, 2);
    EXPECT_EQ(clean("VIPSaving", "2024-05-15", "2024-05-15").deleted, 1);
    EXPECT_EQ(count("select count(*) from PosDetail"), 0);
    EXPECT_EQ(count("select count(*) from PosVIPSaving"), 0);
    expectSameFigures(keptFigures(), posted);
    expectSameFigures(carried(), contributed);
}

// Both ends of the period are whole days, whatever the time of a bill; the days around stay.
TEST_P(BillCleanupTest, ThePeriodTakesItsFirstAndLastDaysWhole) {
    struct Till {
        const char* billNo;
        const char* time;
        bool inside;
    };
    const Till tills[] = {
        {"P-0430", "2024-04-30T23:59:59.999", false},
        {"P-0501", "2024-05-01T00:00:00.000", true},
        {"P-0531", "2024-05-31T23:59:59.500", true},
        {"P-0601", "2024-06-01T00:00:00.000", false},
    };
    QStringList kept;
    for (const Till& t : tills) {
        run("insert into PosBill(BillNo,BillDate,StoreId) values(:b,:d,1)",
            {{"b", t.billNo}, {"d", QDateTime::fromString(QString::fromLatin1(t.time), Qt::ISODateWithMs)}});
        if (!t.inside) kept << t.billNo;
    }
    ASSERT_EQ(postBills(*m_conn, {bill("Sale1", "S-8", "2024-05-08", {{"Client", "C01"}, {"Store", "01"}}, {goods("G01", 1, 18)})})
                  .size(),
              1);
    EXPECT_EQ(clean("PosBill", "2024-05-01", "2024-05-31").deleted, 2);
    EXPECT_EQ(billNos("PosBill"), kept);

    // Credit sales from the 9th (S-9 on the first day) to the 10th: S-8 before and S-11 after stay.
    EXPECT_EQ(clean("Sale1", "2024-05-09", "2024-05-10").deleted, 1);
    EXPECT_EQ(billNos("O_Sale1"), (QStringList{"S-11", "S-8"}));
    // The last day alone.
    EXPECT_EQ(clean("Sale1", "2024-05-11", "2024-05-11").deleted, 1);
    EXPECT_EQ(billNos("O_Sale1"), QStringList{"S-8"});
}

// A bill whose deletion fails is rolled back whole and named; the bills after it still go.
TEST_P(BillCleanupTest, ABillThatCannotBeDeletedIsReportedWhileTheOthersGo) {
    const QJsonObject c01{{"Client", "C01"}, {"Store", "01"}};
    ASSERT_EQ(postBills(*m_conn, {bill("Sale1", "S-10a", "2024-05-10", c01, {goods("G01", 1, 18)}),
                                  bill("Sale1", "S-10b", "2024-05-10", c01, {goods("G02", 1, 9)}),
                                  bill("Sale1", "S-10c", "2024-05-10", c01, {goods("G01", 2, 18)})})
                  .size(),
              3);
    // Something outside the program holds on to S-10b's head.
    if (driver() == Driver::SQLite) {
        run("create trigger keep_s10b before delete on O_Sale1 when old.BillNo='S-10b' "
            "begin select raise(abort, 'kept'); end");
    } else {
        run("create function keep_s10b() returns trigger language plpgsql as "
            "$$ begin if old.BillNo = 'S-10b' then raise exception 'kept'; end if; return old; end $$");
        run("create trigger keep_s10b before delete on O_Sale1 for each row execute function keep_s10b()");
    }
    const Figures before = keptFigures();
    setMessageHandler(&m_msgs); // the posting's own handler put the default back
    const CleanupOutcome outcome = clean("Sale1", "2024-05-10", "2024-05-10");
    EXPECT_EQ(outcome.deleted, 2);
    EXPECT_EQ(outcome.failed, QStringList{"S-10b"});
    ASSERT_EQ(m_msgs.shown.size(), 1);
    EXPECT_EQ(m_msgs.shown[0].text, "删除单号为“S-10b”的单据失败！");
    EXPECT_EQ(m_msgs.shown[0].kind, MsgKind::Error);
    // S-10b is whole: its lines, no carried-forward rows, its lines in the monthly totals.
    EXPECT_EQ(billNos("O_Sale1"), (QStringList{"S-10b", "S-11", "S-9"}));
    EXPECT_EQ(count("select count(*) from O_Sale1Detail where BillNo='S-10b'"), 1);
    EXPECT_EQ(count("select count(*) from D_CarriedForward where BillNo='S-10b'"), 0);
    EXPECT_GT(count("select count(*) from D_CarriedForward where BillNo in ('S-10a','S-10c')"), 0);
    expectSameFigures(keptFigures(), before);
    jxc::test::expectTradeTotalsKept(*m_conn);
}

} // namespace
