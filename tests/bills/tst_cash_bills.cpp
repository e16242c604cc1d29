/*
 * Tests expense, income and bank-transfer bills on each backend against the B_Bank balances they
 * move. Setup gives account 1 an amount of 1000, adds account 2 with 2000, and adds three income
 * and expense types. Bills are built through typed/addLine or transfer and are stored with save or
 * BillSaver. Each test reads the balances back with bank() to check that saving applies amounts,
 * modifying takes the stored amounts back before applying the new ones, deleting takes them back,
 * and refused or failed saves move nothing.
 */
#include "BillFixture.h"

#include "bills/engine/CashKinds.h"
#include "db/DataSet.h"

namespace jxc::test {

namespace {

// Account 1 is the set's own cash account; 2 is a bank account.
class CashBillTest : public BillTest {
protected:
    void SetUp() override {
        BillTest::SetUp();
        // The base setup may skip or fail fatally, and then the tables these inserts need cannot
        // be relied on.
        if (IsSkipped() || HasFatalFailure()) return;
        run("update B_Bank set Amount=1000 where BankID=1");
        run("insert into B_Bank(BankID,Code,Name,Amount,IsUsed) values(2,'02','工商银行',2000,1)");
        run("insert into B_IEType(Code,Name,Flag) "
            "values('001','房租',0),('002','运费',0),('101','废品收入',1)");
    }
    double bank(int bankId) { return num("select Amount from B_Bank where BankID=:B", {{"B", bankId}}); }
    // A bill of typed lines; a line with an empty type is a line the user left without one.
    std::unique_ptr<BillDocument> typed(const BillKind& kind, int bankId,
                                        const std::vector<std::pair<QString, double>>& lines) {
        // Only head fields are given here, with an empty line list; the lines are appended one by
        // one afterwards so that a line can be left without a type.
        auto d = enter(kind, {}, {{QStringLiteral("BankId"), bankId}, {QStringLiteral("PayTypeID"), 1}});
        for (const auto& [type, amount] : lines)
            addLine(*d, type, amount);
        return d;
    }
    static void addLine(BillDocument& d, const QString& type, double amount) {
        // A failed ASSERT inside this void helper returns only from addLine, and the calling test
        // keeps running with the failure recorded.
        ASSERT_TRUE(d.appendLine());
        // An empty type leaves IETypeCode unset rather than writing an empty string, which is how
        // an untyped line is built.
        if (!type.isEmpty()) d.lines().FieldByName("IETypeCode").setValue(type);
        d.lines().FieldByName("Amount").setValue(amount);
        ASSERT_TRUE(d.lines().Post());
    }
    std::unique_ptr<BillDocument> transfer(int outBank, int inBank, double amount) {
        return enter(bankInOutKind(), {},
                     {{QStringLiteral("OutBankId"), outBank},
                      {QStringLiteral("InBankId"), inBank},
                      {QStringLiteral("Amount"), amount}});
    }
};

TEST_P(CashBillTest, ExpenseOfTwoLinesLowersItsAccountByTheirSum) {
    // Account 1 goes from 1000 to 1000 - (100 + 50) = 850, and account 2 is not touched.
    auto d = typed(expenseKind(), 1, {{"001", 100}, {"002", 50}});
    const QString no = save(*d);
    EXPECT_DOUBLE_EQ(bank(1), 850);
    EXPECT_DOUBLE_EQ(bank(2), 2000);
    EXPECT_DOUBLE_EQ(num("select Amount from C_Expense where BillNo=:B", {{"B", no}}), 150);
    EXPECT_EQ(d->lines().RecordCount(), 2);
}

TEST_P(CashBillTest, MovingAnExpenseToAnotherAccount) {
    auto d = typed(expenseKind(), 1, {{"001", 100}});
    const QString no = save(*d);
    ASSERT_TRUE(d->edit());
    d->head().FieldByName("BankId").setValue(2);
    d->lines().First();
    d->lines().Edit();
    // After the save, account 1 gets its 100 back (1000), and account 2 pays the new 120 (2000 -
    // 120 = 1880).
    d->lines().FieldByName("Amount").setValue(120);
    d->lines().Post();
    EXPECT_EQ(save(*d), no);
    EXPECT_DOUBLE_EQ(bank(1), 1000) << "the old account has its amount back";
    EXPECT_DOUBLE_EQ(bank(2), 1880) << "the new account pays the new amount";

    // A move that fails (no such account) leaves both accounts and the bill as they were.
    ASSERT_TRUE(d->edit());
    d->head().FieldByName("BankId").setValue(9);
    // An account that does not exist makes the save fail in the database (Failed) rather than
    // being refused by a check (Stopped).
    EXPECT_EQ(BillSaver(*d).saveBill().status, SaveResult::Failed);
    EXPECT_DOUBLE_EQ(bank(1), 1000);
    EXPECT_DOUBLE_EQ(bank(2), 1880);
    EXPECT_DOUBLE_EQ(num("select BankId from C_Expense where BillNo=:B", {{"B", no}}), 2);
}

TEST_P(CashBillTest, IncomeRaisesItsAccountAndItsDeletionLowersItAgain) {
    // 1000 + 80 = 1080; deleting the bill takes the 80 back off and removes both the head row and
    // the detail row.
    const QString no = save(*typed(incomeKind(), 1, {{"101", 80}}));
    EXPECT_DOUBLE_EQ(bank(1), 1080);
    ASSERT_TRUE(DeleteStoredBill(*m_conn, incomeKind(), no).ok);
    EXPECT_DOUBLE_EQ(bank(1), 1000);
    EXPECT_DOUBLE_EQ(num("select count(*) from C_IncomeDetail"), 0);
    EXPECT_DOUBLE_EQ(num("select count(*) from C_Income"), 0);
}

TEST_P(CashBillTest, LinesWithoutATypeAreLeftOut) {
    // Only the typed line counts: the head Amount is 30 and one detail row is stored.
    const QString some = save(*typed(expenseKind(), 1, {{"001", 30}, {"", 70}}));
    EXPECT_DOUBLE_EQ(num("select Amount from C_Expense where BillNo=:B", {{"B", some}}), 30);
    EXPECT_DOUBLE_EQ(num("select count(*) from C_ExpenseDetail where BillNo=:B", {{"B", some}}), 1);

    // A bill whose only line is untyped still saves, with a head Amount of 0 and no detail rows.
    auto none = typed(expenseKind(), 1, {{"", 70}});
    const QString empty = save(*none);
    EXPECT_DOUBLE_EQ(num("select count(*) from C_Expense where BillNo=:B and Amount=0", {{"B", empty}}), 1);
    EXPECT_DOUBLE_EQ(num("select count(*) from C_ExpenseDetail where BillNo=:B", {{"B", empty}}), 0);
    // Both saves drew on account 1: 1000 - 30 - 0 = 970.
    EXPECT_DOUBLE_EQ(bank(1), 970);
}

TEST_P(CashBillTest, AccountRequired) {
    struct Case {
        const BillKind* kind;
        const char* message;
    };
    for (const Case& c :
         {Case{&expenseKind(), "付款帐户口不能为空！ "}, Case{&incomeKind(), "付款帐户不能为空！ "}}) {
        auto d = typed(*c.kind, 1, {{"001", 10}});
        d->head().FieldByName("BankId").Clear();
        EXPECT_EQ(BillSaver(*d).saveBill().status, SaveResult::Stopped);
        EXPECT_EQ(m_msgs.lastText(), c.message);
    }
    // Neither stopped save reached the account, so it still holds its starting 1000.
    EXPECT_DOUBLE_EQ(bank(1), 1000);
}

TEST_P(CashBillTest, TransferMovesTheAmountBetweenAccounts) {
    // 500 moves out of account 1 (1000 → 500) and into account 2 (2000 → 2500).
    auto d = transfer(1, 2, 500);
    const QString no = save(*d);
    EXPECT_DOUBLE_EQ(bank(1), 500);
    EXPECT_DOUBLE_EQ(bank(2), 2500);
    EXPECT_EQ(d->head().FieldByName("InBankName").AsString(), "工商银行");

    // Modified to 200 the other way: the stored transfer is taken back first.
    ASSERT_TRUE(d->edit());
    d->head().FieldByName("OutBankId").setValue(2);
    d->head().FieldByName("InBankId").setValue(1);
    d->head().FieldByName("Amount").setValue(200);
    EXPECT_EQ(save(*d), no);
    // Taking back the stored 500 restores 1000 and 2000; the new 200 then moves from 2 to 1,
    // giving 1200 and 1800.
    EXPECT_DOUBLE_EQ(bank(1), 1200);
    EXPECT_DOUBLE_EQ(bank(2), 1800);

    ASSERT_TRUE(DeleteStoredBill(*m_conn, bankInOutKind(), no).ok);
    EXPECT_DOUBLE_EQ(bank(1), 1000);
    EXPECT_DOUBLE_EQ(bank(2), 2000);
}

TEST_P(CashBillTest, TransferRefusals) {
    struct Case {
        QVariant out, in;
        double amount;
        const char* message;
    };
    // Each case breaks one rule; the zero-amount case keeps two distinct accounts so that only the
    // amount is at fault.
    const Case cases[] = {
        {1, QVariant(), 500, "转入帐户不能为空！ "},
        {QVariant(), 2, 500, "转出帐户不能为空！ "},
        {1, 1, 500, "转出帐户与转入帐户不能相同！ "},
        {1, 2, 0, "金额不能为0！ "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // The transfer is first built as a valid one, and then its accounts are overwritten with
        // the case's values.
        auto d = transfer(1, 2, c.amount);
        d->head().FieldByName("OutBankId").setValue(c.out);
        d->head().FieldByName("InBankId").setValue(c.in);
        EXPECT_EQ(BillSaver(*d).saveBill().status, SaveResult::Stopped);
        EXPECT_EQ(m_msgs.lastText(), c.message);
    }
    // None of the refused transfers was stored.
    EXPECT_DOUBLE_EQ(num("select count(*) from C_BankInOut"), 0);
    // A negative amount is no refusal: it moves the money the other way.
    save(*transfer(1, 2, -300));
    // Moving -300 from 1 to 2 gives 1000 + 300 = 1300 and 2000 - 300 = 1700.
    EXPECT_DOUBLE_EQ(bank(1), 1300);
    EXPECT_DOUBLE_EQ(bank(2), 1700);
}

} // namespace

JXC_INSTANTIATE_BACKENDS(CashBillTest);

} // namespace jxc::test
