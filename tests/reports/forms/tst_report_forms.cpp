// The report form: what it shows when opened, its search through the condition dialog, footers, the
// drill-downs to a detail and to a bill form, export and printing.
#include "../ReportFixture.h"
#include "../../masterdata/forms/ModalDriver.h"

#include "framework/forms/DBGrid.h"
#include "framework/forms/FormRegistry.h"
#include "framework/forms/PrintMenu.h"
#include "framework/forms/frmCondition.h"
#include "printing/DefaultTemplates.h"
#include "printing/PdfExporter.h"
#include "printing/ReportLayout.h"
#include "reports/ReportEngine.h"
#include "bills/engine/BillDocument.h"
#include "bills/forms/BillBase.h"
#include "reports/forms/ReportBase.h"
#include "sales/forms/SalesForms.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QToolButton>

#include <functional>
#include <memory>

using namespace jxc;
using jxc::test::onModal;
using jxc::test::ReportTest;

namespace {

// With JXC_REPORT_SCREENS set to a folder, the tests leave pictures of the forms and a printed page there
// for a person to look at.
void keepPicture(QWidget& form, const QString& name) {
    const QString dir = qEnvironmentVariable("JXC_REPORT_SCREENS");
    if (dir.isEmpty()) return;
    form.resize(1100, 420);
    form.show();
    QApplication::processEvents();
    form.grab().save(dir + "/" + name + ".png");
}

class ReportFormTest : public ReportTest {
protected:
    void SetUp() override {
        ReportTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        registerReportForms();
        registerSalesForms();
        sale(1, "XS1", "2024-05-10", 1, {{1, 10, 113, 13, 6}});
        sale(3, "XT1", "2024-05-25", 1, {{1, 2, 22.6, 13, 6}});
        sale(1, "XS2", "2024-05-26", 2, {{2, 4, 40, 0, 2}});
    }
    std::unique_ptr<TfrmReportBase> open(const char* className) {
        std::unique_ptr<TfrmReportBase> form(
            qobject_cast<TfrmReportBase*>(FormRegistry::instance().create(className, nullptr)));
        form->AssignConnection(m_conn.get());
        form->setToday(m_today);
        form->InitForm();
        return form;
    }
    static QString footer(TfrmReportBase& form, const char* field) {
        return form.gdResult()->footerText(form.gdResult()->columnOfField(field));
    }
    // The bill number shown by the bill form that `trigger` opens (empty when none shows).
    static QString billShownBy(const std::function<void()>& trigger, const QString& picture = {}) {
        QString shown;
        onModal<TfrmBillBase>([&](TfrmBillBase& bill) {
            if (bill.document()) shown = bill.document()->head().FieldByName("BillNo").AsString();
            if (!picture.isEmpty()) keepPicture(bill, picture);
            bill.close();
        });
        trigger();
        return shown;
    }
    static void enter(TfrmReportBase& form, int row) {
        form.gdResult()->setCurrentIndex(form.gdResult()->model()->index(row, 0));
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(form.gdResult(), &key);
    }
};
JXC_INSTANTIATE_BACKENDS(ReportFormTest);

TEST_P(ReportFormTest, SummaryOpensWithCaptionColumnsAndFooter) {
    auto form = open("TfrmRptGoodsSale_T");
    EXPECT_EQ(form->windowTitle(), "商品销售汇总表");
    EXPECT_EQ(form->lblCondition()->text(), "[ 时间段: 2024-05-02至2024-06-01 ]");
    ASSERT_EQ(form->dtsResult().RecordCount(), 2);
    DBGrid* grid = form->gdResult();
    EXPECT_EQ(grid->model()->headerData(grid->columnOfField("GoodsName"), Qt::Horizontal).toString(), "货品名称");
    EXPECT_EQ(footer(*form, "GoodsName"), "合计");
    EXPECT_EQ(footer(*form, "Amount"), "120.00"); // 100 - 20 + 40
    EXPECT_EQ(footer(*form, "Amount_T"), "130.40");
    // The grid shows the figures as the footer, the workbook and the printed page do.
    EXPECT_EQ(form->dtsResult().displayTextAt(0, form->dtsResult().fieldIndex("Amount_T")), "90.40");
    EXPECT_TRUE(form->ppmPrint()->actions().size() >= 3) << "标准样式, a separator and 设计报表...";
    EXPECT_EQ(form->printMenu().defaultItem()->text(), "标准样式");
}

// Enter on the summary opens the detail of that goods item within the summary's window; Enter on a
// detail row opens the bill form registered for its type showing that bill; an unknown form says so.
TEST_P(ReportFormTest, DrillsFromSummaryToDetailToBill) {
    auto form = open("TfrmRptGoodsSale_T");
    ASSERT_TRUE(form->dtsResult().Locate("GoodsCode", "G01"));
    const int row = form->dtsResult().currentRow();
    bool opened = false;
    const auto expectBill = [&](TfrmReportBase& detail, const char* billNo) {
        ASSERT_TRUE(detail.dtsResult().Locate("BillNo", billNo));
        const QString shown = billShownBy([&] { enter(detail, detail.dtsResult().currentRow()); },
                                          QStringLiteral("bill_") + billNo);
        EXPECT_EQ(shown, billNo);
    };
    onModal<TfrmReportBase>([&](TfrmReportBase& detail) {
        opened = true;
        EXPECT_EQ(detail.objectName(), "TfrmRptGoodsSale_D");
        EXPECT_EQ(detail.lblCondition()->text(), "[货品：螺丝   时间段: 2024-05-02至2024-06-01 ]");
        EXPECT_EQ(detail.dtsResult().RecordCount(), 2);
        EXPECT_EQ(footer(detail, "Amount_T"), "90.40");
        keepPicture(detail, "detail");
        expectBill(detail, "XS1");
        expectBill(detail, "XT1");
        detail.close();
    });
    keepPicture(*form, "summary");
    enter(*form, row);
    EXPECT_TRUE(opened);
}

// A bill type whose form is not part of the program is refused with a message (SetUp registers the
// real forms again for the next test).
TEST_P(ReportFormTest, ABillWithoutItsFormSaysSo) {
    FormRegistry::instance().add("TfrmSReturn", [](QWidget*) -> TfrmCommonBase* { return nullptr; });
    auto form = open("TfrmRptGoodsSale_D");
    ASSERT_TRUE(form->dtsResult().Locate("BillNo", "XT1"));
    enter(*form, form->dtsResult().currentRow());
    EXPECT_EQ(m_msgs.lastText(), "不能处理该类型单据！");
}

// A search through the dialog replaces the condition; the same condition again does not query; a
// statement that fails shows the database's reason and keeps the rows and the caption.
TEST_P(ReportFormTest, SearchThroughTheDialog) {
    auto form = open("TfrmRptGoodsSale_D");
    ASSERT_EQ(form->dtsResult().RecordCount(), 2); // the last ten days: XT1 and XS2
    auto searchFor = [&](const QString& name) {
        onModal<TfrmCondition>([&](TfrmCondition& dialog) {
            dialog.resetConditions();
            dialog.chooseField(dialog.cmbFieldName()->findText("货品名称"));
            dialog.cmbOperator()->setCurrentText("包含");
            dialog.edtValue()->setText(name);
            ASSERT_TRUE(dialog.addCondition());
            ASSERT_TRUE(dialog.confirm());
            dialog.accept();
        });
        form->acSearchExecute();
    };
    searchFor("螺母");
    EXPECT_EQ(form->lblCondition()->text(), "[ 货品名称 包含 螺母  ]");
    EXPECT_EQ(form->dtsResult().RecordCount(), 1);
    EXPECT_EQ(footer(*form, "Amount_T"), "40.00");
    sale(1, "XS3", "2024-05-27", 2, {{2, 1, 10}});
    searchFor("螺母");
    EXPECT_EQ(form->dtsResult().RecordCount(), 1) << "the same condition does not query again";

    // The dictionary's statement broken after opening: the search fails with the reason.
    run("update S_VTable set VTSql='select * from NoSuchTable where %s' where VTableID='frmRptGoodsSale_D'");
    form->engine()->loadStatement();
    searchFor("螺丝");
    EXPECT_TRUE(m_msgs.lastText().startsWith("查询失败！失败原因：")) << m_msgs.lastText().toStdString();
    EXPECT_EQ(form->lblCondition()->text(), "[ 货品名称 包含 螺母  ]");
    EXPECT_EQ(form->dtsResult().RecordCount(), 1);
}

// The receivable ledger: opened from its summary's row with the summary's days it queries at once; the
// printed rows leave the blank line out; export writes a workbook.
TEST_P(ReportFormTest, LedgerDetailFromItsSummary) {
    auto summary = open("TfrmRptCharge_T");
    ASSERT_EQ(summary->dtsResult().RecordCount(), 2);
    EXPECT_EQ(footer(*summary, "Amount_End"), "270.40"); // 100 + 113 - 22.6 and 40 + 40
    ASSERT_TRUE(summary->dtsResult().Locate("ClientCode", "C01"));
    const int row = summary->dtsResult().currentRow();
    onModal<TfrmReportBase>([&](TfrmReportBase& detail) {
        EXPECT_EQ(detail.edtPartner()->text(), "客户甲");
        EXPECT_EQ(detail.dteStartDate()->date(), QDate(2024, 5, 2));
        EXPECT_EQ(rows(detail.dtsResult(), {"BillNo", "GoodsName", "EndAmount"}),
                  (QStringList{"|上期结存|100.00", "XS1|销售开单|213.00", "XT1|销售退货|190.40"}));
        EXPECT_EQ(footer(detail, "SAmount"), "113.00");
        detail.close();
    });
    enter(*summary, row);

    QTemporaryDir dir;
    EXPECT_TRUE(summary->exportTo(dir.filePath("应收")));
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("应收.xlsx")));
}

// The business log opens the row's bill in the form registered for its kind (操作单据, double click and
// Enter alike); a kind whose form this program does not have answers as an unknown kind.
TEST_P(ReportFormTest, BusinessLogOpensEachBillInItsForm) {
    auto form = open("TfrmHistoryBill");
    EXPECT_EQ(form->lblCondition()->text(), "2024-05-02 至 2024-06-01");
    auto* button = form->findChild<QToolButton*>("ToolButton2");
    ASSERT_TRUE(button);
    EXPECT_EQ(button->text(), "操作单据");
    EXPECT_EQ(rows(form->dtsResult(), {"BillType", "BillNo"}),
              (QStringList{"销售单|XS1", "销售退货单|XT1", "销售单|XS2"}));
    for (const char* no : {"XS1", "XT1", "XS2"}) {
        ASSERT_TRUE(form->dtsResult().Locate("BillNo", no));
        EXPECT_EQ(billShownBy([&] { enter(*form, form->dtsResult().currentRow()); }), no);
    }
    run("insert into C_BankInOut(BillNo,BillDate,OutBankId,InBankId,Amount) values('ZZ1','2024-05-20',1,1,1)");
    ASSERT_TRUE(form->engine()->run(form->dtsResult()));
    ASSERT_TRUE(form->dtsResult().Locate("BillNo", "ZZ1"));
    form->gdResult()->setCurrentIndex(form->gdResult()->model()->index(form->dtsResult().currentRow(), 0));
    button->click(); // TfrmBankInOut is not registered here
    EXPECT_EQ(m_msgs.lastText(), "不能处理该单据类型！");
}

// The cash and bank detail opened from its summary's row: that account, the summary's days, the opening
// and closing rows; the balance rows open nothing.
TEST_P(ReportFormTest, BankDetailFromItsSummary) {
    run("insert into B_Bank(BankID,Code,Name,FirstAmount) values(2,'02','工商银行',500)");
    auto summary = open("TfrmRptBank_T");
    ASSERT_TRUE(summary->dtsResult().Locate("BankCode", "02"));
    bool opened = false;
    onModal<TfrmReportBase>([&](TfrmReportBase& detail) {
        opened = true;
        EXPECT_EQ(detail.cmbBankName()->currentText(), "工商银行");
        EXPECT_EQ(detail.dteStartDate()->date(), QDate(2024, 5, 2));
        EXPECT_EQ(rows(detail.dtsResult(), {"RecNo", "BillType", "EndAmount"}),
                  (QStringList{"1.00|期初结存|500.00", "2.00|期未结存|500.00"}));
        detail.gdResultDblClick();
        EXPECT_EQ(m_msgs.lastText(), "不能处理该类型的单据！");
        detail.close();
    });
    summary->gdResultDblClick();
    EXPECT_TRUE(opened);
    // From the menu it shows the first account at once.
    auto detail = open("TfrmRptBank_D");
    EXPECT_EQ(detail->cmbBankName()->currentText(), "现金");
    EXPECT_EQ(detail->dtsResult().RecordCount(), 2);
}

// The stock quantity summary's search: the dialog's end-quantity row filters the rows and the footer
// follows; a later search without it shows every row again.
TEST_P(ReportFormTest, StockQuantitySearchWithTheEndFilter) {
    run("insert into D_Stock(GoodsId,StoreId,Quantity) values(1,1,20),(2,1,3)");
    auto form = open("TfrmRptGoodsInOut_T");
    // Sold in the window: G01 8 (10 less a return of 2), G02 4.
    EXPECT_EQ(rows(form->dtsResult(), {"GoodsCode", "StockQty_S", "InQty", "OutQty", "StockQty_E"}),
              (QStringList{"G01|28.00|2.00|10.00|20.00", "G02|7.00|0.00|4.00|3.00"}));
    EXPECT_EQ(footer(*form, "StockQty_E"), "23");
    auto searchWith = [&](bool filter) {
        onModal<TfrmCondition>([&](TfrmCondition& dialog) {
            dialog.resetConditions();
            dialog.chooseField(dialog.cmbFieldName()->findText("货品名称"));
            dialog.cmbOperator()->setCurrentText("包含");
            dialog.edtValue()->setText("螺");
            ASSERT_TRUE(dialog.addCondition());
            if (filter) {
                dialog.chooseField(dialog.cmbFieldName()->findText("期末数量"));
                dialog.cmbOperator()->setCurrentText("大于");
                dialog.edtValue()->setText("5");
                ASSERT_TRUE(dialog.addCondition());
            }
            ASSERT_TRUE(dialog.confirm());
            dialog.accept();
        });
        form->acSearchExecute();
    };
    searchWith(true);
    EXPECT_EQ(rows(form->dtsResult(), {"GoodsCode"}), QStringList{"G01"});
    EXPECT_EQ(footer(*form, "StockQty_E"), "20");
    searchWith(false);
    EXPECT_EQ(form->dtsResult().RecordCount(), 2);
    EXPECT_EQ(footer(*form, "StockQty_E"), "23");
}

// A window ending before it starts is refused with a message wherever days are typed: the condition
// dialog stays open with the dates as typed, the ledger panel keeps its dates; the rows stay.
TEST_P(ReportFormTest, AWindowEndingBeforeItStartsIsRefused) {
    run("insert into D_Stock(GoodsId,StoreId,Quantity) values(1,1,20),(2,1,3)");
    const QStringList qty = {"GoodsCode", "StockQty_S", "InQty", "OutQty", "StockQty_E"};
    for (const char* className : {"TfrmRptGoodsInOut_T", "TfrmRptCharge_T", "TfrmRptGoodsSale_D"}) {
        SCOPED_TRACE(className);
        auto form = open(className);
        const QStringList before = rows(form->dtsResult(), qty);
        const QString caption = form->lblCondition()->text();
        bool refused = false;
        bool stayedOpen = false;
        QPair<QDate, QDate> typed;
        onModal<TfrmCondition>([&](TfrmCondition& dialog) {
            dialog.resetConditions();
            dialog.chooseField(dialog.cmbFieldName()->findText("开单日期"));
            dialog.dteStart()->setDate(QDate(2024, 5, 31));
            dialog.dteEnd()->setDate(QDate(2024, 5, 1));
            refused = !dialog.addCondition();
            QApplication::processEvents();
            stayedOpen = dialog.isVisible() && dialog.grdCondition()->model()->rowCount() == 0;
            typed = {dialog.dteStart()->date(), dialog.dteEnd()->date()};
            dialog.reject();
        });
        m_msgs.shown.clear();
        form->acSearchExecute();
        EXPECT_TRUE(refused);
        EXPECT_EQ(m_msgs.lastText(), "开始日期不能大于结束日期！ ");
        EXPECT_TRUE(stayedOpen) << "the dialog stays open and adds nothing";
        EXPECT_EQ(typed, qMakePair(QDate(2024, 5, 31), QDate(2024, 5, 1)));
        EXPECT_EQ(rows(form->dtsResult(), qty), before);
        EXPECT_EQ(form->lblCondition()->text(), caption);
    }

    auto ledger = open("TfrmRptBank_D");
    const QStringList before = rows(ledger->dtsResult(), {"RecNo", "BillType", "EndAmount"});
    ASSERT_EQ(before.size(), 2);
    const QString caption = ledger->lblCondition()->text();
    ledger->dteStartDate()->setDate(QDate(2024, 5, 31));
    ledger->dteEndDate()->setDate(QDate(2024, 5, 1));
    m_msgs.shown.clear();
    ledger->btnSearchClick();
    EXPECT_EQ(m_msgs.lastText(), "开始日期不能大于结束日期！ ");
    EXPECT_EQ(ledger->dteStartDate()->date(), QDate(2024, 5, 31));
    EXPECT_EQ(ledger->dteEndDate()->date(), QDate(2024, 5, 1));
    EXPECT_EQ(rows(ledger->dtsResult(), {"RecNo", "BillType", "EndAmount"}), before);
    EXPECT_EQ(ledger->lblCondition()->text(), caption);
}

// Goods by store: the grid's titles are the statement's, one per store.
TEST_P(ReportFormTest, GoodsByStoreShowsAColumnPerStore) {
    run("insert into B_Store(StoreId,Code,Name) values(3,'03',:n)", {{"n", "仓]库'三"}});
    auto form = open("TfrmRptGoodsStock");
    QStringList titles;
    for (int c = 0; c < form->gdResult()->model()->columnCount(); ++c)
        titles << form->gdResult()->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(titles, (QStringList{"货品代码", "货品名称", "单位", "主仓库", "分仓库", "仓]库'三", "合计"}));
}

// Printing a detail sorts it by its code column first and hands the template the condition.
TEST_P(ReportFormTest, PrintingSortsByTheCodeColumn) {
    QStringList printed;
    PrintMenu::setReportPrinter([&](const printing::ReportTemplate& tpl, const printing::ReportInput& input, bool,
                                    QWidget*) {
        printed << input.variable(printing::DefaultTemplates::kConditionVariable).toString();
        const QString dir = qEnvironmentVariable("JXC_REPORT_SCREENS");
        if (!dir.isEmpty())
            printing::PdfExporter::write(printing::ReportLayout::run(tpl, input), dir + "/printed.pdf");
        return true;
    });
    auto form = open("TfrmRptClientSale_D");
    form->PrintMenuClick(form->printMenu().defaultItem());
    PrintMenu::setReportPrinter({});
    ASSERT_EQ(printed.size(), 1);
    EXPECT_EQ(printed.first(), "[ 时间段: 2024-05-22至2024-06-01 ]");
    EXPECT_EQ(form->dtsResult().Sort(), "ClientCode");
}

} // namespace
