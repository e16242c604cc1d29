// The purchase dialogs' rules: supplier goods with suggested quantities, recent prices, stock and cost.
#include "BillFixture.h"

#include "bills/trade/HistoryPrice.h"
#include "bills/trade/StockAndCost.h"
#include "purchase/SupplierGoods.h"

namespace jxc::test {

namespace {

// A fixed "today" is passed to OpenSupplierGoods, so the 30-day sales window and every bill date
// below, all offsets from it, give the same results on every run.
const QDate kToday(2026, 12, 1);

// Its helpers write rows straight into the tables with SQL rather than through the bill engine, so
// each query under test sees exactly the purchases, stock, sales and rights a case sets up.
class PurchaseQueriesTest : public BillTest {
protected:
    // A purchase stored by plain SQL: one line per (goods, price).
    void storedBuy(const QString& billNo, const QDate& date, int supplierId,
                   const QList<QPair<int, double>>& lines) {
        // The head gets store 1 and an amount of 0; the queries here read only the detail lines,
        // the date and the supplier.
        run("insert into I_Buy(BillNo,BillDate,SupplierId,StoreId,Amount) values(:n,:d,:s,1,0)",
            {{"n", billNo}, {"d", date}, {"s", supplierId}});
        // Item numbers count from 1 in the order of `lines`, and every line has quantity 1, so a
        // goods item listed twice becomes two lines.
        int item = 0;
        for (const auto& [goods, price] : lines)
            run("insert into I_BuyDetail(BillNo,ItemNo,GoodsId,Quantity,Price) values(:n,:i,:g,1,:p)",
                {{"n", billNo}, {"i", ++item}, {"g", goods}, {"p", price}});
    }
    // Each call adds one store's row; the supplier-goods query sums a goods item's rows over all
    // stores (4 + 5 = 9 for goods 1 below).
    void stockRow(int goodsId, int storeId, double qty) {
        run("insert into D_Stock(GoodsId,StoreId,Quantity) values(:g,:s,:q)",
            {{"g", goodsId}, {"s", storeId}, {"q", qty}});
    }
    void sale(const QString& billNo, const QDate& date, int goodsId, double qty) {
        // A one-line sale in store 1 at price 1; only its date and quantity matter to the
        // daily-sales figure.
        run("insert into O_Sale1(BillNo,BillDate,StoreId,Amount) values(:n,:d,1,0)",
            {{"n", billNo}, {"d", date}});
        run("insert into O_Sale1Detail(BillNo,ItemNo,GoodsId,Quantity,Price) values(:n,1,:g,:q,1)",
            {{"n", billNo}, {"g", goodsId}, {"q", qty}});
    }
    void grant(const QString& module) {
        // The right code '008' is granted on the given module for the working operator; the
        // stock-and-cost case grants "CPrice" and "StockQty".
        run("insert into S_UserRight(UserCode,ModuleCode,RightCode) values(:u,:m,'008')",
            {{"u", workingState().operatorCode}, {"m", module}});
    }
};

// From the cases: daysNum is stock / dayQty rounded half to even (0 when nothing sold), and buyQty
// is dayQty × days − stock, unrounded and possibly negative; e.g. {7, 2, 10}: 3.5 rounds to 4, 2 ×
// 10 − 7 = 13.
TEST_P(PurchaseQueriesTest, SuggestionRoundsDaysHalfToEvenAndBuysTheShortfall) {
    struct Case {
        double stock, dayQty;
        int days;
        double daysNum, buyQty;
    };
    const Case cases[] = {
        {9, 1, 15, 9, 6},     // stock for 9 days, 15 wanted: buy 6
        {7, 0, 15, 0, -7},    // no sales: no days, minus the stock
        {5, 2, 10, 2, 15},    // 2.5 days rounds to the even 2
        {7, 2, 10, 4, 13},    // 3.5 days rounds to the even 4
        {40, 2, 15, 20, -10}, // the stock covers the days already
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stock << "/" << c.dayQty);
        const StockSuggestion s = SuggestStock(c.stock, c.dayQty, c.days);
        EXPECT_DOUBLE_EQ(s.daysNum, c.daysNum);
        EXPECT_DOUBLE_EQ(s.buyQty, c.buyQty);
    }
    // Surrounding spaces are trimmed; a fraction, text or an empty string is each refused with
    // exactly one message.
    EXPECT_EQ(ParseStockDays(" 20 "), std::optional<int>(20));
    for (const QString& bad : {QString("1.5"), QString("abc"), QString()}) {
        // The list is cleared per input so each refusal is checked to raise a single message of
        // its own.
        m_msgs.shown.clear();
        EXPECT_FALSE(ParseStockDays(bad).has_value()) << bad.toStdString();
        ASSERT_EQ(m_msgs.shown.size(), 1);
        EXPECT_EQ(m_msgs.lastText(), QString("预备库存天数不是整数！"));
        EXPECT_EQ(m_msgs.shown.last().caption, QString("提示"));
    }
}

// Goods 1 was bought twice and is stocked in two stores (9 in all) and sold 30 in the last 30 days;
// goods 2 has stock 7 and no recent sale; goods 3 comes from the other supplier only.
TEST_P(PurchaseQueriesTest, SupplierGoodsListsEveryItemBoughtWithStockAndDailySales) {
    storedBuy("B1", kToday.addDays(-90), 1, {{1, 10}, {2, 5}});
    storedBuy("B2", kToday.addDays(-40), 1, {{1, 11}});
    storedBuy("B3", kToday.addDays(-40), 2, {{3, 2}});
    stockRow(1, 1, 4);
    stockRow(1, 2, 5);
    stockRow(2, 1, 7);
    // For goods 1 the window holds S1 (day −30) and S2 (today): 12 + 18 = 30 over 30 days gives 1
    // a day; S3 at day −31 falls outside.
    sale("S1", kToday.addDays(-30), 1, 12);
    sale("S2", kToday, 1, 18);
    sale("S3", kToday.addDays(-31), 1, 100); // before the 30 days
    // Goods 2's only sale is outside the window, so its daily quantity is 0 and its suggestion
    // buys back minus its stock.
    sale("S4", kToday.addDays(-31), 2, 50);

    DataSet rows;
    ASSERT_TRUE(OpenSupplierGoods(*m_conn, 1, rows, kToday)) << rows.errorText().toStdString();
    // ApplyStockDays fills DaysNum and BuyQty for 15 days with the same rule SuggestStock follows
    // in the first cases.
    ApplyStockDays(rows, 15);
    ASSERT_EQ(rows.RecordCount(), 2);
    struct Expected {
        QString code;
        double stock, dayQty, daysNum, buyQty;
    };
    // The rows come back ordered by goods code; goods 3 is missing because only supplier 2 sold
    // it.
    const Expected expected[] = {{"G01", 9, 1, 9, 6}, {"G02", 7, 0, 0, -7}};
    for (int r = 0; r < 2; ++r) {
        SCOPED_TRACE(r);
        ASSERT_TRUE(rows.setCurrentRow(r));
        EXPECT_EQ(rows.FieldByName("Code").AsString(), expected[r].code);
        EXPECT_DOUBLE_EQ(rows.FieldByName("StockQty").AsFloat(), expected[r].stock);
        EXPECT_DOUBLE_EQ(rows.FieldByName("DayQty").AsFloat(), expected[r].dayQty);
        EXPECT_DOUBLE_EQ(rows.FieldByName("DaysNum").AsFloat(), expected[r].daysNum);
        EXPECT_DOUBLE_EQ(rows.FieldByName("BuyQty").AsFloat(), expected[r].buyQty);
    }

    // The chosen rows become order lines numbered on, with the supplier's last price and the suggested
    // quantity.
    auto order = doc(purchaseOrderKind());
    ASSERT_TRUE(order->newBill());
    order->head().FieldByName("SupplierId").setValue(1);
    // The row indexes chosen are appended as lines and the count appended is returned.
    EXPECT_EQ(AppendSupplierGoods(*order, rows, {0, 1}), 2);
    DataSet& lines = order->lines();
    ASSERT_EQ(lines.RecordCount(), 2);
    // Supplier 1's latest prices: goods 1 was bought at 10, then at 11 in the newer B2; goods 2
    // only at 5.
    const double lastPrice[] = {11, 5};
    for (int r = 0; r < 2; ++r) {
        SCOPED_TRACE(r);
        lines.setCurrentRow(r);
        EXPECT_EQ(lines.FieldByName("ItemNo").AsInteger(), r + 1);
        EXPECT_EQ(lines.FieldByName("GoodsId").AsInteger(), r + 1);
        EXPECT_EQ(lines.FieldByName("Code").AsString(), expected[r].code);
        EXPECT_FALSE(lines.FieldByName("Name").AsString().isEmpty());
        EXPECT_EQ(lines.FieldByName("Unit1").AsString(), QString("个"));
        EXPECT_DOUBLE_EQ(lines.FieldByName("Quantity").AsFloat(), expected[r].buyQty);
        EXPECT_DOUBLE_EQ(lines.FieldByName("Price").AsFloat(), lastPrice[r]);
        // The amount is price × quantity even when the suggested quantity is negative: 5 × −7 =
        // −35 for goods 2.
        EXPECT_DOUBLE_EQ(lines.FieldByName("Amount").AsFloat(), lastPrice[r] * expected[r].buyQty);
    }
}

// Supplier 1's latest line first; then the others latest first, a partner repeated right after itself
// skipped, a partner coming back after another shown again.
TEST_P(PurchaseQueriesTest, HistoryPricesShowOwnLatestAndThreeOthers) {
    run("insert into B_Supplier(SupplierId,Code,Name) values(3,'S03','供应商丙'),(4,'S04','供应商丁')");
    storedBuy("P1", kToday.addDays(-20), 1, {{1, 9}});
    storedBuy("P2", kToday.addDays(-5), 1, {{1, 10}, {2, 99}});
    storedBuy("P3", kToday.addDays(-1), 2, {{1, 21}});
    storedBuy("P4", kToday.addDays(-2), 2, {{1, 22}});
    storedBuy("P5", kToday.addDays(-3), 3, {{1, 31}});
    storedBuy("P6", kToday.addDays(-4), 2, {{1, 23}});
    storedBuy("P7", kToday.addDays(-6), 4, {{1, 41}});

    HistoryPrices prices;
    // For goods 1: own is P2 (day −5, 10), newer than P1. Others by date: P3 (supplier 2), P4
    // skipped as supplier 2 again right after itself, P5 (supplier 3), P6 (supplier 2 back after
    // another), and P7 is left out as a fourth.
    ASSERT_TRUE(LoadHistoryPrices(*m_conn, HistoryPurchase, 1, 1, prices)) << error();
    EXPECT_EQ(prices.goodsName, QString("螺丝"));
    // Dates are compared as yyyy-MM-dd text and prices as text, as the dialog shows them.
    EXPECT_EQ(prices.own, (HistoryPriceRow{"供应商甲", kToday.addDays(-5).toString("yyyy-MM-dd"), "10"}));
    const QList<HistoryPriceRow> others = {
        {"供应商乙", kToday.addDays(-1).toString("yyyy-MM-dd"), "21"},
        {"供应商丙", kToday.addDays(-3).toString("yyyy-MM-dd"), "31"},
        {"供应商乙", kToday.addDays(-4).toString("yyyy-MM-dd"), "23"},
    };
    EXPECT_EQ(prices.others, others);

    // A supplier that never sold the item: no own row.
    ASSERT_TRUE(LoadHistoryPrices(*m_conn, HistoryPurchase, 2, 2, prices));
    EXPECT_TRUE(prices.own.partnerName.isEmpty());
    ASSERT_EQ(prices.others.size(), 1);
    EXPECT_EQ(prices.others.first().price, QString("99"));
    EXPECT_EQ(HistoryPriceCaption(HistorySale), QString("最近销售价"));
}

TEST_P(PurchaseQueriesTest, StockAndCostAreMaskedByTheOperatorsRights) {
    stockRow(3, 2, 4.5);
    // Stored after store 2's row, yet expected first: the rows are ordered by store, "01" main
    // store before the branch.
    stockRow(3, 1, 2);
    struct Case {
        QStringList grants;
        QString qty1, cost1;
    };
    // Goods 3 costs 2.346 (shown to four decimals, "0.#####").
    const Case cases[] = {
        {{}, kHiddenValue, kHiddenValue},
        {{"CPrice"}, kHiddenValue, "2.346"},
        {{"StockQty"}, "2", kHiddenValue},
        {{"CPrice", "StockQty"}, "2", "2.346"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.grants.join(",").toStdString());
        // The operator's rights are wiped each case, so grants never carry over from the case
        // before.
        run("delete from S_UserRight where UserCode=:u", {{"u", workingState().operatorCode}});
        for (const QString& g : c.grants)
            grant(g);
        QList<StockCostRow> rows;
        ASSERT_TRUE(LoadStockAndCost(*m_conn, 3, StockCostRightsOfOperator(*m_conn), rows)) << error();
        ASSERT_EQ(rows.size(), 2);
        EXPECT_EQ(rows[0], (StockCostRow{"01", "主仓库", c.qty1, c.cost1}));
        EXPECT_EQ(rows[1].storeName, QString("分仓库"));
        // Each right masks its own column in every row: without "StockQty" the quantity reads
        // kHiddenValue in both stores.
        EXPECT_EQ(rows[1].quantity, c.qty1 == kHiddenValue ? kHiddenValue : QString("4.5"));
    }
}

} // namespace

// TEST_P tests run only once the parameterized suite is instantiated; this macro does that for
// this fixture.
JXC_INSTANTIATE_BACKENDS(PurchaseQueriesTest);

} // namespace jxc::test
