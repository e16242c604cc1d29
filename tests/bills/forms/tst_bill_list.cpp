// The bill lists: default date range by right, kept condition, filter, sort, export.
#include "../../masterdata/MasterDataTest.h"
#include "../../masterdata/forms/ModalDriver.h"

#include "bills/lists/BillListForms.h"
#include "bills/lists/BillListSearch.h"
#include "framework/QueryConditions.h"
#include "framework/Rights.h"
#include "framework/forms/DBGrid.h"
#include "framework/forms/FormRegistry.h"
#include "framework/forms/frmCondition.h"
#include "printing/DefaultTemplates.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <memory>

using namespace jxc;
using jxc::test::MasterDataTest;
using jxc::test::onModal;

namespace {

const QString kToday = QDate::currentDate().toString("yyyy-MM-dd");

class BillListTest : public MasterDataTest {
protected:
    void SetUp() override {
        MasterDataTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        addStore(1, "01");
        run("insert into B_Supplier(SupplierId,Code,Name) values(1,'S01','供应商甲')");
        struct Bill {
            const char* no;
            int daysAgo;
            const char* op;
            double amount;
        };
        // B1 today, B2 three days ago, B3 twenty days ago.
        for (const Bill& b : {Bill{"B1", 0, "op1", 10}, Bill{"B2", 3, "op2", 30}, Bill{"B3", 20, "op1", 20}})
            run("insert into I_Buy(BillNo,BillDate,SupplierId,StoreId,Amount,Operator) "
                "values(:n,:d,1,1,:a,:o)",
                {{"n", QString(b.no)},
                 {"d", QDate::currentDate().addDays(-b.daysAgo)},
                 {"a", b.amount},
                 {"o", QString(b.op)}});
    }
    std::unique_ptr<TfrmBillList> openList(const QString& condition) {
        std::unique_ptr<TfrmBillList> list(createBillList("TfrmBuyBillList"));
        list->AssignConnection(m_conn.get());
        list->setCondition(condition, {});
        list->InitForm();
        return list;
    }
    static QStringList billNos(TfrmBillList& list) {
        QStringList numbers;
        DataSet& ds = list.dtsResult();
        for (int r = 0; r < ds.RecordCount(); ++r)
            numbers << ds.valueAt(r, ds.fieldIndex("BillNo")).toString();
        return numbers;
    }
};
JXC_INSTANTIATE_BACKENDS(BillListTest);

// Every list is registered under its class name with its view and module; the module is known by the
// list's caption.
TEST_P(BillListTest, EveryListIsRegisteredWithItsModule) {
    registerBillLists();
    ASSERT_EQ(billListEntries().size(), 20);
    for (const BillListEntry& e : billListEntries()) {
        SCOPED_TRACE(e.className.toStdString());
        std::unique_ptr<TfrmCommonBase> form(FormRegistry::instance().create(e.className, nullptr));
        auto* list = qobject_cast<TfrmBillList*>(form.get());
        ASSERT_TRUE(list);
        EXPECT_EQ(list->viewId(), e.viewId);
        EXPECT_EQ(list->moduleCode(), e.moduleCode);
        EXPECT_EQ(list->windowTitle(), e.caption);
        EXPECT_EQ(GetModuleName(*m_conn, e.moduleCode), e.caption);
    }
    EXPECT_EQ(TfrmBuyBillList().moduleCode(), QString("frmBuyBillList"));
}

// The first search lists today's bills only, or the last 15 days with "QueryHisBill" (which also
// offers 过滤); the chosen number comes back and the condition is kept.
TEST_P(BillListTest, FirstSearchTakesTheDateRangeOfTheRight) {
    loginAsClerk();
    struct Case {
        bool history;
        QStringList bills;
        int fromDaysAgo;
    };
    for (const Case& c : {Case{false, {"B1"}, 0}, Case{true, {"B1", "B2"}, 15}}) {
        SCOPED_TRACE(c.history);
        if (c.history)
            run("insert into S_UserRight(UserCode,ModuleCode,RightCode) values('02','QueryHisBill','008')");
        const QString caption =
            QString("[ 时间段: %1至%2 ]")
                .arg(QDate::currentDate().addDays(-c.fromDaysAgo).toString("yyyy-MM-dd"), kToday);
        BillListCondition kept;
        onModal<TfrmBillList>([&](TfrmBillList& list) {
            EXPECT_EQ(list.btnSearch()->isVisibleTo(&list), c.history);
            EXPECT_EQ(list.lblCondition()->text(), caption);
            QStringList shown = billNos(list);
            shown.sort();
            EXPECT_EQ(shown, c.bills);
            ASSERT_TRUE(list.dtsResult().Locate("BillNo", "B1"));
            DBGrid* grid = list.gdResult();
            grid->setCurrentIndex(grid->model()->index(list.dtsResult().currentRow(), 0));
            list.btnOKClick();
        });
        EXPECT_EQ(SearchBills(nullptr, *m_conn, "TfrmBuyBillList", kept), QString("B1"));
        EXPECT_EQ(kept.caption, caption);
        EXPECT_TRUE(kept.sql.contains("DayDiff(BillDate,")) << kept.sql.toStdString();
    }
    EXPECT_TRUE(m_msgs.shown.isEmpty()) << m_msgs.lastText().toStdString();
}

// 过滤 through the condition dialog narrows the list; cancelling returns no number but keeps the
// condition, and the next search starts with it.
TEST_P(BillListTest, FilteredConditionIsKeptForTheNextSearch) {
    BillListCondition kept;
    onModal<TfrmBillList>([&](TfrmBillList& list) {
        ASSERT_TRUE(list.btnSearch()->isVisibleTo(&list)); // the system manager holds every right
        onModal<TfrmCondition>([](TfrmCondition& dlg) {
            dlg.chooseField(0); // 单据编号, 包含
            dlg.edtValue()->setText("B3");
            ASSERT_TRUE(dlg.addCondition());
            dlg.spbOK()->click();
        });
        list.btnSearchClick();
        EXPECT_EQ(billNos(list), QStringList{"B3"});
        list.btnCancelClick();
    });
    EXPECT_TRUE(SearchBills(nullptr, *m_conn, "TfrmBuyBillList", kept).isEmpty());
    EXPECT_EQ(kept.caption, QString("[ 单据编号 包含 B3  ]"));

    onModal<TfrmBillList>([&](TfrmBillList& list) {
        EXPECT_EQ(list.lblCondition()->text(), kept.caption);
        EXPECT_EQ(billNos(list), QStringList{"B3"});
        // A confirmed empty condition is every bill.
        EXPECT_TRUE(list.applyCondition("", "[ ]"));
        EXPECT_EQ(list.conditionSql(), QString("1=1"));
        EXPECT_EQ(list.dtsResult().RecordCount(), 3);
        list.btnOKClick();
    });
    EXPECT_FALSE(SearchBills(nullptr, *m_conn, "TfrmBuyBillList", kept).isEmpty());
    EXPECT_EQ(kept.sql, QString("1=1"));
    EXPECT_TRUE(kept.caption.isEmpty());
}

// Every query field of the purchase lists' catalogues makes a condition their statements accept.
TEST_P(BillListTest, EveryQueryFieldOfThePurchaseListsFitsItsStatement) {
    for (const QString& className : {"TfrmBOrderBillList", "TfrmBuyBillList", "TfrmBReturnBillList"}) {
        std::unique_ptr<TfrmBillList> list(createBillList(className));
        list->AssignConnection(m_conn.get());
        list->InitForm();
        QList<QueryField> fields;
        ASSERT_TRUE(LoadQueryFields(*m_conn, list->moduleCode(), fields)) << error();
        EXPECT_GE(fields.size(), 8) << className.toStdString();
        for (const QueryField& f : fields) {
            SCOPED_TRACE(QString(className + " " + f.cName).toStdString());
            const QString value = f.dType == 1 ? "B" : "1";
            const QueryCondition c{f.eName,
                                   f.cName,
                                   f.tableName,
                                   f.dType,
                                   f.rType,
                                   conditionOperators(f.dType).first(),
                                   f.dType == 3 ? kToday : value,
                                   kToday,
                                   value};
            ConditionText text;
            ASSERT_TRUE(BuildConditionSql(*m_conn, {c}, text));
            EXPECT_TRUE(list->applyCondition(text.condition(), text.summary));
            EXPECT_TRUE(list->dtsResult().Active());
        }
    }
    EXPECT_TRUE(m_msgs.shown.isEmpty()) << m_msgs.lastText().toStdString();
}

TEST_P(BillListTest, TitleClicksSortByEveryMarkedColumnInOrder) {
    auto list = openList("1=1");
    DBGrid* grid = list->gdResult();
    grid->titleClick(grid->columnOfField("Operator"), false); // op1 before op2
    const int amount = grid->columnOfField("Amount");
    grid->titleClick(amount, true);
    grid->titleClick(amount, true); // then the amount, descending
    EXPECT_EQ(billNos(*list), (QStringList{"B3", "B1", "B2"}));
}

// A bill list's workbook is named after its real format, as the reports' are.
TEST_P(BillListTest, ExportWritesAnXlsxNamedWorkbook) {
    auto list = openList("1=1");
    const QString chosen = m_dir.filePath("bills.xls");
    onModal<QFileDialog>([&](QFileDialog& dlg) {
        EXPECT_EQ(dlg.windowTitle(), QString("导出文件"));
        dlg.selectFile(chosen);
        // Closed as accepted directly: accept() checks the name against the file-system model, which a
        // busy machine may not have filled yet, and then leaves the dialog open.
        static_cast<QDialog&>(dlg).done(QDialog::Accepted);
    });
    list->btnExportClick();
    QFile written(chosen + ".xlsx");
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.read(4), QByteArray("PK\x03\x04", 4)); // a zip container: the xlsx format
    EXPECT_FALSE(QFileInfo::exists(chosen));
    EXPECT_FALSE(QFileInfo::exists(chosen + ".xls"));
    // Printing carries the condition's caption and fills the sheet's width within 2 mm margins.
    list->applyCondition("a.BillNo='B1'", "[ 单据编号：B1  ]");
    EXPECT_EQ(list->printInput().variable(printing::DefaultTemplates::kConditionVariable).toString(),
              QString("[ 单据编号：B1  ]"));
    const printing::ReportTemplate tpl = list->printTemplate();
    EXPECT_EQ(tpl.page.margins, (printing::Margins{2, 2, 2, 2}));
    double right = 0;
    for (const printing::Band& band : tpl.bands)
        for (const printing::ReportObject& o : band.objects)
            right = std::max(right, o.x + o.width);
    EXPECT_NEAR(right, tpl.page.sizeMm().width() - 4, 0.01);

    list->applyCondition("a.BillNo='none'", "[ ]");
    list->btnExportClick();
    EXPECT_EQ(m_msgs.lastText(), QString("没有可以导出的数据！"));
}

} // namespace
