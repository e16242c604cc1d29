// The payment and receipt forms: choosing open bills with check marks, the automatic allocation, the
// editors each style shows, the footer, the receipt's own lines only, and the payment opened preset
// from a purchase.
#include "tst_bill_form_fixture.h"

#include "../../masterdata/forms/ModalDriver.h"

#include "bills/engine/SettlementKinds.h"
#include "bills/forms/BillGrid.h"
#include "bills/forms/LookupEdit.h"
#include "bills/forms/StampLabel.h"
#include "db/DataSet.h"
#include "framework/forms/FormRegistry.h"
#include "purchase/forms/uBuy.h"
#include "settlement/forms/SettlementForms.h"
#include "settlement/forms/SettlementTemplates.h"
#include "settlement/forms/TfrmNotSettledBillList.h"
#include "settlement/forms/uCharge.h"
#include "settlement/forms/uPay.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace jxc::test {

class SettlementFormTests : public BillFormTest {
protected:
    void SetUp() override {
        BillFormTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        run("insert into B_Client(ClientId,Code,Name) select 1,'C01','客户甲' "
            "where not exists(select 1 from B_Client where ClientId=1)");
        registerSettlementForms();
    }
    // A credit sale of client 1 as a receipt reads it.
    QString creditSale(const QString& no, double amount, const QDate& date) {
        run("insert into O_Sale1(BillNo,BillDate,ClientId,StoreId,Amount,TakeAmount,ReturnAmount) "
            "values(:n,:d,1,1,:a,0,0)",
            {{"n", no}, {"d", date}, {"a", amount}});
        run("update B_Client set Receive=COALESCE(Receive,0)+:a where ClientId=1", {{"a", amount}});
        return no;
    }
    static void typeLookup(LookupEdit* editor, const QString& code) {
        editor->setText(code);
        Q_EMIT editor->textEdited(code);
        Q_EMIT editor->editingFinished();
        settle();
    }
    static void typeAmount(QLineEdit* editor, const QString& text) {
        editor->setText(text);
        Q_EMIT editor->textEdited(text);
        Q_EMIT editor->editingFinished();
        settle();
    }
    // "bill amount" of the lines naming a bill.
    static QStringList allocations(TfrmSettlementBill& form) {
        QStringList out;
        DataSet& lines = *form.dtsDetail();
        for (int r = 0; r < lines.RecordCount(); ++r) {
            const QString bill = lines.valueAt(r, lines.fieldIndex("RBillNo")).toString();
            if (!bill.isEmpty())
                out << QStringLiteral("%1 %2").arg(bill).arg(lines.valueAt(r, lines.fieldIndex("Amount")).toDouble());
        }
        return out;
    }
};
JXC_INSTANTIATE_BACKENDS(SettlementFormTests);

// A receipt typed as the user does: client, amount, "选销售单" with every open sale marked, "自动分配";
// the sales come in date order, the amount fills them in that order, and the saved receipt collects it.
TEST_P(SettlementFormTests, ReceiptChoosesSalesAndAllocatesAutomatically) {
    creditSale("XS03", 50, QDate(2026, 11, 5));
    creditSale("XS01", 100, QDate(2026, 11, 1));
    creditSale("XS02", 200, QDate(2026, 11, 1));
    auto form = open<TfrmCharge>();
    form->action("acNew")->trigger();
    settle();
    EXPECT_EQ(form->dtsDetail()->RecordCount(), 0) << "a receipt shows only its own lines";
    EXPECT_EQ(form->cmbStyle()->currentText(), QStringLiteral("应收款"));
    form->tbAA()->click();
    settle();
    EXPECT_EQ(m_msgs.lastText(), QStringLiteral("请先输入客户！"));

    typeLookup(form->dbePartnerName(), "C01");
    typeLookup(form->dbeBankName(), "01");
    typeAmount(form->dbeAmount(), "250");
    onModal<TfrmNotChargeBillList>([](TfrmNotChargeBillList& dlg) {
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("未收款单据"));
        QStringList order;
        for (int r = 0; r < dlg.rows().RecordCount(); ++r)
            order << dlg.rows().valueAt(r, dlg.rows().fieldIndex("BillNo")).toString();
        EXPECT_EQ(order, (QStringList{"XS01", "XS02", "XS03"}));
        dlg.gridCellClicked(1, "IsSelected");
        dlg.btnClearAllClick();
        dlg.btnSelectAllClick();
        dlg.btnOKClick();
    });
    form->tbAA()->click();
    settle();
    EXPECT_EQ(allocations(*form), (QStringList{"XS01 0", "XS02 0", "XS03 0"}));
    form->tbBB()->click();
    settle();
    EXPECT_EQ(allocations(*form), (QStringList{"XS01 100", "XS02 150", "XS03 0"}));
    BillGrid* grid = form->gdDetail();
    EXPECT_EQ(grid->footerText(grid->columnOfField("RBillNo")), QStringLiteral("合计"));
    EXPECT_EQ(grid->footerText(grid->columnOfField("Amount")), QStringLiteral("250.00"));
    EXPECT_EQ(grid->footerText(grid->columnOfField("NotChargeAmount")), QStringLiteral("350.00"));

    // JXC_SCREENSHOTS names a folder for a picture of the allocated receipt (run under a display).
    if (const QString dir = qEnvironmentVariable("JXC_SCREENSHOTS"); !dir.isEmpty())
        EXPECT_TRUE(form->grab().save(dir + QStringLiteral("/receipt_allocated.png")));
    form->action("acSave")->trigger();
    settle();
    EXPECT_FALSE(form->action("acSave")->isEnabled()) << m_msgs.lastText().toStdString();
    EXPECT_DOUBLE_EQ(num("select TakeAmount from O_Sale1 where BillNo='XS02'"), 150);
    EXPECT_DOUBLE_EQ(num("select Receive from B_Client where ClientId=1"), 100);
    EXPECT_DOUBLE_EQ(num("select Amount from B_Bank where BankID=1"), 250);
    // A saved receipt chooses no more bills: the button is off, and its handler says why.
    EXPECT_FALSE(form->tbAA()->isEnabled());
    form->tbAAClick();
    settle();
    EXPECT_EQ(m_msgs.lastText(), QStringLiteral("单据不是在编辑状态，不能选择销售单！"));
}

// The payment-method and account editors show only for the styles moving money; the styles without
// bills choose none.
TEST_P(SettlementFormTests, StyleShowsTheAccountEditorsAndBillsWhereTheyApply) {
    storePurchase({{"G01", 1, 100}});
    auto form = open<TfrmPay>();
    form->action("acNew")->trigger();
    settle();
    typeLookup(form->dbePartnerName(), "S01");
    for (int style = 0; style < 5; ++style) {
        SCOPED_TRACE(style);
        form->cmbStyle()->setCurrentIndex(style);
        settle();
        EXPECT_EQ(form->dtsMaster()->FieldByName("PayStyle").AsString(), form->cmbStyle()->currentText());
        const bool money = styleMovesMoney(style);
        EXPECT_EQ(form->dbeBankName()->isVisible(), money);
        EXPECT_EQ(form->headLabel(form->dbePayTypeName())->isVisible(), money);
        if (!styleSettlesBills(style)) {
            form->tbAA()->click(); // no list opens: a modal list would hang here
            settle();
        }
    }
    EXPECT_EQ(form->dtsDetail()->RecordCount(), 20) << "a payment pads its lines";
}

// "付款" of a stored purchase opens the payment with the purchase's supplier and one line of what is
// still open on it; paying it in full marks the purchase paid.
TEST_P(SettlementFormTests, PaymentOpenedFromAPurchaseIsPreset) {
    const QString bought = storePurchase({{"G01", 10, 10}, {"G02", 4, 5}});
    run("update I_Buy set TakeAmount=20 where BillNo=:B", {{"B", bought}});
    auto buy = open<TfrmBuy>(bought);
    onModal<TfrmPay>([&](TfrmPay& pay) {
        EXPECT_EQ(pay.billState(), BillState::Edit);
        EXPECT_EQ(pay.dbePartnerName()->text(), QStringLiteral("供应商甲"));
        EXPECT_EQ(allocations(pay), QStringList{bought + " 0"});
        EXPECT_DOUBLE_EQ(pay.dtsDetail()->FieldByName("NotPayAmount").AsFloat(), 100);
        EXPECT_EQ(pay.dtsDetail()->RecordCount(), 20);
        // The focus the form gives its amount editor (the dialog may not be the active window yet).
        EXPECT_EQ(pay.focusWidget(), pay.dbeAmount());
        typeLookup(pay.dbeBankName(), "01");
        typeAmount(pay.dbeAmount(), "100");
        pay.tbBBClick();
        pay.action("acSave")->trigger();
        settle();
        EXPECT_FALSE(pay.action("acSave")->isEnabled()) << m_msgs.lastText().toStdString();
        pay.close();
    });
    buy->tbBB()->click();
    settle();
    EXPECT_DOUBLE_EQ(num("select TakeAmount from I_Buy where BillNo=:B", {{"B", bought}}), 120);
    EXPECT_TRUE(buy->imgIsPay()->isVisible());
}

// The payment's and receipt's templates shipped as system data are those the bills make.
TEST_P(SettlementFormTests, ShippedStandardTemplatesAreTheGeneratedOnes) {
    QList<QPair<QString, printing::BillTemplateSpec>> specs;
    for (const QString& module : settlementTemplateModules())
        specs.append({module, settlementTemplateSpec(module)});
    expectShippedTemplates(QStringLiteral("-- The standard print templates of the payment and the receipt, as the "
                                          "bills make them\n-- (DefaultTemplates::bill over their template "
                                          "descriptions); a test regenerates them and compares.\n"),
                           specs);
}

} // namespace jxc::test
