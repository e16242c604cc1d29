/*
 * Tests client-purchase registration bills, which are stored with their detail rows but must leave
 * stock, goods costs and client balances unchanged. Setup adds two clients, one with nonzero
 * Receive and PreReceive, and runs a buy of G01. figures() joins four sums into one string that is
 * compared before and after each step, so a movement in any of the four shows up as a mismatch.
 * The tests cover the order in which refusals are checked, saving, modifying and deleting, and a
 * failed modification leaving the stored rows as they were.
 */
#include "BillFixture.h"

#include "bills/engine/StockInOutKinds.h"
#include "db/DataSet.h"

namespace jxc::test {

namespace {

class ClientBuyTest : public BillTest {
protected:
    void SetUp() override {
        BillTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        run("insert into B_Client(ClientId,Code,Name,Receive,PreReceive) values"
            "(1,'K01','客户甲',30,5),(2,'K02','经销商乙',0,0)");
        buy({{"G01", 10, 8}});
    }
    std::unique_ptr<BillDocument> registration(const std::vector<LineInput>& lines) {
        return enter(clientBuyKind(), lines, {{QStringLiteral("ClientID"), 1}});
    }
    // Stock, costs and the clients' balances: none of them may move.
    QString figures() {
        QStringList parts;
        for (const char* sql : {"select sum(Quantity) from D_Stock", "select sum(CPrice) from B_Goods",
                                "select sum(Receive) from B_Client", "select sum(PreReceive) from B_Client"})
            parts << QString::number(num(sql));
        // The sums are compared as one space-joined text, so a change in any of the four makes the
        // strings differ.
        return parts.join(' ');
    }
};

TEST_P(ClientBuyTest, RefusalsInOrder) {
    struct Case {
        const char* cleared;
        bool blankLinesOnly;
        const char* message;
    };
    const Case cases[] = {
        {"BillDate", false, "开单日期不能为空！"},
        {"ClientID", false, "客户不能为空！ "},
        {nullptr, true, "单据明细不能为空！  "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        auto d =
            registration(c.blankLinesOnly ? std::vector<LineInput>{} : std::vector<LineInput>{{"G01", 1}});
        // Only blank padding lines are present; the save is expected to treat them as no lines and
        // stop with the detail message.
        if (c.blankLinesOnly) d->padBlankLines(5);
        if (c.cleared) {
            d->head().FieldByName(c.cleared).Clear();
            // In the BillDate case both the date and the client are empty, so getting the date
            // message proves that the date is checked first.
            d->head().FieldByName("ClientID").Clear(); // the date is looked at before the client
        }
        EXPECT_EQ(BillSaver(*d).saveBill().status, SaveResult::Stopped);
        EXPECT_EQ(m_msgs.lastText(), c.message);
    }
    // None of the refused registrations was stored.
    EXPECT_DOUBLE_EQ(num("select count(*) from O_ClientBuy"), 0);
}

TEST_P(ClientBuyTest, SavingModifyingAndDeletingMoveNothingElse) {
    const QString before = figures();
    auto d = registration({{"G01", 2}, {"G02", 1}});
    const QString no = save(*d);
    EXPECT_TRUE(
        num("select count(*) from O_ClientBuy where BillNo=:B and DealerID is null and BuyDate is null",
            {{"B", no}}) == 1)
        << "dealer and purchase date may stay empty";
    EXPECT_EQ(figures(), before);

    ASSERT_TRUE(d->edit());
    d->head().FieldByName("DealerID").setValue(2);
    d->head().FieldByName("BuyDate").setValue(QDate(2026, 11, 20));
    d->lines().First();
    // Deleting the first line leaves a single detail row, which the later count checks.
    ASSERT_TRUE(d->deleteLine());
    EXPECT_EQ(save(*d), no);
    EXPECT_DOUBLE_EQ(num("select DealerID from O_ClientBuy where BillNo=:B", {{"B", no}}), 2);
    EXPECT_DOUBLE_EQ(num("select count(*) from O_ClientBuyDetail where BillNo=:B", {{"B", no}}), 1);
    EXPECT_EQ(figures(), before);

    // A registration cannot be reversed with a red bill, so the only way to undo it is deletion.
    EXPECT_FALSE(d->makeRed()) << "a registration has no red reversal";
    ASSERT_TRUE(DeleteStoredBill(*m_conn, clientBuyKind(), no).ok);
    EXPECT_DOUBLE_EQ(num("select count(*) from O_ClientBuy"), 0);
    EXPECT_DOUBLE_EQ(num("select count(*) from O_ClientBuyDetail"), 0);
    EXPECT_EQ(figures(), before);
}

TEST_P(ClientBuyTest, AFailedModificationKeepsTheStoredVersion) {
    auto d = registration({{"G01", 2}});
    const QString no = save(*d);
    ASSERT_TRUE(d->edit());
    d->head().FieldByName("ClientID").setValue(99); // no such client: the insert fails
    const SaveResult r = BillSaver(*d).saveBill();
    EXPECT_EQ(r.status, SaveResult::Failed);
    EXPECT_FALSE(r.errorText.isEmpty());
    // The stored ClientID is still 1 and the quantity still 2, so the failed modification was
    // rolled back as a whole.
    EXPECT_DOUBLE_EQ(num("select ClientID from O_ClientBuy where BillNo=:B", {{"B", no}}), 1);
    EXPECT_DOUBLE_EQ(num("select Quantity from O_ClientBuyDetail where BillNo=:B", {{"B", no}}), 2);
}

} // namespace

JXC_INSTANTIATE_BACKENDS(ClientBuyTest);

} // namespace jxc::test
