// The goods list: grid entry through the form (rows written as they are left, the next row proposed
// from the previous one, the type picked from the tree), the masked cost, the refused layout save.
#include "../MasterDataTest.h"
#include "ModalDriver.h"

#include "framework/forms/DBGrid.h"
#include "masterdata/forms/MasterDataForms.h"
#include "masterdata/forms/TfrmGoods.h"
#include "masterdata/forms/TfrmTreeEditBase.h"

#include <QCheckBox>
#include <QKeyEvent>

#include <memory>

using namespace jxc;
using jxc::test::MasterDataTest;

// Fixture for the goods list, with helpers to set fields, read whether a grid cell can be edited,
// and pick from the type tree.
class GoodsListTest : public MasterDataTest {
protected:
    // The factory's result is cast to TfrmGoods. A wrong type gives null: the expectation fails
    // and an empty pointer is returned.
    std::unique_ptr<TfrmGoods> goodsList() {
        std::unique_ptr<TfrmGoods> form(qobject_cast<TfrmGoods*>(createMasterList("TfrmGoods")));
        EXPECT_TRUE(form);
        if (!form) return form;
        form->AssignConnection(m_conn.get());
        form->InitForm();
        return form;
    }
    // The ASSERT returns only from this helper; the calling test continues after a failed set.
    static void set(DataSet& ds, const QString& field, const QVariant& value) {
        ASSERT_TRUE(ds.FieldByName(field).setValue(value)) << field.toStdString();
    }
    // Checks the flags of row 0. A field with no column, returned as -1, counts as not editable.
    static bool editable(DBGrid* grid, const QString& field) {
        const int column = grid->columnOfField(field);
        return column >= 0 && (grid->model()->flags(grid->model()->index(0, column)) & Qt::ItemIsEditable);
    }
    static void pickFromTree(const QString& code) {
        jxc::test::onModal<TfrmTreeEditBase>([code](TfrmTreeEditBase& tree) {
            EXPECT_TRUE(tree.selectCode(code));
            tree.pick();
        });
    }
};
JXC_INSTANTIATE_BACKENDS(GoodsListTest);

TEST_P(GoodsListTest, GridEntryWritesRowsAndProposesTheNextFromThePrevious) {
    run("INSERT INTO B_GoodsType (Code, Name) VALUES ('001', '饮料')");
    addGoods(1, "00001", "旧货");
    auto form = goodsList();
    ASSERT_TRUE(form);
    DataSet& q = form->qryBaseData();
    DBGrid* grid = form->gdBaseData();
    ASSERT_TRUE(form->chkGridEdit()->isEnabled());
    EXPECT_TRUE(grid->isReadOnly());
    // Rows can be appended only while grid entry is on.
    EXPECT_FALSE(form->appendRow()); // only in grid entry

    form->chkGridEdit()->setChecked(true);
    ASSERT_TRUE(form->gridEdit());
    EXPECT_FALSE(grid->isReadOnly());
    EXPECT_TRUE(editable(grid, "Code"));
    // FullName can be edited in the grid. TypeName is read-only there and is filled only through
    // its edit button.
    EXPECT_TRUE(editable(grid, "FullName")); // entered here only
    EXPECT_FALSE(editable(grid, "TypeName"));
    EXPECT_TRUE(grid->hasEditButton(grid->columnOfField("TypeName")));

    ASSERT_TRUE(form->appendRow());
    EXPECT_EQ(q.State(), DataSetState::Insert);
    set(q, "Code", "00099");
    set(q, "Name", "橙汁");
    set(q, "Unit1", "瓶");
    set(q, "SPrice1", 3.5);
    // The type column's button picks for the row being entered, which stays pending.
    pickFromTree("001");
    grid->clickEditButton(grid->model()->index(q.currentRow(), grid->columnOfField("TypeName")));
    EXPECT_EQ(q.State(), DataSetState::Insert);
    EXPECT_EQ(q.FieldByName("TypeName").AsString(), QString("饮料"));

    // Down on the last row writes it and proposes the next.
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    // Down on the last row writes the row and proposes the next. The numeric code "00099" becomes
    // "00100", keeping its width. Unit1, TypeCode, TypeName and SPrice1 are carried over from the
    // row just written.
    QCoreApplication::sendEvent(grid, &down);
    ASSERT_EQ(q.State(), DataSetState::Insert) << m_msgs.lastText().toStdString();
    EXPECT_EQ(
        count("SELECT COUNT(*) FROM B_Goods WHERE Code = '00099' AND TypeCode = '001' AND Unit1 = '瓶'"), 1);
    EXPECT_EQ(q.FieldByName("Code").AsString(), QString("00100"));
    EXPECT_EQ(q.FieldByName("Unit1").AsString(), QString("瓶"));
    EXPECT_EQ(q.FieldByName("TypeCode").AsString(), QString("001"));
    EXPECT_EQ(q.FieldByName("TypeName").AsString(), QString("饮料"));
    EXPECT_DOUBLE_EQ(q.FieldByName("SPrice1").AsFloat(), 3.5);

    // The "24" rule holds in the grid: the row is not written.
    set(q, "Code", "A1");
    set(q, "BarCode", "2401");
    EXPECT_FALSE(form->appendRow());
    EXPECT_EQ(m_msgs.lastText(), QString("条形码不能以24打头编码,因本系统电子秤是采用24打头的条形码。"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM B_Goods"), 2);
    set(q, "BarCode", "1240");
    ASSERT_TRUE(form->appendRow()) << m_msgs.lastText().toStdString();
    // "A1" is not a number, so the proposed code repeats it. Appending again clashes with the row
    // just written.
    EXPECT_EQ(q.FieldByName("Code").AsString(), QString("A1")); // not a number: the same code again
    EXPECT_FALSE(form->appendRow());                            // a duplicate unless changed
    EXPECT_EQ(m_msgs.lastText(), QString("已存在相同的代码！"));

    form->acSaveColumnSetExecute();
    EXPECT_EQ(m_msgs.lastText(), QString("表格录入状态不能保存界面！"));

    // Esc drops the pending row (it does not close the form while entering); so does its delete.
    EXPECT_TRUE(form->action("acClose")->shortcut().isEmpty());
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(grid, &esc);
    EXPECT_EQ(q.State(), DataSetState::Browse);
    ASSERT_TRUE(form->appendRow());
    form->acDelExecute();
    EXPECT_EQ(q.State(), DataSetState::Browse);
    form->chkGridEdit()->setChecked(false);
    EXPECT_FALSE(form->gridEdit());
    EXPECT_EQ(form->action("acClose")->shortcut(), QKeySequence(Qt::Key_Escape));
    EXPECT_TRUE(grid->isReadOnly());
    // Three rows: the old goods, "00099" and "A1". The proposed row, cancelled by Esc, and the one
    // dropped through delete were never written.
    EXPECT_EQ(q.RecordCount(), 3);
    // SPrice1 3.5 reached "A1" only through the proposal taken from "00099".
    EXPECT_EQ(count("SELECT COUNT(*) FROM B_Goods WHERE Code IN ('00099', 'A1') AND SPrice1 = 3.5"), 2);
}

// The goods are inserted as "000002" then "000001", but the list shows "000001" first.
TEST_P(GoodsListTest, ListIsSortedByCodeAndHidesCostsWithoutTheRight) {
    addGoods(1, "000002", "乙");
    addGoods(2, "000001", "甲");
    run("UPDATE B_Goods SET CPrice = 2.25");
    {
        auto form = goodsList();
        DataSet& q = form->qryBaseData();
        ASSERT_TRUE(q.First());
        EXPECT_EQ(q.FieldByName("Code").AsString(), QString("000001"));
        EXPECT_EQ(q.FieldByName("CPrice").DisplayText(), QString("2.25"));
    }
    loginAsClerk();
    // Grants every right of frmGoods' group, but nothing for the CPrice pseudo-module. The cost is
    // therefore still shown as "******" and cannot be edited in the grid.
    run("INSERT INTO S_UserRight (UserCode, ModuleCode, RightCode) SELECT '02', m.ModuleCode, g.RightCode "
        "FROM S_Module m JOIN S_ModuleGroupRight g ON g.MGroupCode = m.MGroupCode WHERE m.ModuleCode = "
        "'frmGoods'");
    auto form = goodsList();
    DataSet& q = form->qryBaseData();
    ASSERT_TRUE(q.First());
    EXPECT_EQ(q.FieldByName("CPrice").DisplayText(), QString("******"));
    form->chkGridEdit()->setChecked(true);
    ASSERT_TRUE(form->gridEdit());
    EXPECT_FALSE(editable(form->gdBaseData(), "CPrice"));
}
