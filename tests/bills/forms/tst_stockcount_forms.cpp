// The stock move and check bill forms: a count over two sittings and its finish, abort and the refusals
// of a count in progress, the seven-day question, the move's entry check, and the shipped templates.
#include "tst_bill_form_fixture.h"

#include "../../masterdata/forms/ModalDriver.h"

#include "bills/engine/StockMoveKinds.h"
#include "bills/forms/BillGrid.h"
#include "db/DataSet.h"
#include "stock/StockCount.h"
#include "stock/forms/StockCountDialogs.h"
#include "stock/forms/StockCountTemplates.h"
#include "stock/forms/uCheck.h"
#include "stock/forms/uCheckStock.h"
#include "stock/forms/uMove.h"

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace jxc::test {

class StockCountFormTests : public BillFormTest {
protected:
    void SetUp() override {
        BillFormTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        run("update B_Goods set CPrice=2.5 where GoodsId=1");
        for (const auto& [goods, qty] : {std::pair{1, 10}, {2, 4}, {3, 6}})
            run("insert into D_Stock(GoodsId,StoreId,Quantity) values(:G,1,:Q)", {{"G", goods}, {"Q", qty}});
    }
    double stock(int goods, int store = 1) {
        return num("select Quantity from D_Stock where GoodsId=:G and StoreId=:S", {{"G", goods}, {"S", store}});
    }
    // Types a goods code and a figure into the first blank line of the form's grid.
    static void typeLine(TfrmBill& form, const QString& code, const QString& field, double value) {
        DataSet& lines = *form.dtsDetail();
        int row = 0;
        while (row < lines.RecordCount() && !lines.valueAt(row, lines.fieldIndex("Code")).toString().isEmpty())
            ++row;
        ASSERT_TRUE(lines.setCurrentRow(row));
        ASSERT_TRUE(lines.Edit());
        lines.FieldByName("Code").setValue(code);
        lines.FieldByName(field).setValue(value);
        ASSERT_TRUE(lines.Post()) << lines.errorText().toStdString();
        settle();
    }
    // The goods lines of the form as "code figure" texts.
    static QStringList goodsLines(TfrmBill& form, const char* field) {
        QStringList out;
        DataSet& lines = *form.dtsDetail();
        for (int r = 0; r < lines.RecordCount(); ++r) {
            const QString code = lines.valueAt(r, lines.fieldIndex("Code")).toString();
            if (!code.isEmpty())
                out << QStringLiteral("%1 %2").arg(code).arg(lines.valueAt(r, lines.fieldIndex(field)).toDouble());
        }
        return out;
    }
    // With JXC_SCREENSHOTS set to a folder, the form as it stands is saved there (to look at it).
    static void snap(QWidget& form, const char* name) {
        const QString dir = qEnvironmentVariable("JXC_SCREENSHOTS");
        if (dir.isEmpty()) return;
        settle();
        form.grab().save(QStringLiteral("%1/%2.png").arg(dir, QLatin1String(name)));
    }
    bool enabled(TfrmCommonBase& form, const char* name) { return form.action(QLatin1String(name))->isEnabled(); }
    void startThroughTheForm(TfrmCheckStock& form, int storeIndex) {
        onModal<TfrmSelectCheck>([storeIndex](TfrmSelectCheck& dlg) {
            dlg.lkcmbStore()->setCurrentIndex(storeIndex);
            dlg.btnOKClick();
        });
        form.action("acNew")->trigger();
        settle();
    }
};
JXC_INSTANTIATE_BACKENDS(StockCountFormTests);

// A count started from the form, counted over two sittings (the second adds to a goods item counted in
// the first), saved without touching the stock, then finished as a full count.
TEST_P(StockCountFormTests, CountOverTwoSittingsAndFullFinish) {
    auto form = open<TfrmCheckStock>();
    EXPECT_TRUE(form->countIdle());
    EXPECT_TRUE(enabled(*form, "acNew"));
    EXPECT_FALSE(form->tbBB()->isEnabled());
    // OK without a store keeps the dialog open with the message.
    onModal<TfrmSelectCheck>([this](TfrmSelectCheck& dlg) {
        dlg.btnOKClick();
        EXPECT_EQ(m_msgs.lastText(), QStringLiteral("请选择要盘点的仓库！"));
        EXPECT_TRUE(dlg.isVisible());
        dlg.reject();
    });
    form->action("acNew")->trigger();
    settle();
    EXPECT_TRUE(form->countIdle());

    startThroughTheForm(*form, 1);
    ASSERT_FALSE(form->countIdle());
    EXPECT_EQ(form->billState(), BillState::Edit);
    EXPECT_TRUE(form->lblStatus()->isVisible());
    EXPECT_TRUE(form->dbeStoreName()->isReadOnly());
    EXPECT_EQ(form->dbeStoreName()->text(), QStringLiteral("主仓库"));
    typeLine(*form, "G01", "RealQty", 8);
    snap(*form, "count1_first_sitting");
    form->action("acSave")->trigger();
    settle();
    EXPECT_EQ(form->billState(), BillState::Browse);
    EXPECT_DOUBLE_EQ(stock(1), 10);
    EXPECT_TRUE(form->tbBB()->isEnabled());
    EXPECT_FALSE(enabled(*form, "acNew"));
    EXPECT_FALSE(enabled(*form, "acDel"));
    const QString no = form->document()->billNo();
    form.reset();

    // The second sitting: the form opens on the count in progress.
    form = open<TfrmCheckStock>();
    ASSERT_EQ(form->document()->billNo(), no);
    EXPECT_TRUE(form->lblStatus()->isVisible());
    form->action("acEdit")->trigger();
    settle();
    EXPECT_FALSE(form->tbBB()->isEnabled()) << "finish waits for the save";
    onModal<TfrmOptionsA_Chk>([](TfrmOptionsA_Chk& dlg) {
        dlg.choose(0);
        dlg.btnOKClick();
    });
    typeLine(*form, "G01", "RealQty", 1.5);
    EXPECT_EQ(goodsLines(*form, "RealQty"), QStringList{"G01 9.5"});
    typeLine(*form, "G02", "RealQty", 4);
    form->action("acSave")->trigger();
    settle();
    snap(*form, "count2_second_sitting_saved");

    onModal<TfrmOptionsB_Chk>([](TfrmOptionsB_Chk& dlg) {
        dlg.choose(1);
        snap(dlg, "count3_finish_options");
        dlg.btnOKClick();
    });
    form->tbBB()->click();
    settle();
    snap(*form, "count3_finished_full");
    EXPECT_DOUBLE_EQ(stock(1), 9.5);
    EXPECT_DOUBLE_EQ(stock(2), 4);
    EXPECT_DOUBLE_EQ(stock(3), 0) << "not counted in a full count";
    EXPECT_EQ(goodsLines(*form, "Quantity"), (QStringList{"G01 -0.5", "G03 -6"})) << "G02 had no difference";
    EXPECT_EQ(num("select IsFinish from D_Check where BillNo=:B", {{"B", no}}), 1);
    EXPECT_TRUE(form->countIdle());
    EXPECT_FALSE(form->lblStatus()->isVisible());
    EXPECT_TRUE(enabled(*form, "acNew"));
    EXPECT_FALSE(enabled(*form, "acEdit")) << "a finished count is view-only here";
}

// OK with neither way of finishing ticked says so and keeps the dialog; the count finishes the way
// chosen after the message.
TEST_P(StockCountFormTests, FinishWithoutAChoiceAsksForOne) {
    auto form = open<TfrmCheckStock>();
    startThroughTheForm(*form, 1);
    ASSERT_FALSE(form->countIdle());
    typeLine(*form, "G01", "RealQty", 8);
    form->action("acSave")->trigger();
    settle();
    ASSERT_EQ(form->billState(), BillState::Browse);
    onModal<TfrmOptionsB_Chk>([this](TfrmOptionsB_Chk& dlg) {
        dlg.btnOKClick();
        EXPECT_EQ(m_msgs.lastText(), QStringLiteral("请选择操作方式！"));
        EXPECT_TRUE(dlg.isVisible()) << "the dialog stays for a choice";
        EXPECT_EQ(dlg.choice(), -1);
        dlg.choose(0);
        dlg.btnOKClick();
    });
    form->tbBB()->click();
    settle();
    EXPECT_TRUE(form->countIdle());
    EXPECT_DOUBLE_EQ(stock(1), 8);
    EXPECT_DOUBLE_EQ(stock(3), 6) << "a partial count leaves goods not counted alone";
}

// While a count is in progress nothing else starts and no check bill is deleted; abort removes the
// count whichever bill is shown, and the counting form's lists show what is left and what differs.
TEST_P(StockCountFormTests, CountInProgressRefusalsListsAndAbort) {
    const QString finished = StartCount(*m_conn, 2, {}).billNo;
    {
        BillDocument doc(*m_conn, stockCountKind());
        ASSERT_TRUE(doc.open(finished));
        ASSERT_EQ(FinishCount(doc, CountFinish::Partial).status, SaveResult::Saved);
    }
    const QString counting = StartCount(*m_conn, 1, {}).billNo;
    ASSERT_FALSE(counting.isEmpty());

    auto form = open<TfrmCheckStock>(finished);
    EXPECT_EQ(form->document()->billNo(), counting) << "opens on the count in progress";
    form->action("acEdit")->trigger();
    settle();
    typeLine(*form, "G01", "RealQty", 7);
    form->action("acSave")->trigger();
    settle();

    DataSet* shown = nullptr;
    QStringList titles;
    onModal<TfrmStockList>([&](TfrmStockList& list) {
        titles << list.windowTitle();
        shown = list.grid()->dataSet();
        EXPECT_EQ(shown->RecordCount(), 2) << "G02 and G03 not counted";
        list.accept();
    });
    form->N4()->trigger();
    settle();
    onModal<TfrmStockList>([&](TfrmStockList& list) {
        titles << list.windowTitle();
        EXPECT_EQ(list.grid()->dataSet()->RecordCount(), 1);
        list.accept();
    });
    form->N15()->trigger();
    settle();
    EXPECT_EQ(titles, (QStringList{"未盘点的货品列表", "有盈亏的货品列表"}));

    form->showBill(finished);
    EXPECT_FALSE(enabled(*form, "acNew"));
    EXPECT_FALSE(enabled(*form, "acDel"));
    EXPECT_FALSE(enabled(*form, "acEdit"));
    EXPECT_FALSE(form->lblStatus()->isVisible());
    EXPECT_TRUE(form->tbAA()->isEnabled());
    auto plain = open<TfrmCheck>(counting);
    EXPECT_FALSE(enabled(*plain, "acEdit"));
    EXPECT_FALSE(enabled(*plain, "acDel"));
    plain.reset();

    m_msgs.answer(true);
    form->tbAA()->click();
    settle();
    EXPECT_EQ(m_msgs.asked, QStringList{"您真的要取消本次盘点吗？"});
    EXPECT_EQ(num("select count(*) from D_Check where BillNo=:B", {{"B", counting}}), 0);
    EXPECT_EQ(num("select count(*) from D_Check where BillNo=:B", {{"B", finished}}), 1);
    EXPECT_EQ(form->document()->billNo(), finished) << "the bill shown stays";
    EXPECT_TRUE(form->countIdle());
    EXPECT_TRUE(enabled(*form, "acNew"));
    EXPECT_TRUE(enabled(*form, "acDel"));
    EXPECT_DOUBLE_EQ(stock(1), 10);
}

// A count dated more than seven days ahead asks before it is saved; No keeps it unsaved.
TEST_P(StockCountFormTests, SevenDaysAheadAsksFirst) {
    workingState().workDate = QDateTime(QDate::currentDate().addDays(10), QTime(0, 0));
    auto form = open<TfrmCheckStock>();
    startThroughTheForm(*form, 1);
    typeLine(*form, "G01", "RealQty", 3);
    m_msgs.answer(false);
    form->action("acSave")->trigger();
    settle();
    EXPECT_EQ(m_msgs.asked, QStringList{"这张单据的日期超过当前日期七天以上,是否继续保存？"});
    EXPECT_EQ(form->billState(), BillState::Edit);
    EXPECT_EQ(num("select count(*) from D_CheckDetail"), 0);
}

// The move refuses a quantity beyond the out store's stock as it is typed, and the same store twice
// when saved; a valid move leaves one store for the other.
TEST_P(StockCountFormTests, MoveForm) {
    auto form = open<TfrmMove>();
    form->action("acNew")->trigger();
    settle();
    DataSet& head = *form->dtsMaster();
    head.FieldByName("OutStoreId").setValue(1);
    head.FieldByName("InStoreId").setValue(1);
    typeLine(*form, "G01", "Quantity", 12);
    EXPECT_EQ(m_msgs.lastText(), QStringLiteral("输入的数量可能使库存数量为负数！\r\n输入数量不能大于10"));
    EXPECT_EQ(goodsLines(*form, "Quantity"), QStringList{"G01 0"});
    typeLine(*form, "G02", "Quantity", 3);
    form->action("acSave")->trigger();
    settle();
    EXPECT_EQ(m_msgs.lastText(), QStringLiteral("调出仓库不能与调入仓库相同！ "));
    head.Edit();
    head.FieldByName("InStoreId").setValue(2);
    form->action("acSave")->trigger();
    settle();
    EXPECT_EQ(form->billState(), BillState::Browse);
    EXPECT_DOUBLE_EQ(stock(2, 1), 1);
    EXPECT_DOUBLE_EQ(stock(2, 2), 3);
    EXPECT_EQ(form->dtsDetail()->FieldByName("CPrice").DisplayFormat(), QStringLiteral("0.#####"));
}

TEST_P(StockCountFormTests, ShippedStandardTemplatesAreTheGeneratedOnes) {
    QList<QPair<QString, printing::BillTemplateSpec>> specs;
    for (const QString& module : stockCountTemplateModules())
        specs.append({module, stockCountTemplateSpec(module)});
    expectShippedTemplates(QStringLiteral("-- The standard print templates of the stock move and the check bill, as "
                                          "the bills make them\n-- (DefaultTemplates::bill over their template "
                                          "descriptions); a test regenerates them and compares.\n"),
                           specs);
}

} // namespace jxc::test
