#include "SettlementFixture.h"

#include "bills/engine/MoneyRounding.h"
#include "bills/engine/CashKinds.h"
#include "bills/engine/LineIteration.h"
#include "bills/engine/SalesKinds.h"
#include "bills/engine/StockMoveKinds.h"
#include "db/DataSet.h"
#include "settlement/SettlementRules.h"

#include <functional>

namespace jxc::test {

namespace {

TEST(MoneyRounding, HalvesGoAwayFromZeroOnTheDecimalSeen) {
    const struct {
        double in, out;
    } cases[] = {
        {10.475, 10.48},  {28.625, 28.63}, {1.005, 1.01},   {2.675, 2.68},     {-10.475, -10.48},
        {-1.005, -1.01},  {0.005, 0.01},   {0.0049, 0},     {10.4749, 10.47},  {10.465, 10.47},
        {3.3 + 7.175, 10.48}, {0.1 + 0.2, 0.3}, {123456789.125, 123456789.13}, {-0.001, 0}, {0, 0},
        {1e13 + 0.25, 1e13 + 0.25}, {42, 42},
    };
    for (const auto& c : cases)
        EXPECT_EQ(roundMoney(c.in), c.out) << QString::number(c.in, 'g', 17).toStdString();
}

class MoneyRoundingTest : public BillTest {};

// A refund whose amount is a half cent moves the account by the cent above it, whatever the double.
TEST_P(MoneyRoundingTest, RefundIntoTheAccountIsRoundedAsSeen) {
    buy({{QStringLiteral("G01"), 20, 10}});
    for (const auto& [price, moved] : {std::pair{10.475, 10.48}, std::pair{28.625, 28.63}}) {
        SCOPED_TRACE(price);
        const double before = num(QStringLiteral("select Amount from B_Bank where BankID=1"));
        ret({{QStringLiteral("G01"), 1, price}}, 1);
        EXPECT_NEAR(num(QStringLiteral("select Amount from B_Bank where BankID=1")) - before, moved, 1e-9);
    }
}

class MoneyRoundingKindsTest : public SettlementTest {};

// Every other bill moving money takes a half cent the same way: the cash sale and the sales return's
// refund, the payment and receipt, the transfer between accounts.
TEST_P(MoneyRoundingKindsTest, EveryBillMovingMoneyRoundsHalvesAsSeen) {
    buy({{QStringLiteral("G01"), 20, 10}});
    const Params client{{QStringLiteral("ClientId"), 1}, {QStringLiteral("StoreId"), 1}, {QStringLiteral("BankId"), 1}};
    Params refund = client;
    refund.insert(QStringLiteral("IsRCash"), 1);
    const struct {
        const char* what;
        std::function<std::unique_ptr<BillDocument>()> bill;
        double moved; // on account 1
    } cases[] = {
        {"cash sale", [&] { return enter(cashSaleKind(), {{QStringLiteral("G01"), 1, 10.475}}, client); }, 10.48},
        {"sales return refund", [&] { return enter(salesReturnKind(), {{QStringLiteral("G01"), 1, 28.625}}, refund); },
         -28.63},
        {"receipt", [&] { return settlement(kSettlementSides[1], Direct, 10.475); }, 10.48},
        {"payment", [&] { return settlement(kSettlementSides[0], Direct, 28.625); }, -28.63},
        {"transfer",
         [&] {
             return enter(bankInOutKind(), {},
                          {{QStringLiteral("OutBankId"), 2}, {QStringLiteral("InBankId"), 1},
                           {QStringLiteral("Amount"), 10.475}});
         },
         10.48},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const double before = bank();
        auto d = c.bill();
        save(*d);
        EXPECT_NEAR(bank() - before, c.moved, 1e-9);
    }
}

// Twenty at 1.5 and ninety at 0.75, both at 95%: 28.50 and 64.125, which the user sees as 64.13.
const std::vector<LineInput> kHalfCentLines{{QStringLiteral("G01"), 20, 1.5, 95}, {QStringLiteral("G02"), 90, 0.75, 95}};

class MoneyInCentsTest : public SettlementTest {
protected:
    void SetUp() override {
        SettlementTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // Stock to sell, bought below the prices it is sold at; a client who owes already.
        buy({{QStringLiteral("G01"), 100, 1}, {QStringLiteral("G02"), 200, 0.5}, {QStringLiteral("G03"), 10, 2.346}});
        run(QStringLiteral("update B_Client set Receive=5925 where ClientId=1"));
    }
    // The document's line amounts added up, as the grid's footer and the printed bill add them.
    static double footer(BillDocument& d) {
        double sum = 0;
        forEachLine(d.lines(), [&](DataSet& ds) {
            if (BillDocument::isGoodsLine(ds)) sum += ds.FieldByName(QStringLiteral("Amount")).AsFloat();
            return true;
        });
        return sum;
    }
};

// Every kind of bill with priced lines keeps each line's amount in cents as it is computed, so the grid's
// footer, the stored lines, the head and the balance it moves are one figure.
TEST_P(MoneyInCentsTest, LinesHeadFooterAndBalanceAgreeInCents) {
    const Params supplier{{QStringLiteral("SupplierId"), 1}, {QStringLiteral("StoreId"), 1}};
    const Params client{{QStringLiteral("ClientId"), 1}, {QStringLiteral("StoreId"), 1}};
    Params supplierReturn = supplier;
    supplierReturn.insert(QStringLiteral("IsRCash"), 0);
    Params cash = client;
    cash.insert(QStringLiteral("BankId"), 1);
    Params refund = cash;
    refund.insert(QStringLiteral("IsRCash"), 1);
    const std::function<double()> payable = [&] { return balance(kSettlementSides[0]); };
    const std::function<double()> receivable = [&] { return balance(kSettlementSides[1]); };
    const std::function<double()> account = [&] { return bank(); };
    const std::function<double()> nothing = [] { return 0.0; };
    const struct {
        const char* what;
        const BillKind& kind;
        Params head;
        std::function<double()> balance;
        int sign;
    } cases[] = {
        {"purchase order", purchaseOrderKind(), {{QStringLiteral("SupplierId"), 1}}, nothing, 0},
        {"purchase", purchaseKind(), supplier, payable, 1},
        {"purchase return", purchaseReturnKind(), supplierReturn, payable, -1},
        {"sales order", salesOrderKind(), {{QStringLiteral("ClientId"), 1}}, nothing, 0},
        {"credit sale", creditSaleKind(), client, receivable, 1},
        {"cash sale", cashSaleKind(), cash, account, 1},
        {"sales return refunded", salesReturnKind(), refund, account, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const double before = c.balance();
        auto d = enter(c.kind, kHalfCentLines, c.head);
        const double shown = footer(*d);
        const QString no = save(*d);
        ASSERT_FALSE(no.isEmpty());
        EXPECT_EQ(lineValue(c.kind.lineTable, no, 1, QStringLiteral("Amount")), 28.5);
        EXPECT_EQ(lineValue(c.kind.lineTable, no, 2, QStringLiteral("Amount")), 64.13);
        EXPECT_EQ(headValue(c.kind.headTable, no, QStringLiteral("Amount")), 92.63);
        EXPECT_NEAR(shown, 92.63, 1e-9) << "the footer";
        EXPECT_NEAR(c.balance() - before, c.sign * 92.63, 1e-9);
    }
}

// Lines priced at cost (a move of 3 at 2.346) and an amount typed over the computed one are money too.
TEST_P(MoneyInCentsTest, CostPricedAndTypedAmountsAreCents) {
    auto move = enter(stockMoveKind(), {}, {{QStringLiteral("OutStoreId"), 1}, {QStringLiteral("InStoreId"), 2}});
    ASSERT_TRUE(move->appendLine());
    move->lines().FieldByName(QStringLiteral("Code")).setValue(QStringLiteral("G03"));
    move->lines().FieldByName(QStringLiteral("Quantity")).setValue(3);
    ASSERT_TRUE(move->lines().Post());
    EXPECT_EQ(move->lines().FieldByName(QStringLiteral("Amount")).AsFloat(), 7.04);
    const QString moved = save(*move);
    EXPECT_EQ(headValue(QStringLiteral("D_Move"), moved, QStringLiteral("Amount")), 7.04);

    auto sale = enter(creditSaleKind(), {{QStringLiteral("G01"), 7, 1.5}},
                      {{QStringLiteral("ClientId"), 1}, {QStringLiteral("StoreId"), 1}});
    DataSet& l = sale->lines();
    ASSERT_TRUE(l.Edit());
    l.FieldByName(QStringLiteral("Amount")).setValue(10.475);
    ASSERT_TRUE(l.Post());
    EXPECT_EQ(l.FieldByName(QStringLiteral("Amount")).AsFloat(), 10.48);
    const QString sold = save(*sale);
    EXPECT_EQ(lineValue(QStringLiteral("O_Sale1Detail"), sold, 1, QStringLiteral("Amount")), 10.48);
    EXPECT_EQ(headValue(QStringLiteral("O_Sale1"), sold, QStringLiteral("Amount")), 10.48);
}

// The open-bill list shows as open exactly what the sale owes; the automatic allocation of a receipt of
// that amount collects it exactly, and the client owes what he owed before.
TEST_P(MoneyInCentsTest, TheOpenAmountIsWhatIsOwedAndAllocationCollectsItExactly) {
    const SettlementSide& side = kSettlementSides[1];
    const double before = balance(side);
    auto sale = enter(creditSaleKind(), kHalfCentLines, {{QStringLiteral("ClientId"), 1}, {QStringLiteral("StoreId"), 1}});
    const QString no = save(*sale);
    const double owed = headValue(QStringLiteral("O_Sale1"), no, QStringLiteral("Amount"));
    EXPECT_EQ(owed, 92.63);

    auto receipt = settlement(side, SettleBills, 92.63);
    DataSet open;
    ASSERT_TRUE(OpenBills(*receipt, 1, open)) << error();
    ASSERT_TRUE(open.Locate(QStringLiteral("BillNo"), no));
    EXPECT_EQ(open.FieldByName(QStringLiteral("TotalAmount")).AsFloat(), owed);
    EXPECT_EQ(open.FieldByName(terms(side).openColumn).AsFloat(), owed);
    ASSERT_TRUE(allocate(*receipt, no));
    ASSERT_TRUE(AutoAllocate(*receipt));
    save(*receipt);
    EXPECT_EQ(taken(side, no), owed);
    EXPECT_NEAR(balance(side), before, 1e-9);
    auto next = settlement(side, SettleBills, 1);
    ASSERT_TRUE(OpenBills(*next, 1, open));
    EXPECT_FALSE(open.Locate(QStringLiteral("BillNo"), no)) << "nothing is left open on it";
}

} // namespace

JXC_INSTANTIATE_BACKENDS(MoneyRoundingTest);
JXC_INSTANTIATE_BACKENDS(MoneyRoundingKindsTest);
JXC_INSTANTIATE_BACKENDS(MoneyInCentsTest);

} // namespace jxc::test
