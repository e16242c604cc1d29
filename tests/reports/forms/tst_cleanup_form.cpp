// The data cleanup dialog: system managers only; 确定 deletes the ticked kinds of the period at once and
// says it is done, with no box ticked too.
#include "../ReportFixture.h"

#include "reports/forms/TfrmDelBillData.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QProgressBar>

using namespace jxc;
using jxc::test::ReportTest;

namespace {

// Three sales seeded before each test: credit sales XS1 (2024-05-10, client 1) and XS2
// (2024-05-11, client 2), and cash sale XK1 (2024-05-10, client 1).
class CleanupFormTest : public ReportTest {
protected:
    void SetUp() override {
        ReportTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        sale(1, "XS1", "2024-05-10", 1, {{1, 10, 113, 13, 6}});
        sale(1, "XS2", "2024-05-11", 2, {{2, 4, 40, 0, 2}});
        sale(2, "XK1", "2024-05-10", 1, {{2, 1, 10, 0, 2}});
    }
    // Looks up a check box by its object name, such as "chkSale1"; Qt's findChild gives null when
    // none matches.
    QCheckBox* box(TfrmDelBillData& form, const char* name) {
        return form.findChild<QCheckBox*>(QString::fromLatin1(name));
    }
};
JXC_INSTANTIATE_BACKENDS(CleanupFormTest);

// Operator 02 is not the system manager, so showing the form puts up the refusal and the form is
// hidden once events run.
TEST_P(CleanupFormTest, OnlySystemManagersMayOpenIt) {
    addOperator("02", "张三");
    workingState().operatorCode = "02";
    workingState().operatorName = "张三";
    TfrmDelBillData form;
    form.AssignConnection(m_conn.get());
    form.show();
    EXPECT_EQ(m_msgs.lastText(), "只有系统管理员才能使用该功能！ ");
    QApplication::processEvents();
    EXPECT_FALSE(form.isVisible());
}

TEST_P(CleanupFormTest, OkDeletesTheTickedKindsOfThePeriodAtOnce) {
    TfrmDelBillData form;
    form.AssignConnection(m_conn.get());
    form.show();
    EXPECT_TRUE(m_msgs.shown.isEmpty());
    // Nineteen kinds are offered, from chkBOrder through the one captioned POS单.
    ASSERT_EQ(form.checkBoxes.size(), 19);
    EXPECT_EQ(form.checkBoxes.first()->objectName(), "chkBOrder");
    EXPECT_EQ(form.checkBoxes.last()->text(), "POS单");
    form.dtStartDate->setDate(QDate(2024, 5, 1));
    form.dtEndDate->setDate(QDate(2024, 5, 10));

    // Nothing ticked: done, nothing deleted.
    form.btnOKClick();
    EXPECT_EQ(m_msgs.lastText(), "清理数据完成！");
    // Two O_Sale1 rows plus one O_Sale2 row gives 3.
    EXPECT_EQ(count("select count(*) from O_Sale1") + count("select count(*) from O_Sale2"), 3);
    EXPECT_FALSE(form.ProgressBar1->isVisible());

    box(form, "chkSale1")->setChecked(true);
    // Cleared so that a size of 1 proves the second run shows exactly one message.
    m_msgs.shown.clear();
    form.btnOKClick();
    ASSERT_EQ(m_msgs.shown.size(), 1);
    EXPECT_EQ(m_msgs.lastText(), "清理数据完成！");
    // XS2 is dated 2024-05-11, past the window's end of 2024-05-10, so only XS1 goes.
    EXPECT_EQ(count("select count(*) from O_Sale1 where BillNo='XS2'"), 1);
    EXPECT_EQ(count("select count(*) from O_Sale1"), 1);
    EXPECT_EQ(count("select count(*) from O_Sale2"), 1) << "the cash sale was not ticked";
    EXPECT_TRUE(form.isVisible()) << "the form stays open";

    const QString dir = qEnvironmentVariable("JXC_REPORT_SCREENS");
    if (!dir.isEmpty()) form.grab().save(dir + "/TfrmDelBillData.png");
}

} // namespace
