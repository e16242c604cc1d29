// The expense, other income and transfer forms: typed lines picked from the type tree, the head's amount
// as the lines' total, a transfer's head alone. With JXC_SCREENSHOTS set the saved bills are grabbed
// into that folder.
#include "tst_bill_form_fixture.h"

#include "../../masterdata/forms/ModalDriver.h"

#include "bills/engine/HeadLookup.h"
#include "bills/forms/BillGrid.h"
#include "bills/forms/LookupEdit.h"
#include "cash/forms/TfrmBankInOut.h"
#include "cash/forms/TfrmCashBill.h"
#include "db/DataSet.h"
#include "framework/forms/DBGridModel.h"
#include "masterdata/forms/TfrmTreeEditBase.h"

#include <QAction>
#include <QDir>
#include <QLineEdit>

namespace jxc::test {

// Gives bank 1 a balance of 1000 and adds bank 2 with 2000, plus an income and expense type 001
// with two children, so saved bills can be checked by their bank balances.
class CashFormTests : public BillFormTest {
protected:
    void SetUp() override {
        BillFormTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        run("update B_Bank set Amount=1000 where BankID=1");
        run("insert into B_Bank(BankID,Code,Name,Amount,IsUsed) values(2,'02','工商银行',2000,1)");
        run("insert into B_IEType(Code,Name,Flag) values('001','费用支出',0),('001001','房租水电',0),"
            "('001002','运输费',0)");
    }
    // A bank that does not exist reads as 0 through num.
    double bank(int id) { return num("select Amount from B_Bank where BankID=:B", {{"B", id}}); }
    // Screenshots are taken only when JXC_SCREENSHOTS names a folder, which is created if needed.
    static void grab(QWidget* form, const QString& name) {
        const QString dir = qEnvironmentVariable("JXC_SCREENSHOTS");
        if (dir.isEmpty()) return;
        QDir().mkpath(dir);
        EXPECT_TRUE(form->grab().save(QDir(dir).filePath(name)));
    }
    // The picker of the type tree answers with this code.
    static void pickType(const QString& code) {
        // Registers a handler for the next tree picker; it must be set before the action that
        // opens the picker. It checks that the picker shows the income and expense kind, selects
        // the code and picks it.
        onModal<TfrmTreeEditBase>([code](TfrmTreeEditBase& picker) {
            EXPECT_EQ(picker.kind(), TypeTreeKind::IE);
            EXPECT_TRUE(picker.selectCode(code));
            picker.pick();
        });
    }
};
JXC_INSTANTIATE_BACKENDS(CashFormTests);

TEST_P(CashFormTests, ExpenseOfTwoTypedLines) {
    auto form = open<TfrmExpense>();
    EXPECT_FALSE(form->action("acMakeRed")->isVisible());
    form->action("acNew")->trigger();
    EXPECT_EQ(QApplication::focusWidget(), form->dbePayTypeName());
    EXPECT_FALSE(form->dbeAmount()->isEnabled()) << "the amount is the lines' total";
    // Both head look-ups answer with code 01 through the scripted selection.
    form->headLookups()->run(*headLookupSpec(5), "01", &m_selection);
    form->headLookups()->run(*headLookupSpec(6, "BankName"), "01", &m_selection);

    DataSet& lines = *form->dtsDetail();
    // The first line's type by double click, the second's by the space key in the type column.
    pickType("001001");
    form->gdDetailDblClick(0, "IETypeName");
    pickType("001002");
    BillGrid* grid = form->gdDetail();
    // The space key on row 1's type column opens the picker just as the double click on row 0 did.
    grid->setCurrentIndex(grid->gridModel()->index(1, grid->columnOfField("IETypeName")));
    key(grid, Qt::Key_Space, " ");
    for (const auto& [row, amount] : {std::pair{0, 100.0}, std::pair{1, 50.0}}) {
        ASSERT_TRUE(lines.setCurrentRow(row));
        lines.Edit();
        lines.FieldByName("Amount").setValue(amount);
        lines.Post();
    }
    lines.setCurrentRow(1);
    EXPECT_EQ(lines.FieldByName("IETypeName").AsString(), "运输费");
    EXPECT_EQ(lines.FieldByName("IETypeCode").AsString(), "001002");

    // Saving takes the lines' total, 100 + 50 = 150, from bank 1: 1000 - 150 = 850.
    form->action("acSave")->trigger();
    settle();
    ASSERT_EQ(form->billState(), BillState::Browse) << m_msgs.lastText().toStdString();
    EXPECT_DOUBLE_EQ(bank(1), 850);
    EXPECT_EQ(form->dbeAmount()->text().toDouble(), 150);
    EXPECT_EQ(num("select count(*) from C_ExpenseDetail"), 2);
    grab(form.get(), "expense.png");

    // Browsing: no picker opens.
    form->gdDetailDblClick(0, "IETypeName");
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_P(CashFormTests, TransferIsAHeadAlone) {
    auto form = open<TfrmBankInOut>();
    for (const char* hidden : {"acMakeRed", "acDelLine"})
        EXPECT_FALSE(form->action(hidden)->isVisible()) << hidden;
    EXPECT_FALSE(form->gdDetail()->isEnabled());
    // Printing a form with no bill shows a message instead of a report.
    form->PrintMenuClick(nullptr);
    EXPECT_EQ(m_msgs.lastText(), "没有可打印的数据！ ");

    form->action("acNew")->trigger();
    EXPECT_EQ(QApplication::focusWidget(), form->dbeOutBankName());
    // Out and in bank both get code 01, so the save is refused and the form stays in editing.
    form->headLookups()->run(*headLookupSpec(6, "OutBankName"), "01", &m_selection);
    form->headLookups()->run(*headLookupSpec(6, "InBankName"), "01", &m_selection);
    typeText(form->dbeAmount(), "500");
    form->action("acSave")->trigger();
    settle();
    EXPECT_EQ(m_msgs.lastText(), "转出帐户与转入帐户不能相同！ ");
    EXPECT_EQ(form->billState(), BillState::Edit);

    // With bank 02 as the target, 500 moves across: bank 1 goes 1000 - 500 = 500, and bank 2 goes
    // 2000 + 500 = 2500.
    form->headLookups()->run(*headLookupSpec(6, "InBankName"), "02", &m_selection);
    form->action("acSave")->trigger();
    settle();
    ASSERT_EQ(form->billState(), BillState::Browse) << m_msgs.lastText().toStdString();
    EXPECT_DOUBLE_EQ(bank(1), 500);
    EXPECT_DOUBLE_EQ(bank(2), 2500);
    EXPECT_EQ(form->dbeInBankName()->text(), "工商银行");
    EXPECT_FALSE(form->gdDetail()->isEnabled());
    grab(form.get(), "transfer.png");
}

} // namespace jxc::test
