// The top-up form: only valid stored-value cards can be chosen, the card's balance shown in a disabled
// editor, the save moving the card; the standard template shipped as system data. With JXC_SCREENSHOTS
// set the saved top-up is grabbed there.
#include "tst_bill_form_fixture.h"

#include "bills/forms/LookupEdit.h"
#include "db/DataSet.h"
#include "pos/forms/TfrmVIPSaving.h"

#include <QAction>
#include <QDateEdit>
#include <QLineEdit>

namespace jxc::test {

namespace {

// C1 holds 200 and C4 is empty, both valid stored-value cards; C2 is ordinary, C3 no longer valid.
class VIPSavingFormTests : public BillFormTest {
protected:
    void SetUp() override {
        BillFormTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        run("insert into B_VIPCards(CardId,CardNo,CardType,DiscountType,HolderName,Amount,CardState) values"
            "(1,'C1','储值卡','会员价消费','黄晓明',200,'有效'),(2,'C2','普通卡','会员价消费','吴刚',0,'有效'),"
            "(3,'C3','储值卡','会员价消费','何平',50,'无效'),(4,'C4','储值卡','会员价消费','林小红',0,'有效')");
    }
    double card(int id) { return num("select Amount from B_VIPCards where CardId=:C", {{"C", id}}); }
};

TEST_P(VIPSavingFormTests, OnlyValidStoredValueCardsCanBeChosen) {
    auto form = open<TfrmVIPSaving>();
    for (const char* hidden : {"acMakeRed", "acDelLine", "acSearch"})
        EXPECT_FALSE(form->action(hidden)->isVisible()) << hidden;
    for (QToolButton* spare : {form->tbAA(), form->tbBB(), form->tbCC()})
        EXPECT_FALSE(TfrmBillBase::spareVisible(spare));
    form->action("acNew")->trigger();
    settle();
    EXPECT_EQ(QApplication::focusWidget(), form->dbeBillDate());
    EXPECT_TRUE(form->dbeBillNo()->text().startsWith("CZ")) << form->dbeBillNo()->text().toStdString();
    EXPECT_FALSE(form->dbeBAmount()->isEnabled());
    EXPECT_EQ(form->dbeCardNo()->editButton()->shortcut(), QKeySequence(QStringLiteral("Ctrl+Z")));

    DataSet& head = *form->dtsMaster();
    struct Case {
        const char* typed;
        QVariant cardId;
        double balance;
    };
    const Case cases[] = {{"C1", 1, 200}, {"C4", 4, 0}, {"C2", QVariant(), 0}, {"C3", QVariant(), 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        head.FieldByName("CardNo").setValue(QString::fromLatin1(c.typed));
        EXPECT_EQ(head.FieldByName("CardId").Value().isNull(), c.cardId.isNull());
        if (!c.cardId.isNull()) {
            EXPECT_EQ(head.FieldByName("CardId").AsInteger(), c.cardId.toInt());
        }
        EXPECT_DOUBLE_EQ(head.FieldByName("BAmount").AsFloat(), c.balance);
    }
    // A number not found opens the selection, which lists the valid stored-value cards alone.
    ASSERT_FALSE(m_selection.requests.isEmpty());
    QStringList offered;
    auto q = m_conn->query(m_selection.requests.last().spec.baseSql + " order by CardNo");
    ASSERT_TRUE(q.has_value());
    while (q->next())
        offered << q->value(0).toString();
    EXPECT_EQ(offered, QStringList({"C1", "C4"}));

    // The edit button (Ctrl+Z) on the emptied editor takes the card picked in the selection.
    m_selection.answers = {QStringLiteral("C1")};
    form->dbeCardNo()->editButton()->trigger();
    settle();
    EXPECT_EQ(head.FieldByName("CardId").AsInteger(), 1);
    EXPECT_EQ(form->dbeBAmount()->text().toDouble(), 200);
}

TEST_P(VIPSavingFormTests, SavingAndDeletingMoveTheCard) {
    auto form = open<TfrmVIPSaving>();
    form->action("acNew")->trigger();
    settle();
    form->dtsMaster()->FieldByName("CardNo").setValue(QStringLiteral("C1"));
    form->action("acSave")->trigger();
    settle();
    EXPECT_EQ(m_msgs.lastText(), "充值金额不能为0！ ");
    EXPECT_EQ(form->billState(), BillState::Edit);

    typeText(form->dbeAmount(), "100");
    typeText(form->dbeMemo(), "活动充值");
    form->action("acSave")->trigger();
    settle();
    ASSERT_EQ(form->billState(), BillState::Browse) << m_msgs.lastText().toStdString();
    const QString no = form->dbeBillNo()->text();
    EXPECT_DOUBLE_EQ(card(1), 300);
    EXPECT_EQ(form->dbeBAmount()->text().toDouble(), 300) << "the card's balance as it stands";
    EXPECT_EQ(count("select count(*) from M_SystemLog where ExPlain like '新增单据(会员卡充值) (" + no + ")%'"), 1);
    if (const QString dir = qEnvironmentVariable("JXC_SCREENSHOTS"); !dir.isEmpty()) {
        EXPECT_TRUE(form->grab().save(dir + "/vipsaving.png"));
    }

    // 270 spent at the till: the 100 can no longer be taken back, and the bill stays.
    run("update B_VIPCards set Amount=30 where CardId=1");
    m_msgs.answer(true);
    form->action("acDel")->trigger();
    settle();
    EXPECT_TRUE(m_msgs.lastText().startsWith("删除单据失败！失败原因：会员卡C1的卡内余额为30.00，本单使它变动-100.00"))
        << m_msgs.lastText().toStdString();
    EXPECT_DOUBLE_EQ(card(1), 30);
    EXPECT_EQ(form->dbeBillNo()->text(), no);

    run("update B_VIPCards set Amount=130 where CardId=1");
    m_msgs.answer(true);
    form->action("acDel")->trigger();
    settle();
    EXPECT_DOUBLE_EQ(card(1), 30);
    EXPECT_EQ(count("select count(*) from PosVIPSaving"), 0);
}

TEST_P(VIPSavingFormTests, ShippedStandardTemplateIsTheGeneratedOne) {
    expectShippedTemplates(
        QStringLiteral("-- The standard print template of the top-up of stored-value cards, as the bill makes it\n"
                       "-- (DefaultTemplates::bill over its template description); a test regenerates it and compares.\n"),
        {{QStringLiteral("frmVIPSaving"), vipSavingTemplateSpec()}});
}

} // namespace

JXC_INSTANTIATE_BACKENDS(VIPSavingFormTests);

} // namespace jxc::test
