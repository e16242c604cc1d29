// The bill form over the engine, carried by the purchase: blank lines, navigation, New and Cancel, line
// numbering, rights in every state, whole-bill discount, keyboard entry and the close question.
#include "tst_bill_form_fixture.h"

#include "../../masterdata/forms/ModalDriver.h"

#include "bills/forms/BillGrid.h"
#include "bills/forms/LookupEdit.h"
#include "db/DataSet.h"
#include "framework/forms/DBGridModel.h"
#include "framework/forms/PrintMenu.h"
#include "framework/forms/frmCommInput.h"
#include "purchase/forms/uBuy.h"

#include <QAction>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>

namespace jxc::test {

namespace {

// Counts the lines with a goods code; the blank padding lines have an empty Code.
int goodsLines(DataSet& lines) {
    int n = 0;
    for (int r = 0; r < lines.RecordCount(); ++r)
        if (!lines.valueAt(r, lines.fieldIndex(QStringLiteral("Code"))).toString().isEmpty()) ++n;
    return n;
}

QString shownNo(TfrmBuy& form) {
    // The number of the document behind the form, empty when no bill is shown.
    return form.document()->billNo();
}

} // namespace

class BillFormTests : public BillFormTest {};
JXC_INSTANTIATE_BACKENDS(BillFormTests);

TEST_P(BillFormTests, LinesShownAreTheBillsPaddedToTwenty) {
    struct Case {
        int stored; // 0: no bill shown
        int rows;
    };
    // A bill with fewer than 20 lines is padded with blank ones up to 20; one with more shows only
    // its own lines, so 25 stored gives 25 rows and none blank.
    for (const Case c : {Case{0, 20}, Case{3, 20}, Case{25, 25}}) {
        QString key;
        if (c.stored > 0) {
            std::vector<StoredLine> lines;
            for (int i = 0; i < c.stored; ++i)
                lines.push_back({QStringLiteral("G01"), 1, 2});
            key = storePurchase(lines);
        }
        auto form = open<TfrmBuy>(key);
        DataSet& lines = *form->dtsDetail();
        EXPECT_EQ(lines.RecordCount(), c.rows) << c.stored;
        EXPECT_EQ(goodsLines(lines), c.stored);
        // While a bill is only shown, or none is, the grid and head are read-only and Save is off
        // while New and Edit stay on.
        EXPECT_TRUE(form->gdDetail()->isReadOnly());
        EXPECT_TRUE(form->dbeSupplierName()->isReadOnly());
        EXPECT_FALSE(form->action("acSave")->isEnabled());
        EXPECT_TRUE(form->action("acNew")->isEnabled());
        EXPECT_EQ(form->action("acEdit")->isEnabled(), true);
    }
}

TEST_P(BillFormTests, PreviousAndNextWalkTheNumbers) {
    const QString b1 = storePurchase({{"G01", 1, 1}});
    const QString b2 = storePurchase({{"G01", 1, 1}});
    const QString b3 = storePurchase({{"G01", 1, 1}});
    // The stored numbers rise in order, which the walk below relies on.
    ASSERT_LT(b1, b2);
    ASSERT_LT(b2, b3);
    // With no bill shown, either direction goes to the greatest number.
    for (const char* first : {"acPrevious", "acNext"}) {
        auto none = open<TfrmBuy>();
        none->action(first)->trigger();
        EXPECT_EQ(shownNo(*none), b3) << first << ": with no bill, the greatest";
    }
    auto form = open<TfrmBuy>(b1);
    // Previous on the oldest bill stays where it is and turns itself off.
    form->action("acPrevious")->trigger();
    EXPECT_EQ(shownNo(*form), b1) << "the oldest stays";
    EXPECT_FALSE(form->action("acPrevious")->isEnabled());
    form->action("acNext")->trigger();
    EXPECT_EQ(shownNo(*form), b2);
    EXPECT_TRUE(form->action("acPrevious")->isEnabled());
    form->action("acNext")->trigger();
    // From b2 the first Next reaches b3, and the second stays there.
    form->action("acNext")->trigger();
    EXPECT_EQ(shownNo(*form), b3);
    EXPECT_FALSE(form->action("acNext")->isEnabled());
}

TEST_P(BillFormTests, CancelOfNewShowsTheBillBefore) {
    const QString stored = storePurchase({{"G01", 2, 3}});
    auto form = open<TfrmBuy>(stored);
    form->action("acNew")->trigger();
    // New takes a number at once and shows it.
    const QString taken = form->dbeBillNo()->text();
    EXPECT_FALSE(taken.isEmpty());
    EXPECT_FALSE(form->gdDetail()->isReadOnly());
    EXPECT_FALSE(form->dbeSupplierName()->isReadOnly());
    // Cancel goes back to the bill shown before New, read-only again.
    form->action("acCancel")->trigger();
    EXPECT_EQ(shownNo(*form), stored);
    EXPECT_EQ(form->dbeBillNo()->text(), stored);
    EXPECT_TRUE(form->gdDetail()->isReadOnly());
    form->action("acNew")->trigger();
    EXPECT_GT(form->dbeBillNo()->text(), taken) << "the number New took is not given back";
}

TEST_P(BillFormTests, DeletedLineNumberIsNotReused) {
    const QString stored =
        storePurchase({{"G01", 1, 1}, {"G02", 1, 1}, {"G03", 1, 1}, {"G01", 2, 1}, {"G02", 2, 1}});
    auto form = open<TfrmBuy>(stored);
    form->action("acEdit")->trigger();
    DataSet& lines = *form->dtsDetail();
    // Row 2 is the third goods line, G03 with item 3.
    form->gdDetail()->setCurrentIndex(form->gdDetail()->gridModel()->index(2, 0));
    form->action("acDelLine")->trigger();
    EXPECT_EQ(goodsLines(lines), 4);
    // The next line entered is the first blank one.
    ASSERT_TRUE(lines.setCurrentRow(4));
    ASSERT_TRUE(lines.Edit());
    lines.FieldByName("Code").setValue("G03");
    ASSERT_TRUE(lines.Post());
    form->action("acSave")->trigger();
    ASSERT_EQ(form->billState(), BillState::Browse) << m_msgs.lastText().toStdString();
    QList<int> items;
    auto q = m_conn->query("select ItemNo from I_BuyDetail where BillNo=:B order by ItemNo", {{"B", stored}});
    while (q && q->next())
        items << q->value(0).toInt();
    // Items keep their numbers: 3 is gone, and the new line takes 6, after the greatest stored 5,
    // rather than the freed 3.
    EXPECT_EQ(items, QList<int>({1, 2, 4, 5, 6}));
}

TEST_P(BillFormTests, WithoutThePrintRightPrintIsNeverEnabled) {
    const QString stored = storePurchase({{"G01", 1, 1}});
    addOperator("02", "张三");
    // Operator 02 is granted only these four frmBuy rights; the checks below expect Print off in
    // every state.
    for (const char* right : {"001", "002", "003", "005"})
        run("insert into S_UserRight (UserCode, ModuleCode, RightCode) values ('02', 'frmBuy', :r)",
            {{"r", right}});
    // Forms opened from here on are for operator 02.
    workingState().operatorCode = "02";
    workingState().operatorName = "张三";
    EXPECT_FALSE(open<TfrmBuy>()->action("acPrint")->isEnabled()) << "no bill";
    auto form = open<TfrmBuy>(stored);
    QAction* print = form->action("acPrint");
    ASSERT_EQ(shownNo(*form), stored);
    EXPECT_FALSE(print->isEnabled()) << "browse";
    form->action("acEdit")->trigger();
    EXPECT_FALSE(print->isEnabled()) << "edit";
    form->action("acCancel")->trigger();
    EXPECT_TRUE(form->action("acMakeRed")->isEnabled());
    // Make Red turns the shown bill into its red state, and Print stays off there too.
    form->action("acMakeRed")->trigger();
    ASSERT_EQ(form->billState(), BillState::Red) << m_msgs.lastText().toStdString();
    EXPECT_FALSE(print->isEnabled()) << "red";
    form->action("acCancel")->trigger();
    EXPECT_FALSE(print->isEnabled()) << "browse again";
    EXPECT_TRUE(form->action("acNew")->isEnabled()) << "granted actions work";
}

TEST_P(BillFormTests, PrintLeavesOutTheBlankLines) {
    const QString stored = storePurchase({{"G01", 2, 10}, {"G02", 1, 4}});
    QList<int> printed; // goods lines the printer saw
    // The report printer is replaced so the test sees what would be printed: the row count of the
    // Detail source, or -1 when there is none.
    PrintMenu::setReportPrinter(
        [&](const printing::ReportTemplate&, const printing::ReportInput& input, bool, QWidget*) {
            const printing::ReportDataSource* detail = input.source("Detail");
            printed << (detail ? detail->rowCount() : -1);
            return true;
        });
    auto none = open<TfrmBuy>();
    none->PrintMenuClick(none->printMenu().defaultItem());
    // With no bill shown, printing only shows a message and never reaches the printer.
    EXPECT_EQ(m_msgs.lastText(), "没有可打印的数据！ ");
    EXPECT_TRUE(printed.isEmpty());

    auto form = open<TfrmBuy>(stored);
    ASSERT_TRUE(form->printMenu().defaultItem()) << "the standard template ships with the set";
    EXPECT_EQ(form->printMenu().defaultItem()->text(), "标准样式");
    form->PrintMenuClick(form->printMenu().defaultItem());
    // Two goods lines are printed although the form shows 20 rows, so the blank padding is left
    // out of the print.
    EXPECT_EQ(printed, QList<int>({2}));
    EXPECT_EQ(form->dtsDetail()->RecordCount(), 20) << "blank lines again after printing";
    // The default printer is put back so that later tests do not print through this lambda.
    PrintMenu::setReportPrinter({});
}

TEST_P(BillFormTests, QuickSearchShowsTheBillTyped) {
    const QString stored = storePurchase({{"G01", 1, 1}});
    auto form = open<TfrmBuy>();
    // A number with spaces around it still finds its bill; a number with no bill behind it leaves
    // no bill shown.
    for (const QString& typed :
         QStringList{QStringLiteral(" ") + stored + QStringLiteral(" "), QStringLiteral("JH0")}) {
        form->mnuSearch()->trigger();
        ASSERT_TRUE(form->edtSearchBillNo()->isVisible());
        form->edtSearchBillNo()->setText(typed);
        key(form->edtSearchBillNo(), Qt::Key_Return);
        // Enter hides the search box in both cases.
        EXPECT_FALSE(form->edtSearchBillNo()->isVisible());
        EXPECT_EQ(shownNo(*form), typed == "JH0" ? QString() : stored) << typed.toStdString();
    }
}

TEST_P(BillFormTests, WholeBillDiscountTakesOnlyPositiveNumbers) {
    const QString stored = storePurchase({{"G01", 2, 10}, {"G02", 1, 4}});
    struct Case {
        const char* typed;
        QVariant discount; // of every goods line afterwards
    };
    // Typing 0 or text that is not a number changes no line; 90 sets each goods line's discount to
    // 90 and leaves blank lines without one.
    for (const Case& c : {Case{"0", QVariant()}, Case{"九十", QVariant()}, Case{"90", 90.0}}) {
        auto form = open<TfrmBuy>(stored);
        form->action("acEdit")->trigger();
        // The answer to the modal input is registered before the menu that opens the input is
        // triggered.
        onModal<TfrmCommInput>([&](TfrmCommInput& input) {
            EXPECT_EQ(input.windowTitle(), "折扣输入");
            EXPECT_EQ(input.lblInput()->text(), "请输入折扣:");
            input.setInputText(QString::fromUtf8(c.typed));
            input.accept();
        });
        form->mnuDiscount()->trigger();
        DataSet& lines = *form->dtsDetail();
        for (int r = 0; r < lines.RecordCount(); ++r) {
            const bool goods = !lines.valueAt(r, lines.fieldIndex("Code")).toString().isEmpty();
            const QVariant d = lines.valueAt(r, lines.fieldIndex("Discount"));
            if (goods && c.discount.isValid())
                EXPECT_DOUBLE_EQ(d.toDouble(), c.discount.toDouble()) << c.typed;
            else
                EXPECT_TRUE(d.isNull() || d.toDouble() == 0) << c.typed << " row " << r;
        }
        // The first line is 2 at 10, so its amount is 20 without a discount and 18 with discount
        // 90.
        EXPECT_DOUBLE_EQ(lines.valueAt(0, lines.fieldIndex("Amount")).toDouble(),
                         c.discount.isValid() ? 18.0 : 20.0)
            << c.typed;
        // Cancel drops the change, so each case starts again from the stored bill.
        form->action("acCancel")->trigger();
    }
}

TEST_P(BillFormTests, PurchaseEnteredFromTheKeyboardIsStored) {
    auto form = open<TfrmBuy>();
    // F2 puts the empty form into Edit.
    shortcut(form.get(), QKeySequence(Qt::Key_F2));
    ASSERT_EQ(form->billState(), BillState::Edit);
    const auto type = [&](QWidget* w, const QString& text) {
        w->setFocus();
        typeText(w, text);
        key(w, Qt::Key_Return);
    };
    // A code typed into a head name field and confirmed with Enter is looked up, and the name is
    // shown in its place.
    type(form->dbeSupplierName(), "S01");
    EXPECT_EQ(form->dbeSupplierName()->text(), "供应商甲");
    type(form->dbeStoreName(), "01");
    EXPECT_EQ(form->dbeStoreName()->text(), "主仓库");

    BillGrid* grid = form->gdDetail();
    grid->setFocus();
    grid->setCurrentIndex(grid->gridModel()->index(0, grid->columnOfField("Code")));
    const auto typeCell = [&](const QString& text) {
        // The first character goes to the grid, which opens the cell's editor; the rest is typed
        // into that editor, which now has focus.
        typeText(grid, text.left(1));
        QWidget* editor = QApplication::focusWidget();
        ASSERT_TRUE(editor && editor != grid) << "typing opens the cell's editor";
        typeText(editor, text.mid(1));
        key(editor, Qt::Key_Return);
    };
    typeCell("G01");
    EXPECT_EQ(grid->fieldOfColumn(grid->currentIndex().column()), "Quantity") << "Enter goes on to the input";
    typeCell("5");
    EXPECT_EQ(grid->fieldOfColumn(grid->currentIndex().column()), "Price");
    typeCell("8");
    // F4 saves, and the form returns to Browse only when saving succeeded.
    shortcut(form.get(), QKeySequence(Qt::Key_F4));
    ASSERT_EQ(form->billState(), BillState::Browse) << m_msgs.lastText().toStdString();
    const QString no = shownNo(*form);
    EXPECT_FALSE(no.isEmpty());
    // 5 at 8 gives 40: the bill amount, supplier 1's payable and the grid footer all read 40,
    // store 1 holds 5 and the cost of G01 becomes 8.
    EXPECT_DOUBLE_EQ(
        num("select Amount from I_Buy where BillNo=:B and SupplierId=1 and StoreId=1", {{"B", no}}), 40.0);
    EXPECT_DOUBLE_EQ(num("select Quantity from D_Stock where GoodsId=1 and StoreId=1"), 5.0);
    EXPECT_DOUBLE_EQ(num("select CPrice from B_Goods where GoodsId=1"), 8.0);
    EXPECT_DOUBLE_EQ(num("select Payable from B_Supplier where SupplierId=1"), 40.0);
    EXPECT_DOUBLE_EQ(grid->footerSum("Amount"), 40.0);
}

// Enter goes from cell to cell over the inputs only: from a line's price over the rest of its inputs to
// the next line's code, typed or not, never stopping where nothing can be typed.
TEST_P(BillFormTests, EnterStepsOverTheInputsOnly) {
    auto form = open<TfrmBuy>();
    shortcut(form.get(), QKeySequence(Qt::Key_F2));
    ASSERT_EQ(form->billState(), BillState::Edit);
    BillGrid* grid = form->gdDetail();
    grid->setFocus();
    grid->setCurrentIndex(grid->gridModel()->index(0, grid->columnOfField("Code")));
    typeCell(grid, "G01");
    typeCell(grid, "5");
    ASSERT_EQ(grid->fieldOfColumn(grid->currentIndex().column()), "Price");
    typeCell(grid, "8"); // typed and Enter: on to the next input
    QStringList route;
    // The walk stops at the first cell on a later row; the 30 steps only bound it should Enter
    // never leave row 0.
    for (int i = 0; i < 30; ++i) {
        const QModelIndex at = grid->currentIndex();
        const QString field = grid->fieldOfColumn(at.column());
        route << (at.row() == 0 ? field : QStringLiteral("%1@%2").arg(field).arg(at.row()));
        // Every cell Enter lands on must take input.
        EXPECT_TRUE(grid->gridModel()->flags(at) & Qt::ItemIsEditable) << field.toStdString() << " takes no input";
        if (at.row() > 0) break;
        key(grid, Qt::Key_Return); // Enter without typing
    }
    // With JXC_SCREENSHOTS set, an image of the form is saved into that directory.
    if (const QString dir = qEnvironmentVariable("JXC_SCREENSHOTS"); !dir.isEmpty())
        form->grab().save(dir + QStringLiteral("/bill_enter_route.png"));
    // From Price, Enter passes over the rest of row 0's inputs and then to the next line's code,
    // even though that line is blank.
    EXPECT_EQ(route, (QStringList{"TaxRate", "TPrice", "Discount", "Amount", "Memo", "Code@1"}));
}

TEST_P(BillFormTests, DoubleClickOnTheCodeChoosesTheGoodsAgain) {
    const QString stored = storePurchase({{"G01", 2, 3}});
    struct Case {
        std::optional<QString> picked;
        QString code; // of the line afterwards
    };
    for (const Case& c : {Case{QStringLiteral("G02"), "G02"}, Case{std::nullopt, "G01"}}) {
        auto form = open<TfrmBuy>(stored);
        // A double click while the bill is only shown sends no request.
        form->gdDetailDblClick(0, "Code");
        EXPECT_TRUE(m_selection.requests.isEmpty()) << "nothing while the bill is only shown";
        form->action("acEdit")->trigger();
        // The scripted selection answers with G02, or with nothing as if cancelled; nothing leaves
        // the line's goods unchanged.
        m_selection.answers = {c.picked};
        form->gdDetailDblClick(0, "Code");
        ASSERT_EQ(m_selection.requests.size(), 1);
        EXPECT_EQ(m_selection.requests.first().kind, LookupKind::Goods);
        m_selection.requests.clear();
        DataSet& lines = *form->dtsDetail();
        EXPECT_EQ(lines.valueAt(0, lines.fieldIndex("Code")).toString(), c.code);
        // GoodsId follows the code chosen: 2 for G02, 1 for G01.
        EXPECT_EQ(lines.valueAt(0, lines.fieldIndex("GoodsId")).toInt(), c.code == "G02" ? 2 : 1);
        form->action("acCancel")->trigger();
    }
}

TEST_P(BillFormTests, LeavingUnsavedWorkAsksFirst) {
    struct Case {
        bool editing;
        bool answer;
        bool asked;
        bool closed;
    };
    // Closing with no bill being edited closes without asking; closing after New asks, and the
    // answer decides: No keeps the form open, Yes closes it.
    for (const Case c :
         {Case{false, false, false, true}, Case{true, false, true, false}, Case{true, true, true, true}}) {
        m_msgs.asked.clear();
        // The answer is scripted before the close, so the question finds it.
        if (c.editing) m_msgs.answer(c.answer);
        auto form = open<TfrmBuy>();
        if (c.editing) form->action("acNew")->trigger();
        form->action("acClose")->trigger();
        settle();
        EXPECT_EQ(!m_msgs.asked.isEmpty(), c.asked) << c.editing << c.answer;
        if (c.asked) {
            EXPECT_EQ(m_msgs.asked.first(), "数据没有保存，你真的要退出吗？");
        }
        EXPECT_EQ(!form->isVisible(), c.closed) << c.editing << c.answer;
    }
}

} // namespace jxc::test
