// The purchase bills' forms end to end: deleting a stored bill from the form, and the lines the
// source dialogs bring in (supplier goods into an order, an order into a purchase, a purchase into a
// return), each dialog driven as the user would answer it.
#include "tst_bill_form_fixture.h"

#include "../../masterdata/forms/ModalDriver.h"

#include "bills/forms/BillGrid.h"
#include "bills/forms/LookupEdit.h"
#include "bills/lists/TfrmBuyList.h"
#include "bills/lists/TfrmOrderList.h"
#include "db/DataSet.h"
#include "framework/forms/DBGridDelegate.h"
#include "framework/forms/DBGridModel.h"
#include "purchase/dialogs/TfrmSupplierGoods.h"
#include "purchase/forms/uBOrder.h"
#include "purchase/forms/uBReturn.h"
#include "purchase/forms/uBuy.h"

#include <QAction>
#include <QMouseEvent>
#include <QToolButton>

namespace jxc::test {

namespace {

const QString kDeleteQuestion = QStringLiteral("单据被删除将不能恢复，您真的要删除该单吗？");

} // namespace

class PurchaseFlowTests : public BillFormTest {
protected:
    // New bill with the supplier typed by code, as the user does.
    void startWithSupplier(TfrmPurchaseBill& form, const QString& code) {
        form.action("acNew")->trigger();
        LookupEdit* editor = form.dbeSupplierName();
        editor->setText(code);
        Q_EMIT editor->textEdited(code);
        Q_EMIT editor->editingFinished();
        settle();
        ASSERT_NE(form.supplierId(), 0) << code.toStdString();
    }
    // The goods lines of the form as "code quantity source/item" texts.
    static QStringList goodsLines(TfrmBill& form, const char* sourceNo, const char* sourceItem) {
        QStringList out;
        DataSet& lines = *form.dtsDetail();
        for (int r = 0; r < lines.RecordCount(); ++r) {
            const QString code = lines.valueAt(r, lines.fieldIndex("Code")).toString();
            if (code.isEmpty()) continue;
            out << QStringLiteral("%1 %2 %3/%4")
                       .arg(code)
                       .arg(lines.valueAt(r, lines.fieldIndex("Quantity")).toDouble())
                       .arg(lines.valueAt(r, lines.fieldIndex(sourceNo)).toString())
                       .arg(lines.valueAt(r, lines.fieldIndex(sourceItem)).toString());
        }
        return out;
    }
    void addOrder(const QString& no, int supplierId, double quantity, double taken) {
        run("insert into I_BOrder(BillNo,BillDate,SupplierId,ExeManId,Amount,IsFinish,IsEnd) "
            "values(:n,:d,:s,1,:a,0,0)",
            {{"n", no}, {"d", QDate(2026, 11, 20)}, {"s", supplierId}, {"a", quantity * 3}});
        run("insert into I_BOrderDetail(BillNo,ItemNo,GoodsId,Quantity,Price,Amount,TakeQty) "
            "values(:n,1,1,:q,3,:a,:t)",
            {{"n", no}, {"q", quantity}, {"a", quantity * 3}, {"t", taken}});
    }
};
JXC_INSTANTIATE_BACKENDS(PurchaseFlowTests);

// No keeps everything; Yes removes the rows, takes the stock and the payable back and shows the
// following bill.
TEST_P(PurchaseFlowTests, DeletingAStoredPurchaseAsksAndReversesItsEffects) {
    const QString first = storePurchase({{"G01", 10, 10}});
    const QString second = storePurchase({{"G02", 5, 5}});
    auto form = open<TfrmBuy>(first);
    struct Case {
        bool yes;
        double rows;
        double stock;   // G01 in store 1
        double payable; // supplier 1
        QString shown;
    };
    for (const Case& c : {Case{false, 1, 10, 125, first}, Case{true, 0, 0, 25, second}}) {
        m_msgs.asked.clear();
        m_msgs.answer(c.yes);
        form->action("acDel")->trigger();
        settle();
        EXPECT_EQ(m_msgs.asked, QStringList{kDeleteQuestion}) << c.yes;
        EXPECT_EQ(num("select count(*) from I_Buy where BillNo=:B", {{"B", first}}), c.rows) << c.yes;
        EXPECT_EQ(num("select count(*) from I_BuyDetail where BillNo=:B", {{"B", first}}), c.rows) << c.yes;
        EXPECT_DOUBLE_EQ(num("select Quantity from D_Stock where GoodsId=1 and StoreId=1"), c.stock) << c.yes;
        EXPECT_DOUBLE_EQ(num("select Payable from B_Supplier where SupplierId=1"), c.payable) << c.yes;
        EXPECT_EQ(form->document()->billNo(), c.shown) << c.yes;
        EXPECT_EQ(form->CurrentKey, c.shown) << c.yes;
    }
}

// An order that goods were received against cannot be deleted (and nothing is asked); one without
// receipts is deleted after the question.
TEST_P(PurchaseFlowTests, OrderWithReceivedGoodsIsNotDeleted) {
    struct Case {
        const char* no;
        double taken;
        QString message;
        double rowsLeft;
    };
    for (const Case& c : {Case{"JD01", 4, QStringLiteral("该单已发生了收货业务，不能删除！ "), 1},
                          Case{"JD02", 0, QString(), 0}}) {
        addOrder(c.no, 1, 10, c.taken);
        auto form = open<TfrmBOrder>(c.no);
        m_msgs.shown.clear();
        m_msgs.asked.clear();
        m_msgs.answer(true);
        form->action("acDel")->trigger();
        settle();
        EXPECT_EQ(m_msgs.lastText(), c.message) << c.no;
        EXPECT_EQ(m_msgs.asked.isEmpty(), !c.message.isEmpty()) << c.no;
        EXPECT_EQ(num("select count(*) from I_BOrderDetail where BillNo=:B", {{"B", c.no}}), c.rowsLeft)
            << c.no;
    }
}

// 查供货 appends the chosen goods after the lines typed so far, numbered on from them, and the grid
// gets its blank lines back.
TEST_P(PurchaseFlowTests, SupplierGoodsAppendToTheOrderBeingEdited) {
    storePurchase({{"G01", 10, 10}});
    auto form = open<TfrmBOrder>();
    ASSERT_NO_FATAL_FAILURE(startWithSupplier(*form, "S01"));
    DataSet& lines = *form->dtsDetail();
    ASSERT_TRUE(lines.setCurrentRow(0));
    ASSERT_TRUE(lines.Edit());
    lines.FieldByName("Code").setValue("G02");
    ASSERT_TRUE(lines.Post());

    onModal<TfrmSupplierGoods>([](TfrmSupplierGoods& dlg) {
        dlg.btnSelectAllClick();
        dlg.btnOKClick();
    });
    form->tbAA()->click();
    settle();
    QStringList got;
    for (int r = 0; r < lines.RecordCount(); ++r)
        if (!lines.valueAt(r, lines.fieldIndex("Code")).toString().isEmpty())
            got << QStringLiteral("%1 %2 %3")
                       .arg(lines.valueAt(r, lines.fieldIndex("ItemNo")).toInt())
                       .arg(lines.valueAt(r, lines.fieldIndex("Code")).toString())
                       .arg(lines.valueAt(r, lines.fieldIndex("Quantity")).toDouble());
    // Nothing sold: the suggestion is minus the stock.
    EXPECT_EQ(got, (QStringList{"1 G02 1", "2 G01 -10"}));
    EXPECT_EQ(lines.RecordCount(), 20);
}

// 选订单 takes the open rest of each order line (10 ordered, 4 received: 6) and the order's salesman;
// the same order chosen again adds nothing; saving marks the order received in full.
TEST_P(PurchaseFlowTests, OrderPickedUpIntoAPurchaseOnce) {
    addOrder("JD01", 1, 10, 4);
    addOrder("JD02", 2, 8, 0); // another supplier's: not offered
    auto form = open<TfrmBuy>();
    ASSERT_NO_FATAL_FAILURE(startWithSupplier(*form, "S01"));
    for (int pass = 0; pass < 2; ++pass) {
        onModal<TfrmOrderList>([](TfrmOrderList& dlg) {
            EXPECT_EQ(dlg.rows().RecordCount(), 1);
            dlg.btnOKClick();
        });
        form->tbAA()->click();
        settle();
        EXPECT_EQ(goodsLines(*form, "OrderBillNo", "OrderItemNo"), QStringList{"G01 6 JD01/1"}) << pass;
    }
    EXPECT_EQ(form->dbeExeManName()->text(), QStringLiteral("业务员甲"));
    form->dbeStoreName()->setText("01");
    Q_EMIT form->dbeStoreName()->textEdited("01");
    Q_EMIT form->dbeStoreName()->editingFinished();
    form->action("acSave")->trigger();
    settle();
    EXPECT_FALSE(form->action("acSave")->isEnabled()) << m_msgs.lastText().toStdString();
    EXPECT_DOUBLE_EQ(num("select TakeQty from I_BOrderDetail where BillNo='JD01'"), 10);
    EXPECT_DOUBLE_EQ(num("select IsFinish from I_BOrder where BillNo='JD01'"), 1);
}

// 选进货单 takes what is left to return of each purchase line, once.
TEST_P(PurchaseFlowTests, PurchasePickedUpIntoAReturnOnce) {
    const QString bought = storePurchase({{"G01", 10, 10}, {"G02", 5, 5}});
    run("update I_BuyDetail set ReturnQty=4 where BillNo=:B and GoodsId=1", {{"B", bought}});
    auto form = open<TfrmBReturn>();
    ASSERT_NO_FATAL_FAILURE(startWithSupplier(*form, "S01"));
    for (int pass = 0; pass < 2; ++pass) {
        onModal<TfrmBuyList>([&](TfrmBuyList& dlg) {
            ASSERT_EQ(dlg.rows().RecordCount(), 1);
            EXPECT_EQ(dlg.rows().FieldByName("BillNo").AsString(), bought);
            dlg.btnOKClick();
        });
        form->tbAA()->click();
        settle();
        EXPECT_EQ(
            goodsLines(*form, "BuyBillNo", "BuyItemNo"),
            (QStringList{QStringLiteral("G01 6 %1/1").arg(bought), QStringLiteral("G02 5 %1/2").arg(bought)}))
            << pass;
    }
}

// The Code cell's "…" button is there only on the current cell of a writable grid: a click where it
// would be does nothing on a stored bill, and opens the goods look-up on the line being edited.
TEST_P(PurchaseFlowTests, CodeButtonOnlyWhileTheLinesAreEdited) {
    const QString stored = storePurchase({{"G01", 10, 10}});
    auto form = open<TfrmBuy>(stored);
    form->resize(900, 600);
    settle();
    BillGrid* grid = form->gdDetail();
    int clicks = 0;
    QObject::connect(grid, &DBGrid::editButtonClicked, form.get(), [&clicks] { ++clicks; });
    auto clickButton = [&](int row) {
        const QRect cell = grid->visualRect(grid->gridModel()->index(row, grid->columnOfField("Code")));
        const QPoint at = DBGridDelegate::buttonRect(cell).center();
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, at, grid->viewport()->mapToGlobal(at), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                              Qt::NoModifier);
            QApplication::sendEvent(grid->viewport(), &event);
        }
        settle();
    };
    struct Case {
        const char* action; // run before the click, none when empty
        int clicks;
    };
    for (const Case c : {Case{"", 0}, Case{"acEdit", 1}}) {
        if (*c.action) form->action(c.action)->trigger();
        clicks = 0;
        m_selection.requests.clear();
        clickButton(1);
        EXPECT_EQ(clicks, c.clicks) << c.action;
    }
    EXPECT_EQ(m_selection.requests.size(), 1) << "the blank line's button opens the goods selection";
}

// Prices worked back from tax-inclusive ones show shortened in the cells and the footer; the
// stored value keeps its precision.
TEST_P(PurchaseFlowTests, LongPricesShowShortened) {
    const QString stored = storePurchase({{"G01", 7, 10.0 / 3}});
    auto form = open<TfrmBuy>(stored);
    BillGrid* grid = form->gdDetail();
    auto cell = [&](const char* field) {
        return grid->gridModel()->index(0, grid->columnOfField(field)).data().toString();
    };
    EXPECT_EQ(cell("Price"), "3.3333");
    EXPECT_EQ(cell("Amount"), "23.33");
    EXPECT_EQ(grid->footerText(grid->columnOfField("Amount")), "23.33");
    EXPECT_DOUBLE_EQ(num("select Price from I_BuyDetail where BillNo=:B", {{"B", stored}}), 10.0 / 3);
}

} // namespace jxc::test
