// The production bills' forms: captions by module, an assembly from a fixed model through the form
// (locked components, the adjusted quantity, the model dialog), the draw's department, the cost right,
// and the standard templates shipped as system data.
#include "tst_bill_form_fixture.h"

#include "../../masterdata/forms/ModalDriver.h"

#include "bills/engine/BillSaver.h"
#include "bills/engine/ProductionKinds.h"
#include "bills/forms/BillGrid.h"
#include "bills/forms/LookupEdit.h"
#include "db/DataSet.h"
#include "framework/forms/FormRegistry.h"
#include "stock/AssemblyBill.h"
#include "stock/ProductionRules.h"
#include "stock/forms/AssemblyDialogs.h"
#include "stock/forms/ProductionForms.h"
#include "stock/forms/ProductionTemplates.h"
#include "stock/forms/uCombine.h"
#include "stock/forms/uDrawItem.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>

#include <map>

namespace jxc::test {

// Adds finished goods G04 to the bill fixture, with a cost of 10 on goods 1 and 2 and 20 of each
// in store 1. It also has helpers to save a model, open a TfrmCombine and type into an editor.
class ProductionFormTests : public BillFormTest {
protected:
    void SetUp() override {
        BillFormTest::SetUp();
        // Nothing is seeded when the base setup skipped or failed, because the database may not be
        // there.
        if (IsSkipped() || HasFatalFailure()) return;
        run("insert into B_Goods(GoodsId,Code,Name,Unit1,CPrice,IsStock,IsCombine) "
            "values(4,'G04','组合件','套',0,1,1)");
        run("update B_Goods set CPrice=10 where GoodsId in (1,2)");
        run("insert into D_Stock(GoodsId,StoreId,Quantity) values(1,1,20),(2,1,20)");
    }
    // A model of X making 2 from A 4 and B 6.
    QString model(int isFix) {
        // The model is built and saved through the bill engine, not through a form, so the form
        // tests start with a stored model.
        BillDocument d(*m_conn, assemblyModelKind());
        EXPECT_TRUE(d.newBill());
        EXPECT_TRUE(ChooseModelGoods(d, "Code", "G04"));
        d.head().FieldByName("Quantity").setValue(2.0);
        // isFix goes straight into IsFix. A fixed model (1) locks the components when the form
        // uses it.
        d.head().FieldByName("IsFix").setValue(isFix);
        for (auto [code, q] : {std::pair{"G01", 4.0}, {"G02", 6.0}}) {
            d.appendLine();
            d.lines().FieldByName("Code").setValue(QString::fromLatin1(code));
            d.lines().FieldByName("Quantity").setValue(q);
            // Each line is posted before the next append, so both component lines are stored.
            d.lines().Post();
        }
        const SaveResult r = BillSaver(d).saveBill();
        // On a failed save the operator's last message is printed, and the empty bill number is
        // still returned.
        EXPECT_EQ(r.status, SaveResult::Saved) << m_msgs.lastText().toStdString();
        return r.billNo;
    }
    std::unique_ptr<TfrmCombine> combineForm(const QString& module) {
        auto form = std::make_unique<TfrmCombine>();
        form->AssignConnection(m_conn.get());
        // The module is set before show, because the form's captions and assembly or disassembly
        // behaviour come from it.
        form->setModuleCode(module);
        form->show();
        // The form is made the active window, which lets setFocus calls on its editors take effect
        // in the headless run.
        QApplication::setActiveWindow(form.get());
        settle();
        return form;
    }
    static void typeInto(QLineEdit* edit, const QString& text) {
        edit->setFocus();
        edit->setText(text);
        // Sends the signals a real edit sends, textEdited and then editingFinished, which the
        // look-up and quantity editors act on. settle then processes what they queue.
        Q_EMIT edit->textEdited(text);
        Q_EMIT edit->editingFinished();
        settle();
    }
};
JXC_INSTANTIATE_BACKENDS(ProductionFormTests);

TEST_P(ProductionFormTests, FormsOpenWithTheirCaptions) {
    // Registers the classes so FormRegistry can create them by name.
    registerProductionForms();
    const struct {
        const char* className;
        const char* module;
        const char* title;
        bool red;
    } cases[] = {{"TfrmCombine", "frmCombine", "组装单", false},
                 {"TfrmCombine", "frmDisassembly", "拆卸单", false},
                 {"TfrmMMaterial", nullptr, "组装模型", false},
                 {"TfrmPPlan", nullptr, "生产计划单", false},
                 {"TfrmDrawItem", nullptr, "领 料 单", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        std::unique_ptr<TfrmCommonBase> form(FormRegistry::instance().create(c.className, nullptr));
        auto* bill = qobject_cast<TfrmBill*>(form.get());
        ASSERT_TRUE(bill);
        bill->AssignConnection(m_conn.get());
        // Forms with a null module keep the module they are created with; TfrmCombine serves both
        // assembly and disassembly.
        if (c.module) bill->setModuleCode(c.module);
        bill->show();
        settle();
        EXPECT_EQ(bill->Label3()->text(), QString::fromUtf8(c.title));
        ASSERT_TRUE(bill->dtsDetail());
        // Every form pads its detail to 20 rows, whether or not there are real lines.
        EXPECT_EQ(bill->dtsDetail()->RecordCount(), 20);
        EXPECT_EQ(bill->action("acMakeRed")->isVisible(), c.red);
        if (auto* combine = qobject_cast<TfrmCombine*>(bill)) {
            // For a null module fromLatin1 gives an empty string, so such a case never counts as
            // assembly.
            const bool assembly = QString::fromLatin1(c.module) == "frmCombine";
            EXPECT_EQ(combine->lblQuantity()->text(), assembly ? "组装数量" : "拆卸数量");
            combine->action("acNew")->trigger();
            // A new bill's IsCombine comes from the module: 1 for assembly, 0 for disassembly.
            EXPECT_EQ(combine->dtsMaster()->FieldByName("IsCombine").AsInteger(), assembly ? 1 : 0);
            // Cancelling drops the new bill before close.
            combine->action("acCancel")->trigger();
        }
        bill->close();
    }
}

// Typing the finished goods' name brings its fixed model: the components are locked; "调整成品数量"
// keeps them and the save spreads their cost over the adjusted quantity.
TEST_P(ProductionFormTests, AssemblyFromAFixedModel) {
    model(1);
    auto form = combineForm("frmCombine");
    form->action("acNew")->trigger();
    form->dtsMaster()->FieldByName("StoreId").setValue(1);
    typeInto(form->dbeGoodsName(), QStringLiteral("组合件"));
    // The model's quantity 2 is taken into the head.
    EXPECT_EQ(form->dbeQuantity()->text(), "2");
    EXPECT_TRUE(form->gdDetail()->isReadOnly()) << "a fixed model locks the components";
    EXPECT_FALSE(form->action("acDelLine")->isEnabled());
    // The model's two lines plus blank lines still fill 20 rows.
    EXPECT_EQ(form->dtsDetail()->RecordCount(), 20) << "blank lines follow the model's";

    // The handler is registered before N4 is triggered, because N4 opens TfrmAdjustQty as a modal
    // dialog. The handler answers it with 4 and accepts.
    onModal<TfrmAdjustQty>([](TfrmAdjustQty& dlg) {
        dlg.edtQty()->setText("4");
        dlg.accept();
    });
    form->N4()->trigger();
    settle();
    // JXC_SCREENSHOTS: the bill as it is about to be saved, for a look at it.
    if (const QString dir = qEnvironmentVariable("JXC_SCREENSHOTS"); !dir.isEmpty())
        EXPECT_TRUE(form->grab().save(dir + "/assembly_from_model.png"));
    form->action("acSave")->trigger();
    settle();
    ASSERT_EQ(form->billState(), BillState::Browse) << m_msgs.lastText().toStdString();
    // The finished quantity is the adjusted 4, and the components keep their model quantities: 4 +
    // 6 = 10 in total. Their cost, 4 × 10 + 6 × 10 = 100, is spread over 4, giving a price of 25.
    // The store gains 4 of G04.
    EXPECT_DOUBLE_EQ(num("select Quantity from D_Combine"), 4);
    EXPECT_DOUBLE_EQ(num("select Price from D_Combine"), 100.0 / 4);
    EXPECT_DOUBLE_EQ(num("select sum(Quantity) from D_CombineDetail"), 10);
    EXPECT_DOUBLE_EQ(num("select Quantity from D_Stock where GoodsId=4 and StoreId=1"), 4);
}

// A finished quantity whose components the store cannot give goes back, as the message says: the editor
// shows the quantity the components make, and the components are as they were.
TEST_P(ProductionFormTests, AssemblyQuantityBeyondTheComponentsGoesBack) {
    // A model that is not fixed, so its quantity may be edited.
    model(0); // X 2 from A 4 and B 6; 20 of each in store
    auto form = combineForm("frmCombine");
    form->action("acNew")->trigger();
    form->dtsMaster()->FieldByName("StoreId").setValue(1);
    typeInto(form->dbeGoodsName(), QStringLiteral("组合件"));
    ASSERT_EQ(form->dbeQuantity()->text(), "2");
    // Eight finished goods need 8 / 2 × 6 = 24 of B, and the store holds only 20.
    typeInto(form->dbeQuantity(), "8"); // B 24
    EXPECT_EQ(m_msgs.lastText(), QStringLiteral("输入的数量可能使库存数量为负数！\r\n输入数量不能大于20"));
    EXPECT_EQ(form->dbeQuantity()->text(), "2");
    EXPECT_EQ(form->dtsMaster()->FieldByName("Quantity").AsFloat(), 2);
    DataSet& lines = *form->dtsDetail();
    std::map<QString, double> parts;
    for (lines.First(); !lines.Eof(); lines.Next())
        if (!lines.FieldByName("Code").AsString().isEmpty())
            parts[lines.FieldByName("Code").AsString()] = lines.FieldByName("Quantity").AsFloat();
    // Only lines with a code are gathered, so the blank padding rows are skipped. The components
    // must still be the model's A 4 and B 6.
    EXPECT_EQ(parts, (std::map<QString, double>{{"G01", 4}, {"G02", 6}}));
    // The cost is unchanged at 4 × 10 + 6 × 10.
    EXPECT_DOUBLE_EQ(form->dtsMaster()->FieldByName("Amount").AsFloat(), 100);
}

// With two models the dialog offers both; closing it by Cancel uses the one under the cursor.
TEST_P(ProductionFormTests, TheModelDialogChoosesAmongSeveral) {
    model(0);
    // The second model saved is the fixed one.
    model(1);
    auto form = combineForm("frmDisassembly");
    form->action("acNew")->trigger();
    form->dtsMaster()->FieldByName("StoreId").setValue(1);
    int offered = 0;
    // The handler records how many models are offered, puts the cursor on the second row and
    // cancels.
    onModal<TfrmSelectCombineModel>([&](TfrmSelectCombineModel& dlg) {
        offered = dlg.gdModel()->dataSet()->RecordCount();
        dlg.gdModel()->setCurrentIndex(dlg.gdModel()->model()->index(1, 1));
        dlg.reject();
    });
    typeInto(form->dbeGoodsName(), QStringLiteral("组合件"));
    EXPECT_EQ(offered, 2);
    // The model under the cursor, the fixed one, is used even though the dialog was cancelled.
    EXPECT_TRUE(form->rules()->componentsLocked()) << "the second model is the fixed one";
}

// Without the "Price" right the costs show as asterisks.
TEST_P(ProductionFormTests, CostsNeedThePriceRight) {
    addOperator("02", "操作员乙");
    // Operator 02 is given only right 001 on frmCombine, so the Price right is missing.
    run("insert into S_UserRight(UserCode,ModuleCode,RightCode) values('02','frmCombine','001')");
    workingState().operatorCode = "02";
    // The assembly is built and saved through the engine with the single stored model, and the
    // form then opens it by its number.
    const QString no = [&] {
        model(0);
        BillDocument d(*m_conn, assemblyKind());
        d.newBill();
        AssemblyBill rules(d);
        rules.headOpened();
        d.head().FieldByName("StoreId").setValue(1);
        EXPECT_TRUE(rules.useModel(m_conn->scalar("select BillNo from D_MMaterial").toString()));
        return BillSaver(d).saveBill().billNo;
    }();
    auto form = std::make_unique<TfrmCombine>();
    form->AssignConnection(m_conn.get());
    form->setModuleCode("frmCombine");
    // The key is set before show, so the form opens on that stored bill.
    form->CurrentKey = no;
    form->show();
    settle();
    ASSERT_TRUE(form->dtsMaster() && !form->dtsMaster()->IsEmpty()) << m_msgs.lastText().toStdString();
    EXPECT_FALSE(form->costVisible());
    // isVisibleTo judges against the form itself, so the cost editor counts as hidden even when
    // the form's parent chain would hide it anyway.
    EXPECT_FALSE(form->dbeCPrice()->isVisibleTo(form.get()));
    EXPECT_EQ(form->dtsDetail()->FieldByName("Amount").DisplayText(), "******");
}

TEST_P(ProductionFormTests, TheDrawsEmployeeBringsTheDepartment) {
    run("insert into B_Department(DptId,Code,Name) values(1,'D1','生产部'),(2,'D2','装配部')");
    // Employee 1 belongs to department 1, which the draw takes when its employee is chosen.
    run("update B_Employ set DptId=1 where EmployID=1");
    auto form = open<TfrmDrawItem>();
    form->action("acNew")->trigger();
    typeInto(form->dbeEmployName(), "E01");
    EXPECT_EQ(form->dbeDptName()->text(), "生产部");
    // After the employee has filled the department, typing code D2 still replaces it.
    typeInto(form->dbeDptName(), "D2");
    EXPECT_EQ(form->dtsMaster()->FieldByName("DptId").AsInteger(), 2) << "the department can still change";
}

// The templates shipped as system data are those the bills make (JXC_TEMPLATES_OUT writes the file).
TEST_P(ProductionFormTests, ShippedStandardTemplatesAreTheGeneratedOnes) {
    QList<QPair<QString, printing::BillTemplateSpec>> specs;
    // One template spec for each production module, compared together against the shipped data.
    for (const QString& module : productionTemplateModules())
        specs.append({module, productionTemplateSpec(module)});
    expectShippedTemplates(
        QStringLiteral("-- The standard print templates of the production bills, as the bills "
                       "make them (DefaultTemplates::bill\n"
                       "-- over their template descriptions); a test regenerates them and "
                       "compares.\n"),
        specs);
}

} // namespace jxc::test
