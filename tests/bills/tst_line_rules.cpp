/*
 * Checks the rules a purchase bill applies as its line fields are typed: amounts, prices, tax and
 * discount recompute each other, goods codes fill the line, the last purchase price is looked up,
 * required fields stop the save, a whole-bill discount spreads over goods lines, and a far-future
 * date asks first. LineRulesTest opens purchases for supplier 1 and store 1, and its field and set
 * helpers act on whichever line row the lines dataset is on. The tests read m_msgs for what was
 * shown or asked.
 */
#include "BillFixture.h"

#include "bills/engine/GoodsQueries.h"
#include "db/DataSet.h"

namespace jxc::test {

namespace {

class LineRulesTest : public BillTest {
protected:
    // A purchase with head SupplierId 1 and StoreId 1 and no lines; callers append lines
    // themselves.
    std::unique_ptr<BillDocument> purchase() {
        return enter(purchaseKind(), {}, {{QStringLiteral("SupplierId"), 1}, {QStringLiteral("StoreId"), 1}});
    }
    double field(BillDocument& d, const char* name) {
        return d.lines().FieldByName(QLatin1String(name)).AsFloat();
    }
    // Each write fires the line rules at once, so the order of set calls decides which columns are
    // typed and which are derived.
    void set(BillDocument& d, const char* name, const QVariant& v) {
        d.lines().FieldByName(QLatin1String(name)).setValue(v);
    }
};

TEST(RoundingRule, TruncatesAfterAddingAHalf) {
    // RoundTo2 adds 0.005 and cuts toward zero: -1.234 becomes -1.229 and then -1.22, while 2.346
    // becomes 2.351 and then 2.35. ReadBack rounds to the nearest, so -1.234 gives -1.23 and
    // -1.236 gives -1.24.
    const struct {
        double in, round2, readBack2;
    } cases[] = {
        {2.346, 2.35, 2.35}, {2.344, 2.34, 2.34}, {-1.234, -1.22, -1.23}, {-1.236, -1.23, -1.24}, {0, 0, 0}};
    for (const auto& c : cases) {
        EXPECT_NEAR(RoundTo2(c.in), c.round2, 1e-9) << c.in;
        EXPECT_NEAR(ReadBack(c.in, 2), c.readBack2, 1e-9) << c.in;
    }
}

// Each row enters its fields in order on a fresh line of G01 and checks the recomputed columns.
TEST_P(LineRulesTest, QuantityPriceTaxDiscountAndAmountFollowEachOther) {
    struct Step {
        const char* field;
        QVariant value;
    };
    // Worked cases. Tax 17% on 3 at 10 gives TPrice 11.7 and Amount 35.1. Discount 90 on 3 at 10
    // gives 27. A typed 31.59 over 35.1 gives Discount 90. TPrice 11.7 at 17% gives Price 10. A
    // TaxRate typed after Price 11.7 keeps 11.7 as TPrice and lowers Price to 10.
    const struct {
        const char* name;
        std::vector<Step> steps;
        double price, tprice, amount, discount;
    } cases[] = {
        {"tax 17%", {{"TaxRate", 17}, {"Quantity", 3}, {"Price", 10}}, 10, 11.7, 35.1, 0},
        {"zero discount charges in full",
         {{"TaxRate", 17}, {"Quantity", 3}, {"Price", 10}, {"Discount", 0}},
         10,
         11.7,
         35.1,
         0},
        {"discount 90", {{"Quantity", 3}, {"Price", 10}, {"Discount", 90}}, 10, 10, 27, 90},
        {"typed amount gives the discount",
         {{"TaxRate", 17}, {"Quantity", 3}, {"Price", 10}, {"Amount", 31.59}},
         10,
         11.7,
         31.59,
         90},
        {"typed tax-inclusive price",
         {{"TaxRate", 17}, {"Quantity", 2}, {"TPrice", 11.7}},
         10,
         11.7,
         23.4,
         0},
        {"tax rate keeps the tax-inclusive price",
         {{"Quantity", 1}, {"Price", 11.7}, {"TaxRate", 17}},
         10,
         11.7,
         11.7,
         0},
    };
    // Each case starts on a fresh document, so no line state carries over between cases.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto d = purchase();
        ASSERT_TRUE(d->appendLine());
        set(*d, "Code", QStringLiteral("G01"));
        for (const Step& s : c.steps)
            set(*d, s.field, s.value);
        EXPECT_NEAR(field(*d, "Price"), c.price, 1e-9);
        EXPECT_NEAR(field(*d, "TPrice"), c.tprice, 1e-9);
        EXPECT_NEAR(field(*d, "Amount"), c.amount, 1e-9);
        EXPECT_NEAR(field(*d, "Discount"), c.discount, 1e-9);
    }
    // Checked once after all cases: none of the entry sequences may show a message.
    EXPECT_TRUE(m_msgs.shown.isEmpty());
}

// With Quantity 0, Quantity times Price is 0, so no discount can come from a typed Amount. The
// rule refuses it and puts Amount and Discount back to 0.
TEST_P(LineRulesTest, AmountOnALineWithoutQuantityIsRefused) {
    auto d = purchase();
    ASSERT_TRUE(d->appendLine());
    set(*d, "Code", QStringLiteral("G01"));
    set(*d, "Price", 10);
    set(*d, "Quantity", 0);
    set(*d, "Amount", 5);
    EXPECT_EQ(m_msgs.lastText(), QStringLiteral("数量乘以单价不能为0！"));
    EXPECT_EQ(field(*d, "Amount"), 0);
    EXPECT_EQ(field(*d, "Discount"), 0);
}

TEST_P(LineRulesTest, GoodsCodeFillsTheLineWithTheDefaultPurchasePrice) {
    auto d = purchase();
    ASSERT_TRUE(d->appendLine());
    set(*d, "Code", QStringLiteral("G03"));
    DataSet& l = d->lines();
    EXPECT_EQ(l.FieldByName(QStringLiteral("GoodsId")).AsInteger(), 3);
    EXPECT_EQ(l.FieldByName(QStringLiteral("Name")).AsString(), QStringLiteral("垫片"));
    EXPECT_EQ(l.FieldByName(QStringLiteral("Unit1")).AsString(), QStringLiteral("片"));
    // A new goods line starts at quantity 1, so Amount equals Price here.
    EXPECT_EQ(field(*d, "Quantity"), 1);
    EXPECT_EQ(field(*d, "SPrice1"), 1);
    EXPECT_NEAR(field(*d, "Price"), 2.35, 1e-9) << "no purchase yet: the cost with 2 decimals";
    EXPECT_NEAR(field(*d, "Amount"), 2.35, 1e-9);

    // The supplier's latest purchase, the greatest number on the latest date.
    buy({{QStringLiteral("G03"), 1, 3.5}});
    // Both purchases fall on the same date, so the later, greater bill number wins and gives 4.25.
    buy({{QStringLiteral("G03"), 1, 4.25}});
    auto d2 = purchase();
    ASSERT_TRUE(d2->appendLine());
    set(*d2, "Code", QStringLiteral("G03"));
    EXPECT_NEAR(field(*d2, "Price"), 4.25, 1e-9);

    // BuyDispCPrice off: no default price, read at each entry.
    run(QStringLiteral("insert into S_AccountInfo(AccountId,BuyDispCPrice,CPriceRate) values(:Id,0,1)"),
        {{QStringLiteral("Id"), m_accSetId}});
    // The setting is read at each entry, so the same open document d2 sees BuyDispCPrice 0 on its
    // next line.
    ASSERT_TRUE(d2->appendLine());
    set(*d2, "Code", QStringLiteral("G01"));
    EXPECT_EQ(field(*d2, "Price"), 0);
    EXPECT_EQ(field(*d2, "Amount"), 0);
}

// The supplier's newest purchase of the goods by date, then number, wherever it lies among the
// supplier's bills; goods never bought from the supplier have no last price.
TEST_P(LineRulesTest, LastBuyPriceIsTheSuppliersNewestPurchaseOfTheGoods) {
    // Inserts a purchase head with Amount 0 and a single line, item 1, quantity 1, at the given
    // price.
    const auto bill = [&](const QString& no, const QString& date, int supplier, int goods, double price) {
        run(QStringLiteral("insert into I_Buy(BillNo,BillDate,SupplierId,StoreId,Amount) "
                           "values(:No,:Date,:S,1,0)"),
            {{QStringLiteral("No"), no}, {QStringLiteral("Date"), date}, {QStringLiteral("S"), supplier}});
        run(QStringLiteral(
                "insert into I_BuyDetail(BillNo,ItemNo,GoodsId,Quantity,Price) values(:No,1,:G,1,:P)"),
            {{QStringLiteral("No"), no}, {QStringLiteral("G"), goods}, {QStringLiteral("P"), price}});
    };
    // Supplier 1: an old purchase of G02, then 300 newer bills of G01 only, then G03 twice on one day
    // and once on an earlier day with a greater number. Supplier 2: a few bills, one of G02.
    bill(QStringLiteral("A0001"), QStringLiteral("2026-01-05"), 1, 2, 7.5);
    // Makes B0001 to B0300, numbers padded to four digits, all on one day, with price equal to i.
    // The greatest number B0300 therefore gives 300.
    for (int i = 1; i <= 300; ++i)
        bill(QStringLiteral("B%1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("2026-02-01"), 1, 1, i);
    bill(QStringLiteral("C0001"), QStringLiteral("2026-03-01"), 1, 3, 3.0);
    bill(QStringLiteral("C0002"), QStringLiteral("2026-03-01"), 1, 3, 3.25);
    // C0000 has the smallest number of the C bills but the latest date, so its 3.5 wins.
    bill(QStringLiteral("C0000"), QStringLiteral("2026-03-02"), 1, 3, 3.5);
    bill(QStringLiteral("D0001"), QStringLiteral("2026-01-01"), 2, 2, 6.0);
    bill(QStringLiteral("D0002"), QStringLiteral("2026-01-02"), 2, 1, 9.0);
    // A missing purchase gives 0 for a supplier with many bills, one with few bills, and one with
    // none.
    const struct {
        int supplier, goods;
        double price;
        const char* why;
    } cases[] = {
        {1, 3, 3.5, "a later date beats a greater number"},
        {1, 1, 300, "the greatest number on the latest date"},
        {1, 2, 7.5, "older than the supplier's latest 200 bills"},
        {1, 4, 0, "never bought from a supplier with many bills"},
        {2, 2, 6.0, "a supplier with few bills"},
        {2, 3, 0, "never bought from a supplier with few bills"},
        {3, 1, 0, "a supplier without purchases"},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(LastBuyPrice(*m_conn, c.supplier, c.goods), c.price, 1e-9) << c.why;
}

// An unknown code is not kept: Code, Name and GoodsId are all left null.
TEST_P(LineRulesTest, UnknownGoodsCodeLeavesABlankLine) {
    auto d = purchase();
    ASSERT_TRUE(d->appendLine());
    set(*d, "Code", QStringLiteral("NOPE"));
    DataSet& l = d->lines();
    EXPECT_TRUE(l.FieldByName(QStringLiteral("Code")).IsNull());
    EXPECT_TRUE(l.FieldByName(QStringLiteral("Name")).IsNull());
    EXPECT_TRUE(l.FieldByName(QStringLiteral("GoodsId")).IsNull());
}

// With CPriceRate 1 the cost price goes through the same two-decimal rule as RoundTo2: 2.346 gives
// 2.35 and 2.344 gives 2.34.
TEST_P(LineRulesTest, CostRatePriceRoundsByTheEngineRule) {
    run(QStringLiteral("insert into S_AccountInfo(AccountId,CPriceRate) values(:Id,1)"),
        {{QStringLiteral("Id"), m_accSetId}});
    EXPECT_NEAR(CostRatePrice(*m_conn, 2.346), 2.35, 1e-9);
    EXPECT_NEAR(CostRatePrice(*m_conn, 2.344), 2.34, 1e-9);
}

TEST_P(LineRulesTest, RequiredFieldsStopTheSaveWithTheirMessage) {
    // The expected texts are compared whole, so their trailing spaces must match the engine's
    // messages exactly.
    const QString noLines = QStringLiteral("单据明细不能为空！  ");
    const struct {
        const char* name;
        const BillKind& kind;
        Params head;
        bool withLine;
        QString message;
    } cases[] = {
        {"purchase without supplier",
         purchaseKind(),
         {{"StoreId", 1}},
         true,
         QStringLiteral("供应商不能为空！ 请选择供应商。 ")},
        {"purchase without store",
         purchaseKind(),
         {{"SupplierId", 1}},
         true,
         QStringLiteral("仓库不能为空！ 请选择仓库。 ")},
        {"purchase without lines", purchaseKind(), {{"SupplierId", 1}, {"StoreId", 1}}, false, noLines},
        {"order without supplier", purchaseOrderKind(), {}, true, QStringLiteral("供应商不能为空！ ")},
        {"order without lines",
         purchaseOrderKind(),
         {{"SupplierId", 1}},
         false,
         QStringLiteral("单据明细不能为空！ ")},
        {"return without refund kind",
         purchaseReturnKind(),
         {{"SupplierId", 1}, {"StoreId", 1}, {"IsRCash", QVariant()}},
         true,
         QStringLiteral("请选择[退现款]还是[冲应付款]！")},
        {"cash return without account",
         purchaseReturnKind(),
         {{"SupplierId", 1}, {"StoreId", 1}, {"IsRCash", 1}},
         true,
         QStringLiteral("收款帐户不能为空！")},
    };
    workingState().negStock = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto d = enter(c.kind, {}, c.head);
        if (c.withLine) enterLine(*d, {QStringLiteral("G01"), 1, 1});
        // Cleared after entry so that lastText is the save's own refusal, not a message from
        // typing the line.
        m_msgs.shown.clear();
        const SaveResult r = BillSaver(*d).saveBill();
        EXPECT_EQ(r.status, SaveResult::Stopped);
        EXPECT_EQ(m_msgs.lastText(), c.message);
        // The refused bill stays in editing so the missing field can still be filled.
        EXPECT_TRUE(d->isEditing());
    }
    // No case may leave a row in any of the three head tables.
    EXPECT_EQ(count(QStringLiteral("select count(*) from I_Buy")) +
                  count(QStringLiteral("select count(*) from I_BOrder")) +
                  count(QStringLiteral("select count(*) from I_BReturn")),
              0);
}

TEST_P(LineRulesTest, WholeBillDiscountReachesEveryGoodsLine) {
    auto d = purchase();
    enterLine(*d, {QStringLiteral("G01"), 2, 10});
    enterLine(*d, {QStringLiteral("G02"), 1, 5});
    // Pads the lines up to five rows; the three blank rows must get no discount.
    d->padBlankLines(5);
    // A discount of 0 is refused for the whole bill.
    EXPECT_FALSE(d->applyToAllLines(QStringLiteral("Discount"), 0));
    ASSERT_TRUE(d->applyToAllLines(QStringLiteral("Discount"), 80));
    double total = 0;
    int goodsLines = 0;
    DataSet& l = d->lines();
    for (l.First(); !l.Eof(); l.Next()) {
        if (!BillDocument::isGoodsLine(l)) {
            EXPECT_TRUE(l.FieldByName(QStringLiteral("Discount")).IsNull());
            continue;
        }
        ++goodsLines;
        total += l.FieldByName(QStringLiteral("Amount")).AsFloat();
    }
    EXPECT_EQ(goodsLines, 2);
    EXPECT_EQ(l.RecordCount(), 5);
    // 2 at 10 and 1 at 5, both at 80%, give 16 + 4 = 20.
    EXPECT_NEAR(total, 20, 1e-9);
}

TEST_P(LineRulesTest, ABillDatedMoreThanSevenDaysAheadAsks) {
    const QDate today = QDate::currentDate();
    // Seven days ahead is the last accepted date, and past dates are never questioned. Only the
    // eight-day case below asks.
    EXPECT_TRUE(BillSaver::ConfirmBillDate(*m_conn, today.addDays(7)));
    EXPECT_TRUE(BillSaver::ConfirmBillDate(*m_conn, today.addDays(-30)));
    EXPECT_TRUE(m_msgs.asked.isEmpty());
    EXPECT_FALSE(BillSaver::ConfirmBillDate(*m_conn, today.addDays(8)));
    EXPECT_EQ(m_msgs.asked, QStringList{QStringLiteral("这张单据的日期超过当前日期七天以上,是否继续保存？")});

    // Answered No, the save stops before anything is written.
    auto d = purchase();
    enterLine(*d, {QStringLiteral("G01"), 1, 1});
    d->head().FieldByName(QStringLiteral("BillDate")).setValue(today.addDays(9));
    // save() asks the date question before writing, so the refused bill leaves I_Buy empty.
    EXPECT_EQ(BillSaver(*d).save().status, SaveResult::Stopped);
    EXPECT_EQ(count(QStringLiteral("select count(*) from I_Buy")), 0);
}

} // namespace

JXC_INSTANTIATE_BACKENDS(LineRulesTest);

} // namespace jxc::test
