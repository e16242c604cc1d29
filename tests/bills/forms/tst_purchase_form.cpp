// The purchase bills' forms: registration, refusals and messages, pictures, the refund kind of a
// return, the head look-ups by code and selection, and the standard templates shipped as system data.
#include "tst_bill_form_fixture.h"

#include "bills/engine/HeadLookup.h"
#include "bills/engine/PurchaseKinds.h"
#include "bills/engine/PurchasePickUp.h"
#include "bills/forms/BillGrid.h"
#include "bills/forms/LookupEdit.h"
#include "bills/forms/StampLabel.h"
#include "db/DataSet.h"
#include "framework/forms/DBGridModel.h"
#include "framework/forms/FormRegistry.h"
#include "printing/TemplateSerializer.h"
#include "purchase/forms/PurchaseForms.h"
#include "purchase/forms/PurchaseTemplates.h"
#include "purchase/forms/uBOrder.h"
#include "purchase/forms/uBReturn.h"
#include "purchase/forms/uBuy.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QRadioButton>
#include <QToolButton>

namespace jxc::test {

// The shared bill-form fixture used as it is.
class PurchaseFormTests : public BillFormTest {};
JXC_INSTANTIATE_BACKENDS(PurchaseFormTests);

TEST_P(PurchaseFormTests, RegisteredFormsOpenAsTheirBills) {
    // Registers the purchase classes so FormRegistry can create them by name.
    registerPurchaseForms();
    struct Case {
        const char* className;
        const char* title;
        const char* spare; // tbAA
    };
    for (const Case c : {Case{"TfrmBOrder", "进 货 订 单", "查供货"}, Case{"TfrmBuy", "进 货 单", "选订单"},
                         Case{"TfrmBReturn", "进 货 退 货 单", "选进货单"}}) {
        std::unique_ptr<TfrmCommonBase> form(FormRegistry::instance().create(c.className, nullptr));
        ASSERT_TRUE(form) << c.className;
        auto* bill = qobject_cast<TfrmBill*>(form.get());
        ASSERT_TRUE(bill) << c.className;
        bill->AssignConnection(m_conn.get());
        bill->show();
        settle();
        EXPECT_EQ(bill->Label3()->text(), c.title);
        EXPECT_EQ(bill->tbAA()->text(), c.spare);
        // Each purchase form shows its spare button with its own caption.
        EXPECT_TRUE(TfrmBillBase::spareVisible(bill->tbAA()));
        // Every form takes its window title from its module's name.
        EXPECT_EQ(bill->windowTitle(), bill->moduleName()) << c.className;
        ASSERT_TRUE(bill->dtsDetail()) << c.className;
        EXPECT_EQ(bill->dtsDetail()->RecordCount(), 20);
        bill->close();
    }
}

TEST_P(PurchaseFormTests, RefusalsSayWhy) {
    const QString stored = storePurchase({{"G01", 10, 10}});
    struct Case {
        const char* what;
        std::function<void()> act;
        QString message;
    };
    auto buy = open<TfrmBuy>(stored);
    auto ret = open<TfrmBReturn>();
    auto order = open<TfrmBOrder>();
    // The cases run in order on the same three forms, and each leaves the state the next one
    // starts from. For example, the payment-while-editing case leaves the purchase in edit, and
    // the next case cancels that.
    const Case cases[] = {
        {"return pick-up in browse", [&] { ret->tbAA()->click(); }, "单据不是在编辑状态，不能选择进货单！"},
        {"return pick-up without supplier",
         [&] {
             ret->action("acNew")->trigger();
             ret->tbAA()->click();
         },
         "请先输入供应商！"},
        {"order goods without supplier",
         [&] {
             order->action("acNew")->trigger();
             order->tbAA()->click();
         },
         "请选择供应商！"},
        {"payment while editing",
         [&] {
             buy->action("acEdit")->trigger();
             buy->tbBBClick();
         },
         "进货单没有保存！不能进行收款。"},
        {"order pick-up without supplier",
         [&] {
             // Cancelling leaves the edit started by the previous case before a new bill is begun.
             buy->action("acCancel")->trigger();
             buy->action("acNew")->trigger();
             buy->tbAA()->click();
         },
         "请先输入供应商！"},
        {"payment of a paid purchase",
         [&] {
             // Back on the stored bill, a TakeAmount of 60 plus a ReturnAmount of 40 covers its
             // full 10 × 10 = 100.
             buy->action("acCancel")->trigger();
             run("update I_Buy set TakeAmount=60, ReturnAmount=40 where BillNo=:B", {{"B", stored}});
             buy->tbBBClick();
         },
         "该进货单已付完款！"},
    };
    for (const Case& c : cases) {
        // Clearing first makes lastText this case's message, not an earlier one.
        m_msgs.shown.clear();
        c.act();
        EXPECT_EQ(m_msgs.lastText(), c.message) << c.what;
    }
    // After the cases the purchase is in browse, where payment is offered and pick-up is not.
    EXPECT_EQ(buy->tbBB()->isEnabled(), true) << "browse: payment, not pick-up";
    EXPECT_EQ(buy->tbAA()->isEnabled(), false);
}

TEST_P(PurchaseFormTests, PaidStampFollowsPaymentsAndReturns) {
    const QString stored = storePurchase({{"G01", 10, 10}});
    struct Case {
        double taken;
        double returned;
        bool paid;
    };
    // The stamp shows only once taken plus returned reaches the bill's 100: 60 + 40 does, and so
    // does 100 + 0.
    for (const Case c : {Case{0, 0, false}, Case{60, 0, false}, Case{60, 40, true}, Case{100, 0, true}}) {
        run("update I_Buy set TakeAmount=:T, ReturnAmount=:R where BillNo=:B",
            {{"T", c.taken}, {"R", c.returned}, {"B", stored}});
        // The form is reopened for each case so it reads the updated row.
        auto form = open<TfrmBuy>(stored);
        EXPECT_EQ(form->imgIsPay()->isVisible(), c.paid) << c.taken << "/" << c.returned;
    }
}

TEST_P(PurchaseFormTests, RefundKindShowsOrClearsTheAccount) {
    run("insert into B_Bank(BankID,Code,Name) values(9,'B9','测试帐户')");
    auto form = open<TfrmBReturn>();
    EXPECT_FALSE(form->rdgRCash()->isEnabled()) << "no bill";
    form->action("acNew")->trigger();
    EXPECT_TRUE(form->rdgRCash()->isEnabled());
    EXPECT_TRUE(form->rbCash()->isChecked()) << "a new return refunds in cash";
    EXPECT_TRUE(form->dbeBankName()->isVisible());
    form->dbeBankName()->setFocus();
    form->dbeBankName()->setText("B9");
    // The bank look-up is run directly with the typed code, as the editor would run it.
    form->headLookups()->run(*headLookupSpec(6, "BankName"), "B9");
    EXPECT_EQ(form->dtsMaster()->FieldByName("BankId").AsInteger(), 9);
    // Switching to offset clears IsRCash, BankId and BankName, and hides the bank, pay type and
    // cheque editors together with their labels.
    form->rbOffset()->click();
    EXPECT_EQ(form->dtsMaster()->FieldByName("IsRCash").AsInteger(), 0);
    EXPECT_TRUE(form->dtsMaster()->FieldByName("BankId").IsNull());
    EXPECT_TRUE(form->dtsMaster()->FieldByName("BankName").AsString().isEmpty());
    for (QWidget* w :
         {static_cast<QWidget*>(form->dbeBankName()), static_cast<QWidget*>(form->dbePayTypeName()),
          static_cast<QWidget*>(form->dbeCheckNo())}) {
        EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
        EXPECT_FALSE(form->headLabel(w)->isVisible());
    }
    form->rbCash()->click();
    EXPECT_TRUE(form->dbeBankName()->isVisible());
}

TEST_P(PurchaseFormTests, PriceOfAReturnedPurchaseLineTakesNoTyping) {
    const QString bought = storePurchase({{"G01", 10, 10}});
    auto form = open<TfrmBReturn>();
    form->action("acNew")->trigger();
    DataSet& head = *form->dtsMaster();
    head.FieldByName("SupplierId").setValue(1);
    head.FieldByName("StoreId").setValue(1);
    // Picks up the stored purchase's line into the return, and padBlankLines adds the blank rows,
    // so row 1 is blank.
    ASSERT_TRUE(PickUpBuy(*form->document(), bought));
    form->document()->padBlankLines();
    BillGrid* grid = form->gdDetail();
    DataSet& lines = *form->dtsDetail();
    struct Case {
        int row;
        const char* field;
        bool opensEditor;
    };
    // The picked line's price is its purchase's; its quantity and a blank line's price take input.
    for (const Case c : {Case{0, "Price", false}, Case{0, "Quantity", true}, Case{1, "Price", true}}) {
        grid->setFocus();
        grid->setCurrentIndex(grid->gridModel()->index(c.row, grid->columnOfField(c.field)));
        // Typing opens an editor only in a cell that takes input. Escape closes an opened editor
        // without keeping the 7.
        typeText(grid, "7");
        QWidget* focused = QApplication::focusWidget();
        EXPECT_EQ(focused && focused != grid, c.opensEditor) << c.row << c.field;
        if (focused && focused != grid) key(focused, Qt::Key_Escape);
    }
    // The picked line's price is still the purchase's 10.
    EXPECT_DOUBLE_EQ(lines.valueAt(0, lines.fieldIndex("Price")).toDouble(), 10.0);
}

TEST_P(PurchaseFormTests, HeadLookupsTakeCodesOrTheSelection) {
    struct Case {
        const char* typed;
        std::optional<QString> picked; // the selection dialog's answer, when it opens
        bool opensDialog;
        QVariant supplierId;
        QString shown;
    };
    // S02 is an exact code and fills supplier 2 without a dialog. S9 matches nothing, so the
    // dialog opens filtered by S9; answering S01 gives supplier 1, and cancelling leaves the id
    // null and the editor empty.
    const Case cases[] = {
        {"S02", std::nullopt, false, 2, "供应商乙"},
        {"S9", QStringLiteral("S01"), true, 1, "供应商甲"},
        {"S9", std::nullopt, true, QVariant(), ""},
    };
    for (const Case& c : cases) {
        m_selection.requests.clear();
        // One queued answer for each case's possible dialog.
        m_selection.answers = {c.picked};
        auto form = open<TfrmBuy>();
        form->action("acNew")->trigger();
        LookupEdit* editor = form->dbeSupplierName();
        editor->setText(c.typed);
        Q_EMIT editor->textEdited(c.typed);
        Q_EMIT editor->editingFinished();
        settle();
        EXPECT_EQ(m_selection.requests.size(), c.opensDialog ? 1 : 0) << c.typed;
        if (c.opensDialog && !m_selection.requests.isEmpty()) {
            EXPECT_EQ(m_selection.requests.first().kind, LookupKind::Supplier);
            EXPECT_EQ(m_selection.requests.first().codeFilter, c.typed);
        }
        const Field& id = form->dtsMaster()->FieldByName("SupplierId");
        EXPECT_EQ(id.IsNull(), !c.supplierId.isValid()) << c.typed;
        if (c.supplierId.isValid()) {
            EXPECT_EQ(id.AsInteger(), c.supplierId.toInt());
        }
        EXPECT_EQ(editor->text(), c.shown);
    }
    // Enter on the empty editor opens the selection; the edit button does too.
    m_selection.requests.clear();
    // Two queued answers: S02 for Enter on the empty store editor, and a cancel for the supplier
    // edit button.
    m_selection.answers = {QStringLiteral("S02"), std::nullopt};
    auto form = open<TfrmBuy>();
    form->action("acNew")->trigger();
    form->dbeStoreName()->setFocus();
    key(form->dbeStoreName(), Qt::Key_Return);
    ASSERT_EQ(m_selection.requests.size(), 1);
    EXPECT_EQ(m_selection.requests.first().kind, LookupKind::Store);
    form->dbeSupplierName()->editButton()->trigger();
    EXPECT_EQ(m_selection.requests.size(), 2);
}

// The kinds the purchase heads do not use, on a head that carries their columns: each takes its own key
// and columns from the row its code (a card: its number) finds, and clears them when nothing is found.
TEST_P(PurchaseFormTests, HeadLookupKindsTakeTheirOwnColumns) {
    run("insert into B_Client(ClientId,Code,Name,SaleDiscount) values(7,'K07','客户丙',90)");
    run("insert into B_VIPCards(CardId,CardNo,CardType,DiscountType,Amount,CardState) "
        "values(5,'C005','储值卡','不打折',88.5,'有效')");
    BillKind kind = purchaseKind();
    // The purchase head is widened with null columns of the client, in/out type and card look-ups,
    // so those kinds have columns to fill on a purchase document.
    kind.headSql = "select a.*, cast(null as varchar(40)) as ClientName, cast(null as integer) as ClientID, "
                   "cast(null as varchar(40)) as SIOName, cast(null as integer) as TypeID, "
                   "cast(null as integer) as IsIn, cast(null as varchar(40)) as CardNo, "
                   "cast(null as integer) as CardId, cast(0 as double precision) as BAmount from I_Buy a";
    BillDocument doc(*m_conn, kind);
    ASSERT_TRUE(doc.newBill()) << error();
    HeadLookups lookups(doc);
    struct Case {
        int tag;
        const char* text;
        const char* column; // the column the row's value goes to
        QVariant value;     // null: cleared
    };
    // Tag 1 looks up a client and tag 12 a card by its number. Tag 10 with code 002 fills TypeID,
    // IsIn and SIOName from the row it finds. The unknown card C9 clears CardId to null but sets
    // BAmount to 0.
    const Case cases[] = {
        {1, "K07", "ClientID", 7},     {1, "K07", "ClientName", "客户丙"}, {10, "002", "TypeID", 2},
        {10, "002", "IsIn", 0},        {10, "002", "SIOName", "借进还回"}, {12, "C005", "CardId", 5},
        {12, "C005", "BAmount", 88.5}, {12, "C9", "CardId", QVariant()},   {12, "C9", "BAmount", 0},
    };
    for (const Case& c : cases) {
        const auto spec = headLookupSpec(c.tag);
        ASSERT_TRUE(spec) << c.tag;
        lookups.run(*spec, c.text);
        const Field& f = doc.head().FieldByName(c.column);
        // Values are compared as text after the null check, so 88.5 must read back as "88.5".
        EXPECT_EQ(f.IsNull(), c.value.isNull()) << c.tag << " " << c.column;
        if (!c.value.isNull()) {
            EXPECT_EQ(f.AsString(), c.value.toString()) << c.tag << " " << c.column;
        }
    }
    // The client look-up also keeps the client's discount of 90 on the document.
    EXPECT_EQ(doc.clientDiscount(), 90) << "the client's sale discount for the next lines";
    // Tag 6 serves bank columns such as InBankName, which maps to InBankId, but gives nothing for
    // StoreName.
    EXPECT_FALSE(headLookupSpec(6, "StoreName")) << "a kind serves only its own columns";
    EXPECT_EQ(headLookupSpec(6, "InBankName")->idColumn, "InBankId");
}

// The templates shipped as system data are those the bills make: a change of the bills' templates
// or of the default layout that is not carried into the data file fails here. With JXC_TEMPLATES_OUT set
// the file's expected text is written there.
TEST_P(PurchaseFormTests, ShippedStandardTemplatesAreTheGeneratedOnes) {
    QList<QPair<QString, printing::BillTemplateSpec>> specs;
    // One template spec for each purchase module, all compared against the single shipped data
    // file.
    for (const QString& module : purchaseTemplateModules())
        specs.append({module, purchaseTemplateSpec(module)});
    expectShippedTemplates(
        QStringLiteral("-- The standard print templates of the purchase bills, as the bills make "
                       "them (DefaultTemplates::bill\n"
                       "-- over their template descriptions); a test regenerates them and compares.\n"),
        specs);
}

} // namespace jxc::test
