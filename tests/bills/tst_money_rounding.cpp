#include "SettlementFixture.h"

#include "bills/engine/MoneyRounding.h"
#include "bills/engine/CashKinds.h"
#include "bills/engine/SalesKinds.h"
#include "db/DataSet.h"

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

} // namespace

JXC_INSTANTIATE_BACKENDS(MoneyRoundingTest);
JXC_INSTANTIATE_BACKENDS(MoneyRoundingKindsTest);

} // namespace jxc::test
