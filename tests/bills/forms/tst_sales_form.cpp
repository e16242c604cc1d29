// The sales bills' forms: registration, the credit sale's arrears, terms, stamp and refusals, spreading
// a typed total from the head, the order pick-up through the order list, the return's refund kind and
// sale pick-up, and the standard templates shipped as system data.
#include "tst_bill_form_fixture.h"

#include "../../masterdata/forms/ModalDriver.h"

#include "bills/engine/BillSaver.h"
#include "bills/engine/SalesKinds.h"
#include "bills/forms/BillGrid.h"
#include "bills/forms/LookupEdit.h"
#include "bills/forms/StampLabel.h"
#include "bills/lists/TfrmOrderList.h"
#include "bills/lists/TfrmSaleList.h"
#include "db/DataSet.h"
#include "framework/forms/CommonBase.h"
#include "framework/forms/DBGridModel.h"
#include "framework/forms/FormRegistry.h"
#include "printing/TemplateSerializer.h"
#include "sales/forms/SalesForms.h"
#include "sales/forms/SalesTemplates.h"
#include "sales/forms/uSOrder.h"
#include "sales/forms/uSReturn.h"
#include "sales/forms/uSale1.h"
#include "sales/forms/uSale2.h"
#include "settlement/forms/SettlementForms.h"
#include "settlement/forms/uCharge.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <QToolButton>

#include <tuple>

namespace jxc::test {

// Fixture for the sales bill forms. On top of the shared bill fixture it adds two clients, stock
// and cost prices. Its helpers drive lookup editors the way typing does and store sales through
// the engine without opening a form.
class SalesFormTests : public BillFormTest {
protected:
    void SetUp() override {
        BillFormTest::SetUp();
        // Stops early when the base fixture skipped or failed fatally, so no inserts run against a
        // connection that was never set up.
        if (IsSkipped() || HasFatalFailure()) return;
        // Client 1 owes 120.5 with 20 received in advance, so its arrears show as 120.5 - 20 =
        // 100.50. Client 2 owes nothing and brings 45 term days.
        run("insert into B_Client(ClientId,Code,Name,Credit,ClientTermDays,Receive,PreReceive) values"
            "(1,'C01','客户甲',0,30,120.5,20),(2,'C02','客户乙',0,45,0,0)");
        // Fifty of each goods in store 1. The keyboard test's sale of 3 leaves 47.
        run("insert into D_Stock(GoodsId,StoreId,Quantity) values(1,1,50),(2,1,50)");
        // A cost of 8 for G01 is what the keyboard test's price of 7 falls below.
        run("update B_Goods set CPrice=8 where GoodsId=1");
        run("update B_Goods set CPrice=4 where GoodsId=2");
    }
    // New bill with the client (and store) typed by code, as the user does.
    static void typeInto(LookupEdit* editor, const QString& code) {
        // setText alone emits no user signals, so textEdited and editingFinished are emitted by
        // hand to run the lookup. settle() then lets queued work finish before the caller reads
        // the form.
        editor->setText(code);
        Q_EMIT editor->textEdited(code);
        Q_EMIT editor->editingFinished();
        settle();
    }
    // A stored sale of the kind for client 1 from store 1, through the engine.
    QString storeSale(const BillKind& kind, double quantity, double price) {
        // Builds the bill on the engine directly, with no form. Its head gets client 1 and store
        // 1, and it has one G01 line.
        BillDocument doc(*m_conn, kind);
        EXPECT_TRUE(doc.newBill());
        doc.head().FieldByName("ClientId").setValue(1);
        doc.head().FieldByName("StoreId").setValue(1);
        // Only heads that have a BankId field get account 1; FindField keeps other kinds from
        // failing on the missing field.
        if (doc.head().FindField("BankId")) doc.head().FieldByName("BankId").setValue(1);
        EXPECT_TRUE(doc.appendLine());
        doc.lines().FieldByName("Code").setValue("G01");
        doc.lines().FieldByName("Quantity").setValue(quantity);
        doc.lines().FieldByName("Price").setValue(price);
        EXPECT_TRUE(doc.lines().Post());
        // A status other than Saved fails the test, reporting both the saver's error and the last
        // message box. The returned number is what callers reopen or query.
        const SaveResult r = BillSaver(doc).saveBill();
        EXPECT_EQ(r.status, SaveResult::Saved) << r.errorText.toStdString() << m_msgs.lastText().toStdString();
        return r.billNo;
    }
    // Gives "code quantity link" for each line that has a code, skipping blank padding rows; for
    // example "G01 6 XD01".
    static QStringList goodsLines(TfrmBill& form, const char* link) {
        QStringList out;
        DataSet& lines = *form.dtsDetail();
        for (int r = 0; r < lines.RecordCount(); ++r) {
            const QString code = lines.valueAt(r, lines.fieldIndex("Code")).toString();
            if (code.isEmpty()) continue;
            out << QStringLiteral("%1 %2 %3")
                       .arg(code)
                       .arg(lines.valueAt(r, lines.fieldIndex("Quantity")).toDouble())
                       .arg(lines.valueAt(r, lines.fieldIndex(link)).toString());
        }
        return out;
    }
};
JXC_INSTANTIATE_BACKENDS(SalesFormTests);

TEST_P(SalesFormTests, RegisteredFormsOpenAsTheirBills) {
    registerSalesForms();
    struct Case {
        const char* className;
        const char* title;
        const char* spare; // tbAA, empty when hidden
    };
    // Each registered class name with its expected title and its spare button text. An empty text
    // means tbAA must be hidden.
    for (const Case c : {Case{"TfrmSOrder", "销 售 订 单", ""}, Case{"TfrmSale1", "销 售 单", "取订单"},
                         Case{"TfrmSale2", "现 款 销 售 单", ""}, Case{"TfrmSReturn", "销 售 退 货 单", "选销售单"}}) {
        // The registry builds the form from its class name. The unique_ptr owns it, so each
        // iteration's form is deleted when that iteration ends.
        std::unique_ptr<TfrmCommonBase> form(FormRegistry::instance().create(c.className, nullptr));
        ASSERT_TRUE(form) << c.className;
        auto* bill = qobject_cast<TfrmBill*>(form.get());
        ASSERT_TRUE(bill) << c.className;
        // The form gets the test's connection before it is shown.
        bill->AssignConnection(m_conn.get());
        bill->show();
        settle();
        EXPECT_EQ(bill->Label3()->text(), c.title);
        EXPECT_EQ(TfrmBillBase::spareVisible(bill->tbAA()), *c.spare != 0) << c.className;
        if (*c.spare) {
            EXPECT_EQ(bill->tbAA()->text(), c.spare);
        }
        EXPECT_EQ(bill->windowTitle(), bill->moduleName()) << c.className;
        ASSERT_TRUE(bill->dtsDetail()) << c.className;
        // A freshly opened bill form pads its detail to 20 rows.
        EXPECT_EQ(bill->dtsDetail()->RecordCount(), 20);
        bill->close();
    }
}

// The client typed into a new credit sale shows its arrears (120.50 - 20) and brings its terms; a stored
// sale charged in full shows the stamp; "收款" refuses while editing and for a charged sale, and
// otherwise opens the receipt preset with the sale, which collects what is open on it.
TEST_P(SalesFormTests, CreditSaleArrearsTermsStampAndCharge) {
    auto form = open<TfrmSale1>();
    form->action("acNew")->trigger();
    settle();
    typeInto(form->dbeClientName(), "C01");
    EXPECT_EQ(form->lblClientArrear()->text(), "100.50");
    EXPECT_EQ(form->dbeTermDays()->text(), "30");
    typeInto(form->dbeClientName(), "C02");
    EXPECT_EQ(form->lblClientArrear()->text(), "0.00");
    EXPECT_EQ(form->dbeTermDays()->text(), "45");

    // In edit state the button is disabled, so this click must change nothing.
    form->tbCC()->click();
    EXPECT_FALSE(form->tbCC()->isEnabled()) << "收款 only in browse state";
    // Cancelling drops the unsaved bill before the stored sale is opened in its own form.
    form->action("acCancel")->trigger();
    settle();

    // Storing 5 at 10 gives a sale of 50 for client 1.
    const QString sale = storeSale(creditSaleKind(), 5, 10);
    // Taking the whole 50 makes the sale fully charged, so the stamp shows and 收款 refuses.
    run("update O_Sale1 set TakeAmount=50 where BillNo=:B", {{"B", sale}});
    auto shown = open<TfrmSale1>(sale);
    EXPECT_TRUE(shown->imgIsCharge()->isVisible());
    // 150.50 = 120.5 owed + 50 of this sale - 20 received in advance.
    EXPECT_EQ(shown->lblClientArrear()->text(), "150.50");
    shown->tbCC()->click();
    EXPECT_EQ(m_msgs.lastText(), QStringLiteral("该销售单已收完款！"));

    // With 20 taken, 50 - 20 = 30 stays open on the sale.
    run("update O_Sale1 set TakeAmount=20 where BillNo=:B", {{"B", sale}});
    run("update B_Client set Receive=Receive+30 where ClientId=1"); // what is still open on the sale
    // Registers the settlement forms so that 收款 can create the receipt form.
    registerSettlementForms();
    auto open2 = open<TfrmSale1>(sale);
    EXPECT_FALSE(open2->imgIsCharge()->isVisible());
    // The handler is registered before the click that opens the modal receipt, and it runs while
    // that dialog is shown.
    onModal<TfrmCharge>([&](TfrmCharge& charge) {
        EXPECT_EQ(charge.billState(), BillState::Edit);
        EXPECT_EQ(charge.dbePartnerName()->text(), QStringLiteral("客户甲"));
        DataSet& lines = *charge.dtsDetail();
        EXPECT_EQ(lines.valueAt(0, lines.fieldIndex("RBillNo")).toString(), sale);
        // The preset line's open amount is 50 - 20 = 30.
        EXPECT_DOUBLE_EQ(lines.valueAt(0, lines.fieldIndex("NotChargeAmount")).toDouble(), 30);
        EXPECT_EQ(charge.focusWidget(), charge.dbeAmount()); // the dialog may not be active yet
        typeInto(charge.dbeBankName(), "01");
        charge.dbeAmount()->setText("30");
        Q_EMIT charge.dbeAmount()->textEdited("30");
        Q_EMIT charge.dbeAmount()->editingFinished();
        settle();
        // Allocates the typed 30 over the preset line before the receipt is saved.
        charge.tbBBClick();
        charge.action("acSave")->trigger();
        settle();
        EXPECT_FALSE(charge.action("acSave")->isEnabled()) << m_msgs.lastText().toStdString();
        charge.close();
    });
    open2->tbCC()->click();
    settle();
    // After the receipt, 20 + 30 = 50 is taken, which is the sale's whole amount.
    EXPECT_DOUBLE_EQ(num("select TakeAmount from O_Sale1 where BillNo=:B", {{"B", sale}}), 50);
    EXPECT_TRUE(open2->imgIsCharge()->isVisible()) << "the sale is shown again, now charged";
}

// The typed total of the head is spread over the lines when its editor is left.
TEST_P(SalesFormTests, TotalTypedIntoTheHeadIsSpread) {
    // Both goods are set to 100, so the new lines come to 3×100 + 2×100 = 500 before the total is
    // typed.
    run("update B_Goods set CPrice=100 where GoodsId in (1,2)");
    auto form = open<TfrmSale2>();
    form->action("acNew")->trigger();
    settle();
    typeInto(form->dbeClientName(), "C02");
    DataSet& lines = *form->dtsDetail();
    for (const auto& [row, code, qty] : {std::tuple{0, "G01", 3}, std::tuple{1, "G02", 2}}) {
        ASSERT_TRUE(lines.setCurrentRow(row));
        lines.Edit();
        lines.FieldByName("Code").setValue(code);
        lines.FieldByName("Quantity").setValue(qty);
        lines.Post();
    }
    // The head's amount stays read-only until its label is double-clicked.
    EXPECT_FALSE(form->dbeAmount()->isEnabled());
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
    // The double-click goes straight to the label's event handler and unlocks the amount editor.
    QApplication::sendEvent(form->Label11(), &dbl);
    settle();
    ASSERT_TRUE(form->dbeAmount()->isEnabled());
    form->dbeAmount()->setText("1000");
    Q_EMIT form->dbeAmount()->editingFinished();
    settle();
    EXPECT_FALSE(form->dbeAmount()->isEnabled());
    ASSERT_TRUE(lines.setCurrentRow(0));
    // 1000 typed over five units gives 200 per unit on both lines, and the editor locks again
    // afterwards.
    EXPECT_DOUBLE_EQ(lines.FieldByName("Price").AsFloat(), 200);
    ASSERT_TRUE(lines.setCurrentRow(1));
    EXPECT_DOUBLE_EQ(lines.FieldByName("Price").AsFloat(), 200);
}

// 取订单 lists the client's open orders only and takes what is left of each line once.
TEST_P(SalesFormTests, OrderPickedUpIntoACreditSale) {
    // XD01 belongs to client 1: 10 ordered and 4 taken leave 6 open. XD02 belongs to client 2, so
    // the list must not offer it.
    run("insert into O_SOrder(BillNo,BillDate,ClientId,ExeManId,Amount,IsFinish,IsEnd) values"
        "('XD01',:d,1,1,120,0,0),('XD02',:d,2,1,30,0,0)",
        {{"d", QDate(2026, 11, 20)}});
    run("insert into O_SOrderDetail(BillNo,ItemNo,GoodsId,Quantity,Price,Amount,TakeQty) values"
        "('XD01',1,1,10,12,120,4),('XD02',1,2,3,10,30,0)");
    auto form = open<TfrmSale1>();
    // The handler is called directly because the button is disabled in browse state. Calling it
    // still shows the refusal message.
    form->tbAAClick(); // the button itself is off in browse state
    EXPECT_EQ(m_msgs.lastText(), QStringLiteral("单据不是在编辑状态，不能选择订单！"));
    form->action("acNew")->trigger();
    // In edit state with no client, the pick-up asks for the client first.
    form->tbAA()->click();
    EXPECT_EQ(m_msgs.lastText(), QStringLiteral("请先输入客户！"));
    typeInto(form->dbeClientName(), "C01");
    typeInto(form->dbeStoreName(), "01");
    // The second pass picks the same order again. The lines must stay as they were, with no
    // duplicate.
    for (int pass = 0; pass < 2; ++pass) {
        onModal<TfrmOrderList>([](TfrmOrderList& dlg) {
            EXPECT_EQ(dlg.rows().RecordCount(), 1);
            dlg.btnOKClick();
        });
        form->tbAA()->click();
        settle();
        EXPECT_EQ(goodsLines(*form, "OrderBillNo"), QStringList{"G01 6 XD01"}) << pass;
    }
    // The salesman comes over from the picked order.
    EXPECT_EQ(form->dbeExeManName()->text(), QStringLiteral("业务员甲"));
    form->action("acSave")->trigger();
    settle();
    EXPECT_FALSE(form->action("acSave")->isEnabled()) << m_msgs.lastText().toStdString();
    // Saving takes the remaining 6, which completes XD01 and marks it finished.
    EXPECT_DOUBLE_EQ(num("select IsFinish from O_SOrder where BillNo='XD01'"), 1);
    // After the save the form is back in browse state, where 收款 is enabled.
    EXPECT_TRUE(form->tbCC()->isEnabled());
}

// 选销售单 offers the client's credit and cash sales; the offset kind hides and clears the account.
TEST_P(SalesFormTests, SaleReturnedThroughTheSaleList) {
    // A cash sale of 4 at 10, worth 40, for client 1.
    const QString cash = storeSale(cashSaleKind(), 4, 10);
    auto form = open<TfrmSReturn>();
    form->action("acNew")->trigger();
    settle();
    // A new return starts as the cash kind, with the account editor shown.
    EXPECT_TRUE(form->rbCash()->isChecked());
    EXPECT_TRUE(form->dbeBankName()->isVisibleTo(form.get()));
    typeInto(form->dbeClientName(), "C01");
    typeInto(form->dbeBankName(), "01");
    // The account was typed just before, so this also checks that the offset kind clears a value
    // that was set.
    form->rbOffset()->click();
    settle();
    EXPECT_FALSE(form->dbeBankName()->isVisibleTo(form.get()));
    EXPECT_TRUE(form->dtsMaster()->FieldByName("BankId").IsNull());
    // Only one sale exists for client 1, so the list must hold exactly that cash sale.
    onModal<TfrmSaleList>([&](TfrmSaleList& dlg) {
        ASSERT_EQ(dlg.rows().RecordCount(), 1);
        EXPECT_EQ(dlg.rows().FieldByName("BillNo").AsString(), cash);
        dlg.btnOKClick();
    });
    form->tbAA()->click();
    settle();
    EXPECT_EQ(goodsLines(*form, "SaleBillNo"), QStringList{QStringLiteral("G01 4 %1").arg(cash)});
    typeInto(form->dbeStoreName(), "01");
    form->action("acSave")->trigger();
    settle();
    EXPECT_FALSE(form->action("acSave")->isEnabled()) << m_msgs.lastText().toStdString();
    // The picked quantity of 4 is recorded as returned on the cash sale's line.
    EXPECT_DOUBLE_EQ(num("select ReturnQty from O_Sale2Detail where BillNo=:B", {{"B", cash}}), 4);
    // The offset return lowers client 1's receivable by the returned 4 × 10 = 40.
    EXPECT_DOUBLE_EQ(num("select Receive from B_Client where ClientId=1"), 120.5 - 40);
    EXPECT_FALSE(form->rdgRCash()->isEnabled()) << "a stored return keeps its kind";
}

// A credit sale typed from the keyboard: G01 at 7, below its cost of 8, warns as the price is entered
// and (the system manager holding "LowPrice") is saved with F4. With JXC_SCREENSHOTS set the form is
// saved as pictures before and after the save.
TEST_P(SalesFormTests, CreditSaleTypedFromTheKeyboardWarnsBelowCostAndSaves) {
    auto form = open<TfrmSale1>();
    form->resize(1100, 620);
    // F2 starts a new bill, and the assertion requires edit state before anything is typed.
    shortcut(form.get(), QKeySequence(Qt::Key_F2));
    ASSERT_EQ(form->billState(), BillState::Edit);
    // Focuses the editor, types the text and presses Return to run the lookup.
    const auto type = [&](QWidget* w, const QString& text) {
        w->setFocus();
        typeText(w, text);
        key(w, Qt::Key_Return);
    };
    type(form->dbeClientName(), "C01");
    EXPECT_EQ(form->dbeClientName()->text(), "客户甲");
    EXPECT_EQ(form->lblClientArrear()->text(), "100.50");
    type(form->dbeStoreName(), "01");

    BillGrid* grid = form->gdDetail();
    grid->setFocus();
    // Typing starts in the Code cell of the first row.
    grid->setCurrentIndex(grid->gridModel()->index(0, grid->columnOfField("Code")));
    // The first character typed into the grid opens the cell editor, and the rest goes into
    // whichever widget took focus. Return commits the cell, so the calls fill Code, Quantity and
    // Price in turn.
    const auto typeCell = [&](const QString& text) {
        typeText(grid, text.left(1));
        QWidget* editor = QApplication::focusWidget();
        ASSERT_TRUE(editor && editor != grid) << "typing opens the cell's editor";
        typeText(editor, text.mid(1));
        key(editor, Qt::Key_Return);
    };
    typeCell("G01");
    typeCell("3");
    // Clears earlier messages so that only the warning raised by the price is counted.
    m_msgs.shown.clear();
    typeCell("7");
    ASSERT_EQ(m_msgs.shown.size(), 1);
    EXPECT_EQ(m_msgs.lastText(), QStringLiteral("请注意：销售单价小于成本价！ "));
    const QString dir = qEnvironmentVariable("JXC_SCREENSHOTS");
    if (!dir.isEmpty()) EXPECT_TRUE(form->grab().save(dir + "/sale1_typed.png"));
    // F4 saves the bill. Browse state afterwards shows the save went through; otherwise the last
    // message is reported.
    shortcut(form.get(), QKeySequence(Qt::Key_F4));
    ASSERT_EQ(form->billState(), BillState::Browse) << m_msgs.lastText().toStdString();
    if (!dir.isEmpty()) EXPECT_TRUE(form->grab().save(dir + "/sale1_saved.png"));
    const QString no = form->document()->billNo();
    // The amount is 3 × 7 = 21.
    EXPECT_DOUBLE_EQ(num("select Amount from O_Sale1 where BillNo=:B and ClientId=1", {{"B", no}}), 21.0);
    // Stock is 50 - 3 = 47.
    EXPECT_DOUBLE_EQ(num("select Quantity from D_Stock where GoodsId=1 and StoreId=1"), 47.0);
    // The arrears are 100.50 + 21 = 121.50.
    EXPECT_EQ(form->lblClientArrear()->text(), "121.50");
}

// The templates shipped as system data are those the bills make (JXC_TEMPLATES_OUT writes the file).
TEST_P(SalesFormTests, ShippedStandardTemplatesAreTheGeneratedOnes) {
    QString file = QStringLiteral("-- The standard print templates of the sales bills, as the bills make them "
                                  "(DefaultTemplates::bill\n"
                                  "-- over their template descriptions); a test regenerates them and compares.\n"
                                  "-- @table M_Report\n"
                                  "-- @upgrade add\n");
    for (const QString& module : salesTemplateModules()) {
        const QByteArray generated =
            printing::TemplateSerializer::save(printing::DefaultTemplates::bill(salesTemplateSpec(module)));
        QString text = QString::fromUtf8(generated);
        // Single quotes in the serialized template are doubled so the text stays inside its SQL
        // string literal.
        text.replace(u'\'', QStringLiteral("''"));
        // Each module adds an insert of its generated template under 标准样式, and an existing row is
        // left untouched on conflict.
        file += QStringLiteral("INSERT INTO M_Report (ModuleId, RptName, RptData)\nVALUES ('%1', '标准样式', "
                               "{TEXT_BYTES:'%2'})\nON CONFLICT (ModuleId, RptName) DO NOTHING;\n")
                    .arg(module, text);
        // The template stored in the database must equal the generated bytes exactly.
        const QVariant stored = m_conn->scalar("select RptData from M_Report where ModuleId=:M and RptName=:N",
                                               {{"M", module}, {"N", QStringLiteral("标准样式")}});
        EXPECT_EQ(stored.toByteArray(), generated) << module.toStdString();
    }
    // When JXC_SALES_TEMPLATES_OUT names a file, the assembled script is written there; otherwise
    // only the comparison runs.
    const QString out = qEnvironmentVariable("JXC_SALES_TEMPLATES_OUT");
    if (!out.isEmpty()) {
        QFile f(out);
        // A file that cannot be opened for writing fails the test before anything is written.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(file.toUtf8());
    }
}

} // namespace jxc::test
