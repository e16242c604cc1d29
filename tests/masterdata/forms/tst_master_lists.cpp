// The master-data lists and their detail dialogs, driven directly (no modal loop).
#include "MasterListDriver.h"

#include "framework/forms/DBGrid.h"
#include "framework/forms/FormRegistry.h"
#include "masterdata/forms/MasterDataForms.h"
#include "masterdata/forms/frmAddEditBase.h"
#include "masterdata/forms/frmBaseDataBase.h"
#include "masterdata/forms/frmGoodsDetail.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <memory>

using namespace jxc;
using jxc::test::MasterListDriver;

// Fixture for the master-data list forms, adding three helpers on top of MasterListDriver; it is a
// parameterised fixture (TEST_P), so every test below runs once per instantiation made by the
// macro after the class.
class MasterListTest : public MasterListDriver {
protected:
    // Builds the list form by class name through createMasterList and hands it to opened together
    // with the name; the returned unique_ptr owns the form, so the form and its data sets are
    // released when the test body ends, and tests assert the pointer before using it.
    std::unique_ptr<TfrmBaseDataBase> list(const QString& className) {
        return opened(createMasterList(className), className);
    }
    // Counts system-log rows whose ExPlain equals the text exactly; the tests compare the result
    // with 1, so one logged action per operation is expected and the database must hold no such
    // row beforehand.
    int logged(const QString& text) {
        return count("SELECT COUNT(*) FROM M_SystemLog WHERE ExPlain = :t", {{"t", text}});
    }
    // Walks the model's columns in model order and keeps the header caption of each column the
    // grid does not hide, so the key field and other hidden fields drop out while the visible
    // order is preserved.
    QStringList visibleTitles(DBGrid* grid) {
        QStringList titles;
        for (int c = 0; c < grid->model()->columnCount(); ++c)
            if (!grid->isColumnHidden(c)) titles << grid->model()->headerData(c, Qt::Horizontal).toString();
        return titles;
    }
};
JXC_INSTANTIATE_BACKENDS(MasterListTest);

// Every list of the family is registered and opens from its dictionary row without a message.
TEST_P(MasterListTest, EveryListOpensFromTheDictionary) {
    // Registration must come first: the loop checks FormRegistry::contains for each entry before
    // opening it.
    registerMasterDataListForms();
    for (const MasterListEntry& e : masterListEntries()) {
        SCOPED_TRACE(e.className.toStdString());
        EXPECT_TRUE(FormRegistry::instance().contains(e.className));
        auto form = list(e.className);
        ASSERT_TRUE(form);
        EXPECT_TRUE(form->qryBaseData().Active());
        // The list's key field and its detail dialog's member key must name the same column,
        // compared without case, or edit and delete would address different rows.
        EXPECT_EQ(form->KeyField.toLower(), form->DetailDialog()->member().keyField.toLower());
        // Each list's SQL carries exactly one %s placeholder.
        EXPECT_EQ(form->ListSql.count("%s"), 1);
    }
    // Opening every list must not have raised any message box; on failure the last text is
    // streamed to show which one appeared.
    EXPECT_TRUE(m_msgs.shown.isEmpty()) << m_msgs.lastText().toStdString();
    // Each list made its standard print template when its print menu was first built.
    EXPECT_EQ(count("SELECT COUNT(*) FROM M_Report WHERE RptName = '标准样式' AND ModuleId IN ('frmGoods', "
                    "'frmClient', 'frmSupplier', 'frmStore', 'frmEmploy', 'frmDepartment', 'frmPayType', "
                    "'frmBank', 'frmSIOType')"),
              masterListEntries().size());

    // This test inserts no departments, so the department list opens empty; exporting then only
    // reports that there is nothing to export.
    auto empty = list("TfrmDepartment");
    ASSERT_TRUE(empty->qryBaseData().IsEmpty());
    empty->acExportExecute();
    EXPECT_EQ(m_msgs.lastText(), QString("没有可以导出的数据！"));
}

// Client 1 has a type and an area, client 2 has neither; a record count of 2 shows the list keeps
// clients without a matching type or area, while client 1 gets both names filled in.
TEST_P(MasterListTest, ClientListShowsRowsWithTypeAndAreaNamesAndSorts) {
    run("INSERT INTO B_ClientType (Code, Name) VALUES ('001', '批发')");
    run("INSERT INTO B_Area (Code, Name) VALUES ('01', '华东')");
    run("INSERT INTO B_Client (ClientId, Code, Name, TypeCode, AreaCode) VALUES (1, '00001', '乙', '001', "
        "'01')");
    run("INSERT INTO B_Client (ClientId, Code, Name) VALUES (2, '00002', '甲')");
    auto form = list("TfrmClient");
    DataSet& q = form->qryBaseData();
    ASSERT_EQ(q.RecordCount(), 2);
    ASSERT_TRUE(q.Locate("ClientId", 1));
    EXPECT_EQ(q.FieldByName("TypeName").AsString(), QString("批发"));
    EXPECT_EQ(q.FieldByName("AreaName").AsString(), QString("华东"));
    const QStringList titles = visibleTitles(form->gdBaseData());
    ASSERT_GE(titles.size(), 3);
    EXPECT_EQ(titles.mid(0, 3), (QStringList{"客户编码", "客户简称", "客户全称"}));
    EXPECT_FALSE(titles.contains("ClientId")); // the key is hidden

    // Title clicks sort on the client side: code descending puts 00002 first.
    DBGrid* grid = form->gdBaseData();
    // Two clicks on the same title: the expectation below relies on the second click leaving the
    // code column in descending order, so 00002 comes before 00001.
    const int codeColumn = grid->columnOfField("Code");
    grid->titleClick(codeColumn, false);
    grid->titleClick(codeColumn, false);
    // First moves the data set to the first row of the sorted order, which shows the sort is
    // applied to the data set's rows and not only to the grid.
    q.First();
    EXPECT_EQ(q.FieldByName("Code").AsString(), QString("00002"));

    // A condition re-runs the list; the same condition again does not.
    EXPECT_TRUE(form->applyCondition("a.Name like '%乙%'"));
    EXPECT_EQ(q.RecordCount(), 1);
    EXPECT_FALSE(form->applyCondition("a.Name like '%乙%'"));
    EXPECT_TRUE(form->applyCondition(""));
    EXPECT_EQ(form->Condition, QString("1=1"));
    EXPECT_EQ(q.RecordCount(), 2);
}

// The existing client has ClientId 4 and code 00004, so the dialog's save is expected to give the
// new client code 00005 and ClientId 5.
TEST_P(MasterListTest, NewClientThroughTheDialogTakesTheNextCodeAndIsLogged) {
    run("INSERT INTO B_Client (ClientId, Code, Name) VALUES (4, '00004', '甲')");
    auto form = list("TfrmClient");
    // The second lambda triggers the dialog from the list, the first lambda inspects and drives
    // that dialog.
    withDialog(
        [&](TfrmAddEditBase& dlg) {
            EXPECT_EQ(dlg.mode, EditMode::emNew);
            EXPECT_FALSE(dlg.spAddNew()->isEnabled());
            EXPECT_TRUE(dlg.spSave()->isEnabled());
            type(dlg.editor("dbeClientShortName"), "乙");
            type(dlg.editor("dbeCharge"), "1000");
            // Index 1 is the second price level; the check after the dialog compares the stored
            // PriceLevel with the second LID in ascending LID order, so the combo's entries follow
            // that order.
            auto* level = qobject_cast<QComboBox*>(dlg.editor("dbePriceLevel"));
            ASSERT_TRUE(level);
            ASSERT_GE(level->count(), 2);
            level->setCurrentIndex(1);
            const SaveResult r = dlg.acSaveExecute();
            ASSERT_TRUE(r.ok()) << m_msgs.lastText().toStdString();
            // The success text is compared exactly, including its trailing space.
            EXPECT_EQ(m_msgs.lastText(), QString("保存数据成功！ "));
            // Continued entry: the next new row is open and its editors are blank.
            EXPECT_EQ(dlg.dtsBaseData().State(), DataSetState::Insert);
            EXPECT_TRUE(qobject_cast<QLineEdit*>(dlg.editor("dbeClientCode"))->text().isEmpty());
        },
        [&] { form->acNewExecute(); });
    // count returns the first column of the query's first row, so here it yields the new ClientId
    // (expected 5) rather than a row count.
    EXPECT_EQ(count("SELECT ClientId FROM B_Client WHERE Code = '00005' AND Name = '乙'"), 5);
    // The amount typed into dbeCharge lands in the Receive column.
    EXPECT_DOUBLE_EQ(real("SELECT Receive FROM B_Client WHERE ClientId = 5"), 1000.0);
    EXPECT_EQ(count("SELECT PriceLevel FROM B_Client WHERE ClientId = 5"),
              count("SELECT LID FROM B_PriceLevel ORDER BY LID LIMIT 1 OFFSET 1"));
    EXPECT_EQ(logged("新增客户资料"), 1);
    // The list was re-run by the dialog's save.
    EXPECT_EQ(form->qryBaseData().RecordCount(), 2);
}

TEST_P(MasterListTest, EditAndViewOpenTheCurrentRow) {
    run("INSERT INTO B_Store (StoreId, Code, Name, IsUsed) VALUES (1, '01', '总仓', 1)");
    run("INSERT INTO B_Store (StoreId, Code, Name, IsUsed) VALUES (2, '02', '分仓', 1)");
    auto form = list("TfrmStore");
    ASSERT_TRUE(form->qryBaseData().Locate("StoreId", 2));
    // The grid's current index is moved to the located row (StoreId 2) so the edit action opens
    // that row, and the dialog shows its name.
    form->gdBaseData()->setCurrentIndex(
        form->gdBaseData()->model()->index(form->qryBaseData().currentRow(), 1));
    withDialog(
        [&](TfrmAddEditBase& dlg) {
            EXPECT_EQ(dlg.mode, EditMode::emEdit);
            EXPECT_EQ(qobject_cast<QLineEdit*>(dlg.editor("dbeStoreName"))->text(), QString("分仓"));
            auto* suspended = qobject_cast<QCheckBox*>(dlg.editor("dbchIsUsed"));
            // The box reads as unchecked while IsUsed is 1; the mapping is inverted, so clicking
            // it stores IsUsed 0.
            EXPECT_FALSE(suspended->isChecked());
            suspended->click(); // "暂停使用" ticked: IsUsed 0
            type(dlg.editor("dbeLocation"), "北区");
            ASSERT_TRUE(dlg.acSaveExecute().ok()) << m_msgs.lastText().toStdString();
        },
        [&] { form->acEditExecute(); });
    EXPECT_EQ(count("SELECT COUNT(*) FROM B_Store WHERE StoreId = 2 AND IsUsed = 0 AND Location = '北区'"),
              1);
    EXPECT_EQ(logged("修改仓库资料"), 1);

    // The save re-ran the list, as the client test shows, so the row is located again before the
    // double-click.
    ASSERT_TRUE(form->qryBaseData().Locate("StoreId", 2));
    withDialog(
        [&](TfrmAddEditBase& dlg) {
            // A double-click opens the row in view mode: both buttons are off, save refuses, and
            // the box now shows the IsUsed 0 written above as ticked.
            EXPECT_EQ(dlg.mode, EditMode::emView);
            EXPECT_FALSE(dlg.spAddNew()->isEnabled());
            EXPECT_FALSE(dlg.spSave()->isEnabled());
            EXPECT_TRUE(qobject_cast<QCheckBox*>(dlg.editor("dbchIsUsed"))->isChecked());
            EXPECT_FALSE(dlg.acSaveExecute().ok());
        },
        [&] { form->gdBaseDataDblClick(); });
}

// Department 1 is referenced by employee 1, department 2 by nothing, so only department 2 may be
// deleted.
TEST_P(MasterListTest, DeleteAsksAndIsRefusedForARowInUse) {
    run("INSERT INTO B_Department (DptId, Code, Name) VALUES (1, '01', '销售部')");
    run("INSERT INTO B_Department (DptId, Code, Name) VALUES (2, '02', '仓管部')");
    run("INSERT INTO B_Employ (EmployID, Code, Name, DptId) VALUES (1, '00001', '张三', 1)");
    auto form = list("TfrmDepartment");
    DataSet& q = form->qryBaseData();
    // Keeps the data set and the grid's current index on the same row before each delete.
    auto select = [&](int key) {
        ASSERT_TRUE(q.Locate("DptId", key));
        form->gdBaseData()->setCurrentIndex(form->gdBaseData()->model()->index(q.currentRow(), 1));
    };

    select(1);
    // The next confirmation is answered no: the question is asked, nothing is deleted and nothing
    // is logged.
    m_msgs.answer(false);
    form->acDelExecute();
    EXPECT_EQ(m_msgs.asked.last(), QString("你真的要删除该资料吗？"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM B_Department"), 2);

    select(1);
    // Confirmed this time, but department 1 is in use: the refusal message appears and both rows
    // remain. The single log row comes from this attempt, since the declined one wrote none.
    m_msgs.answer(true);
    form->acDelExecute();
    EXPECT_EQ(m_msgs.lastText(), QString("该资料已发生了业务关系,不能删除。"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM B_Department"), 2);
    EXPECT_EQ(logged("删除部门资料"), 1); // written before the attempt

    // Department 2 is unused, so the confirmed delete removes it and the list drops to one row.
    select(2);
    m_msgs.answer(true);
    form->acDelExecute();
    EXPECT_EQ(count("SELECT COUNT(*) FROM B_Department WHERE DptId = 2"), 0);
    EXPECT_EQ(q.RecordCount(), 1);
}

TEST_P(MasterListTest, ClosingAsksOnlyWhenTypedDataWouldBeLost) {
    auto form = list("TfrmPayType");
    // The dialog is driven without withDialog: prepareDetail sets the mode, InitForm loads it, and
    // FormCloseQuery is called directly as the close check.
    TfrmAddEditBase* dlg = form->DetailDialog();
    form->prepareDetail(EditMode::emNew);
    dlg->InitForm();
    // With nothing typed the close is allowed without any question.
    EXPECT_TRUE(dlg->FormCloseQuery()); // nothing typed
    EXPECT_TRUE(m_msgs.asked.isEmpty());

    form->prepareDetail(EditMode::emNew);
    dlg->InitForm();
    type(dlg->editor("dbeName"), "内部转账甲");
    m_msgs.answer(false);
    // After typing, closing asks first; the answer no keeps the dialog open, yes lets it close,
    // and neither writes the row.
    EXPECT_FALSE(dlg->FormCloseQuery());
    EXPECT_EQ(m_msgs.asked.last(), QString("资料未保存,确定要退出吗？"));
    m_msgs.answer(true);
    EXPECT_TRUE(dlg->FormCloseQuery());
    EXPECT_EQ(count("SELECT COUNT(*) FROM B_PayType WHERE Name = '内部转账甲'"), 0);
}

// An account's opening balance moves its running balance by the difference, whatever bills did since.
TEST_P(MasterListTest, AccountOpeningBalanceFeedsTheBalanceThroughTheDialog) {
    auto form = list("TfrmBank");
    withDialog(
        [&](TfrmAddEditBase& dlg) {
            type(dlg.editor("dbeName"), "工行");
            // On a new account the opening balance also becomes the running balance: 5000 in
            // dbeFristAmount gives Amount 5000.
            type(dlg.editor("dbeFristAmount"), "5000");
            ASSERT_TRUE(dlg.acSaveExecute().ok()) << m_msgs.lastText().toStdString();
        },
        [&] { form->acNewExecute(); });
    const int key = count("SELECT BankID FROM B_Bank WHERE Name = '工行'");
    EXPECT_DOUBLE_EQ(real("SELECT Amount FROM B_Bank WHERE BankID = :k", {{"k", key}}), 5000.0);
    // Simulates bills moving the running balance by +700, to 5700, behind the dialog's back.
    run("UPDATE B_Bank SET Amount = Amount + 700 WHERE BankID = :k", {{"k", key}});

    ASSERT_TRUE(form->qryBaseData().Locate("BankID", key));
    withDialog(
        [&](TfrmAddEditBase& dlg) {
            // The opening balance stays editable on an existing account. Lowering it from 5000 to
            // 4000 moves Amount by the difference: 5700 - 1000 = 4700.
            EXPECT_TRUE(dlg.editor("dbeFristAmount")->isEnabled());
            type(dlg.editor("dbeFristAmount"), "4000");
            ASSERT_TRUE(dlg.acSaveExecute().ok()) << m_msgs.lastText().toStdString();
        },
        [&] { form->acEditExecute(); });
    EXPECT_DOUBLE_EQ(real("SELECT Amount FROM B_Bank WHERE BankID = :k", {{"k", key}}), 4700.0);
}

// A clerk sees the client's opening receivable read-only; the store dialog refuses a second POS store.
TEST_P(MasterListTest, MemberRulesReachTheDialogs) {
    addStore(1, "01", 1);
    // After logging in as the clerk, user code 02 is granted every right of the module groups of
    // frmClient and frmStore, so the lists open while the member rules still apply.
    loginAsClerk();
    run("INSERT INTO S_UserRight (UserCode, ModuleCode, RightCode) SELECT '02', m.ModuleCode, g.RightCode "
        "FROM S_Module m JOIN S_ModuleGroupRight g ON g.MGroupCode = m.MGroupCode "
        "WHERE m.ModuleCode IN ('frmClient', 'frmStore')");
    auto clients = list("TfrmClient");
    clients->prepareDetail(EditMode::emNew);
    clients->DetailDialog()->InitForm();
    // Even with the module rights, the opening receivable is disabled for the clerk in a new
    // client.
    EXPECT_FALSE(clients->DetailDialog()->editor("dbeCharge")->isEnabled());

    auto stores = list("TfrmStore");
    withDialog(
        [&](TfrmAddEditBase& dlg) {
            type(dlg.editor("dbeStoreName"), "二号仓");
            auto* pos = qobject_cast<QCheckBox*>(dlg.editor("dbchkIsPos"));
            // Ticking the POS box while another store already holds it makes the save fail with
            // the message below and unticks the box again, so no second store is written.
            pos->click();
            EXPECT_FALSE(dlg.acSaveExecute().ok());
            EXPECT_TRUE(m_msgs.lastText().startsWith("发现已有一个仓库被设置为POS仓库！"));
            EXPECT_FALSE(pos->isChecked());
        },
        [&] { stores->acNewExecute(); });
    EXPECT_EQ(count("SELECT COUNT(*) FROM B_Store"), 1);
}

// The employee dialog: department from its list, no salesman by default, dates left empty stay null.
// The stock in/out type dialog needs its kind, and closes after saving an edit.
TEST_P(MasterListTest, EmployeeAndStockInOutTypeDialogs) {
    // Department 3 is the only department, so the combo finds it by its text and the saved DptId
    // is 3.
    run("INSERT INTO B_Department (DptId, Code, Name) VALUES (3, '03', '采购部')");
    auto employees = list("TfrmEmploy");
    withDialog(
        [&](TfrmAddEditBase& dlg) {
            type(dlg.editor("dbeName"), "王五");
            auto* dept = qobject_cast<QComboBox*>(dlg.editor("dblcDepartment"));
            ASSERT_TRUE(dept);
            dept->setCurrentIndex(dept->findText("采购部"));
            EXPECT_FALSE(qobject_cast<QCheckBox*>(dlg.editor("dbchIsExeMan"))->isChecked());
            ASSERT_TRUE(dlg.acSaveExecute().ok()) << m_msgs.lastText().toStdString();
        },
        [&] { employees->acNewExecute(); });
    // With no employees yet, the first code is 00001; the unticked salesman box stores 0 and the
    // untouched dates stay NULL.
    EXPECT_EQ(count("SELECT COUNT(*) FROM B_Employ WHERE Code = '00001' AND Name = '王五' AND DptId = 3 AND "
                    "IsExeMan = 0 AND Birthday IS NULL AND EnterDate IS NULL"),
              1);

    auto types = list("TfrmSIOType");
    withDialog(
        [&](TfrmAddEditBase& dlg) {
            type(dlg.editor("dbeName"), "样品领用");
            // A save without a stock in/out kind is refused with a prompt to choose one.
            EXPECT_FALSE(dlg.acSaveExecute().ok());
            EXPECT_EQ(m_msgs.lastText(), QString("请选择出入库类型！"));
            auto* kind = qobject_cast<QComboBox*>(dlg.editor("rdgIOType"));
            // Choosing the out kind stores IsIn 0; the first type gets code 01, which the key
            // query below relies on.
            kind->setCurrentIndex(kind->findText("出库类"));
            ASSERT_TRUE(dlg.acSaveExecute().ok()) << m_msgs.lastText().toStdString();
            EXPECT_EQ(dlg.dtsBaseData().State(), DataSetState::Insert); // a new row continues
        },
        [&] { types->acNewExecute(); });
    // count yields the TypeID here, and 0 if no such row exists, hence the check that follows.
    const int key =
        count("SELECT TypeID FROM B_SIOType WHERE Name = '样品领用' AND IsIn = 0 AND Code = '01'");
    ASSERT_GT(key, 0);
    ASSERT_TRUE(types->qryBaseData().Locate("TypeID", key));
    withDialog(
        [&](TfrmAddEditBase& dlg) {
            type(dlg.editor("dbeName"), "样品领出");
            // Unlike a new row, saving an edit asks to close the dialog and leaves it Accepted.
            ASSERT_TRUE(dlg.acSaveExecute().closeDialog);
            EXPECT_EQ(dlg.result(), int(QDialog::Accepted));
        },
        [&] { types->acEditExecute(); });
    EXPECT_EQ(count("SELECT COUNT(*) FROM B_SIOType WHERE TypeID = :k AND Name = '样品领出'", {{"k", key}}),
              1);
}

// The goods dialog saves the row, its extra barcodes and the stock entered per store together; a
// clerk sees neither the cost nor an editable stock page.
TEST_P(MasterListTest, GoodsDialogSavesBarcodesAndStockWithTheRow) {
    // Two stores give the goods dialog's stock page two rows, one per store.
    addStore(1, "01");
    addStore(2, "02");
    auto goods = list("TfrmGoods");
    withDialog(
        [&](TfrmAddEditBase& base) {
            // The goods list's detail dialog is expected to be a TfrmGoodsDetail; the cast is
            // unchecked.
            auto& dlg = static_cast<TfrmGoodsDetail&>(base);
            EXPECT_FALSE(dlg.grdStock()->isReadOnly());
            EXPECT_TRUE(dlg.lblCostMask()->isHidden()); // the manager sees the cost
            type(dlg.editor("dbeGoodsName"), "矿泉水");
            type(dlg.editor("dbeBarCode"), "2400001");
            // A barcode beginning with 24 is refused at save; the next line replaces it with one
            // that passes.
            EXPECT_FALSE(dlg.acSaveExecute().ok());
            EXPECT_TRUE(m_msgs.lastText().startsWith("条形码不能以24打头编码"));
            type(dlg.editor("dbeBarCode"), "6901234");
            DataSet& stock = dlg.dtsStock();
            // Only store 1 gets a quantity (8); the check after the dialog finds one D_Stock row
            // for the goods, so the store left untouched is not written.
            ASSERT_EQ(stock.RecordCount(), 2);
            ASSERT_TRUE(stock.Locate("StoreId", 1));
            ASSERT_TRUE(stock.Edit());
            stock.FieldByName("Quantity").setValue(8);
            ASSERT_TRUE(stock.Post());
            DataSet& codes = dlg.dtsOtherCode();
            // An extra barcode is appended to the other-code set and saved to B_BarCode with the
            // goods row.
            ASSERT_TRUE(codes.Append());
            codes.FieldByName("BarCode").setValue("6909999");
            ASSERT_TRUE(dlg.acSaveExecute().ok()) << m_msgs.lastText().toStdString();
            // This dialog's success text differs from the client dialog's and is compared exactly.
            EXPECT_EQ(m_msgs.lastText(), QString("保存数据成功!"));
        },
        [&] { goods->acNewExecute(); });
    // Goods codes are six digits, so the first goods gets 000001; the unset special-price dates
    // stay NULL.
    const int id = count("SELECT GoodsId FROM B_Goods WHERE Code = '000001' AND Name = '矿泉水' AND BarCode "
                         "= '6901234' AND SPBeginDate IS NULL AND SPEndDate IS NULL");
    ASSERT_GT(id, 0);
    EXPECT_DOUBLE_EQ(real("SELECT Quantity FROM D_Stock WHERE GoodsId = :g AND StoreId = 1", {{"g", id}}),
                     8.0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM D_Stock WHERE GoodsId = :g", {{"g", id}}), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM B_BarCode WHERE GoodsId = :g AND BarCode = '6909999'", {{"g", id}}),
              1);
    EXPECT_EQ(logged("新增货品资料"), 1);

    // The clerk, with frmGoods rights only, gets a read-only stock page, a disabled unit rate
    // because stock exists, and a cost edit that is disabled, echoes nothing and is covered by the
    // mask label.
    loginAsClerk();
    run("INSERT INTO S_UserRight (UserCode, ModuleCode, RightCode) SELECT '02', m.ModuleCode, g.RightCode "
        "FROM S_Module m JOIN S_ModuleGroupRight g ON g.MGroupCode = m.MGroupCode WHERE m.ModuleCode = "
        "'frmGoods'");
    auto clerkList = list("TfrmGoods");
    ASSERT_TRUE(clerkList->qryBaseData().Locate("GoodsId", id));
    withDialog(
        [&](TfrmAddEditBase& base) {
            auto& dlg = static_cast<TfrmGoodsDetail&>(base);
            EXPECT_TRUE(dlg.grdStock()->isReadOnly());
            ASSERT_TRUE(dlg.dtsStock().Locate("StoreId", 1));
            EXPECT_DOUBLE_EQ(dlg.dtsStock().FieldByName("Quantity").AsFloat(), 8.0);
            EXPECT_FALSE(dlg.editor("dbeUnitRate")->isEnabled()); // stock makes the goods used
            auto* cost = qobject_cast<QLineEdit*>(dlg.editor("dbeCPrice"));
            EXPECT_FALSE(cost->isEnabled());
            EXPECT_EQ(cost->echoMode(), QLineEdit::NoEcho);
            EXPECT_FALSE(dlg.lblCostMask()->isHidden());
            EXPECT_EQ(dlg.lblCostMask()->text(), QString("******"));
        },
        [&] { clerkList->acEditExecute(); });
}
