#include "BillFixture.h"

#include "bills/engine/VIPSavingKind.h"
#include "db/DataSet.h"

namespace jxc::test {

namespace {

// Card 1 holds 200, card 2 is empty; both are valid stored-value cards.
class VIPSavingTest : public BillTest {
protected:
    void SetUp() override {
        BillTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        run("insert into B_VIPCards(CardId,CardNo,CardType,DiscountType,Amount,CardState) values"
            "(1,'C200','储值卡','会员价消费',200,'有效'),(2,'C000','储值卡','会员价消费',0,'有效')");
    }
    double card(int cardId) { return num("select Amount from B_VIPCards where CardId=:C", {{"C", cardId}}); }
    double stored(const QString& no) { return headValue("PosVIPSaving", no, "Amount"); }
    int bills() { return int(num("select count(*) from PosVIPSaving")); }
    std::unique_ptr<BillDocument> topUp(int cardId, double amount) {
        return enter(vipSavingKind(), {}, {{QStringLiteral("CardId"), cardId}, {QStringLiteral("Amount"), amount}});
    }
    // A top-up that should be refused as a failed transaction naming the card.
    void expectRefused(BillDocument& d, const char* cardNo) {
        const SaveResult r = BillSaver(d).saveBill();
        EXPECT_EQ(r.status, SaveResult::Failed);
        EXPECT_TRUE(r.errorText.contains(QString::fromUtf8(cardNo))) << r.errorText.toStdString();
        EXPECT_TRUE(r.errorText.contains(QStringLiteral("不能小于0"))) << r.errorText.toStdString();
    }
};

TEST_P(VIPSavingTest, ATopUpMovesTheCardByItsAmountInCents) {
    const QString no = save(*topUp(1, -50));
    EXPECT_DOUBLE_EQ(card(1), 150);
    EXPECT_TRUE(no.startsWith(QStringLiteral("CZ"))) << no.toStdString();
    EXPECT_DOUBLE_EQ(num("select CardId from PosVIPSaving where BillNo=:B", {{"B", no}}), 1);

    // A figure beyond cents is stored as the card receives it.
    const QString odd = save(*topUp(2, 10.005));
    EXPECT_DOUBLE_EQ(stored(odd), 10.01);
    EXPECT_DOUBLE_EQ(card(2), 10.01);
}

TEST_P(VIPSavingTest, ModifyingTakesTheOldAmountOffAndPutsTheNewOne) {
    auto d = topUp(2, 100);
    const QString no = save(*d);
    EXPECT_DOUBLE_EQ(card(2), 100);
    ASSERT_TRUE(d->edit());
    d->head().FieldByName("Amount").setValue(120);
    EXPECT_EQ(save(*d), no);
    EXPECT_DOUBLE_EQ(card(2), 120) << "raised by 20 in all";
    EXPECT_DOUBLE_EQ(stored(no), 120);

    // Moved to the other card: the first loses it all, the second gains it.
    ASSERT_TRUE(d->edit());
    d->head().FieldByName("CardId").setValue(1);
    EXPECT_EQ(save(*d), no);
    EXPECT_DOUBLE_EQ(card(2), 0);
    EXPECT_DOUBLE_EQ(card(1), 320);

    ASSERT_TRUE(DeleteStoredBill(*m_conn, vipSavingKind(), no).ok);
    EXPECT_DOUBLE_EQ(card(1), 200) << "deletion takes the amount off";
    EXPECT_EQ(bills(), 0);
}

TEST_P(VIPSavingTest, RequiredFieldsAndAZeroAmountStopTheSave) {
    struct Case {
        const char* field;
        QVariant value;
        const char* message;
    };
    const Case cases[] = {
        {"BillDate", QVariant(), "开单日期不能为空！"},
        {"BillNo", QVariant(), "单号不能为空！"},
        {"CardId", QVariant(), "会员卡号不能为空！ "},
        {"Amount", 0, "充值金额不能为0！ "},
        {"Amount", 0.004, "充值金额不能为0！ "}, // nothing once in cents
        {"Amount", QVariant(), "充值金额不能为0！ "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        auto d = topUp(1, 30);
        d->head().FieldByName(QLatin1String(c.field)).setValue(c.value);
        EXPECT_EQ(BillSaver(*d).saveBill().status, SaveResult::Stopped);
        EXPECT_EQ(m_msgs.lastText(), QString::fromUtf8(c.message));
    }
    EXPECT_EQ(bills(), 0);
    EXPECT_DOUBLE_EQ(card(1), 200);
}

// The money on the card was spent at the till: no top-up, modification or deletion may leave it below
// zero, and a refused one changes nothing.
TEST_P(VIPSavingTest, NothingLeavesACardBelowZero) {
    auto d = topUp(2, 100);
    const QString no = save(*d);
    run("update B_VIPCards set Amount=30 where CardId=2"); // 70 spent at the till

    expectRefused(*topUp(2, -30.01), "C000");
    EXPECT_EQ(bills(), 1);

    ASSERT_TRUE(d->edit());
    d->head().FieldByName("Amount").setValue(60);
    expectRefused(*d, "C000");
    EXPECT_DOUBLE_EQ(stored(no), 100);

    // Moving the top-up to another card takes 100 off this one.
    ASSERT_TRUE(d->head().Edit());
    d->head().FieldByName("Amount").setValue(100);
    d->head().FieldByName("CardId").setValue(1);
    expectRefused(*d, "C000");
    EXPECT_DOUBLE_EQ(card(1), 200);

    QString refusal;
    const TransactionOutcome out = DeleteStoredBill(*m_conn, vipSavingKind(), no, &refusal);
    EXPECT_FALSE(out.ok);
    EXPECT_TRUE(out.errorText.contains(QStringLiteral("30.00"))) << out.errorText.toStdString();
    EXPECT_TRUE(out.errorText.contains(QStringLiteral("-100.00"))) << out.errorText.toStdString();
    EXPECT_DOUBLE_EQ(card(2), 30);
    EXPECT_EQ(bills(), 1);

    // What the card can bear passes: the modification takes 100 off and puts 71 back on its way.
    ASSERT_TRUE(d->head().Edit());
    d->head().FieldByName("CardId").setValue(2);
    d->head().FieldByName("Amount").setValue(71);
    EXPECT_EQ(save(*d), no);
    EXPECT_DOUBLE_EQ(card(2), 1);
    save(*topUp(2, -1));
    EXPECT_DOUBLE_EQ(card(2), 0);
}

// A card already below zero (typed so in the card dialog) can still be topped up towards zero.
TEST_P(VIPSavingTest, ACardBelowZeroCanBeRaised) {
    run("update B_VIPCards set Amount=-40 where CardId=2");
    save(*topUp(2, 25));
    EXPECT_DOUBLE_EQ(card(2), -15);
    expectRefused(*topUp(2, -1), "C000");
}

} // namespace

JXC_INSTANTIATE_BACKENDS(VIPSavingTest);

} // namespace jxc::test
