// The column dialog with the layout saved and reloaded, the condition dialog, the prompt and the
// dictionary editor's refusal and column generation.
#include "AccountSetTest.h"
#include "ScriptedMessages.h"

#include "db/WorkingState.h"
#include "framework/forms/BillStruct.h"
#include "framework/forms/DBGrid.h"
#include "framework/forms/DialogBase.h"
#include "framework/forms/frmCommInput.h"
#include "framework/forms/frmCondition.h"
#include "framework/forms/frmSetColumn.h"

#include "framework/DataDictionary.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

using namespace jxc;
using jxc::test::AccountSetTest;
using jxc::test::ScriptedMessages;

namespace {

// Drains the event queue five times so that show and close have taken effect before the checks.
void settle() {
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

// Returns a list widget's item texts in display order.
QStringList texts(const QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

} // namespace

class FrameworkDialogsTest : public AccountSetTest {
protected:
    void SetUp() override {
        AccountSetTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // Operator 01 is used for every test here. The refusal test switches to 02.
        workingState().operatorCode = "01";
    }
    WorkingStateGuard m_state;
    ScriptedMessages m_messages;
};
JXC_INSTANTIATE_BACKENDS(FrameworkDialogsTest);

TEST_P(FrameworkDialogsTest, ColumnDialogThenSavedLayoutReloadsWithKeysAndFixedColumns) {
    // Stored in this order: Name, the hidden key GoodsId, the fixed Code, Memo, and the fixed
    // hidden Unit1.
    const ViewColumns stored = {{"Name", "货品名称", 120},
                                {"GoodsId", "序号", 50, true, false, false, true}, // hidden key
                                {"Code", "货品编号", 80, true, true, true, false}, // fixed
                                {"Memo", "备注", 0},
                                {"Unit1", "单位", 40, false, false, true, false}}; // fixed and hidden
    // The layout goes into S_VTable.Fields as the bytes of viewColumnsToBytes, and LoadGridColumns
    // decodes it from there.
    run("INSERT INTO S_VTable (VTableID, Name, Type, VTSql, Fields) VALUES ('frmTest', '测试', '基础数据', "
        "'select * from B_Goods where %s', :f)",
        {{"f", viewColumnsToBytes(stored)}});
    TfrmDialogBase form;
    form.AssignConnection(m_conn.get());
    DBGrid grid;
    form.LoadGridColumns(&grid, "frmTest");
    ASSERT_EQ(grid.columns().size(), 5);
    // After loading, the fixed columns Code and Unit1 come first, in their stored order.
    EXPECT_EQ(grid.fieldOfColumn(0), "Code");
    EXPECT_EQ(grid.fieldOfColumn(1), "Unit1");

    TfrmSetColumn dialog(&grid);
    // Fixed columns are not offered. The selected list holds the visible ones and the other list
    // holds the hidden ones.
    EXPECT_EQ(texts(dialog.lstSelect()), QStringList({"货品名称", "备注"})); // fixed ones not offered
    EXPECT_EQ(texts(dialog.lstALL()), QStringList({"序号"}));
    dialog.removeAll();
    // With no column selected, OK is disabled.
    EXPECT_FALSE(dialog.spbOK()->isEnabled());
    dialog.lstALL()->item(0)->setSelected(true); // 货品名称
    dialog.lstALL()->item(1)->setSelected(true); // 序号
    dialog.addSelected();
    EXPECT_TRUE(dialog.spbOK()->isEnabled());
    // The added entries are listed in this order, whatever order they were picked in.
    ASSERT_EQ(texts(dialog.lstSelect()), QStringList({"序号", "货品名称"}));
    dialog.lstSelect()->setCurrentRow(0);
    // Moves the current entry down one place; it stays the current entry.
    dialog.moveCurrent(1); // 序号 after 货品名称, still current
    dialog.edtTitle()->setText("商品序号");
    // setText does not emit textEdited, which Qt sends only for user edits. Emitting it here makes
    // the dialog take the new title.
    Q_EMIT dialog.edtTitle()->textEdited("商品序号");
    dialog.spbOK()->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    ASSERT_TRUE(form.SaveGridColumns(&grid, "frmTest"));

    DBGrid reloaded;
    form.LoadGridColumns(&reloaded, "frmTest");
    const ViewColumns cols = reloaded.columns();
    ASSERT_EQ(cols.size(), 5);
    const QStringList order = {cols[0].fieldName, cols[1].fieldName, cols[2].fieldName, cols[3].fieldName,
                               cols[4].fieldName};
    // Fixed columns first, then the chosen columns in dialog order, and last the unchosen Memo,
    // which is now hidden.
    EXPECT_EQ(order, QStringList({"Code", "Unit1", "Name", "GoodsId", "Memo"}));
    EXPECT_TRUE(cols[0].fixed && cols[0].visible && !cols[0].key);
    EXPECT_TRUE(cols[1].fixed && !cols[1].visible); // a fixed column keeps its visibility
    EXPECT_TRUE(cols[2].visible && !cols[2].key);
    // GoodsId stays a key and read-only, and is now visible with its new title.
    EXPECT_TRUE(cols[3].key && cols[3].visible && cols[3].readOnly); // the key flag follows the field
    EXPECT_EQ(cols[3].title, "商品序号");
    EXPECT_FALSE(cols[4].visible);
    // Both fixed columns are frozen even though Unit1 is hidden.
    EXPECT_EQ(reloaded.frozenColumnCount(), 2);
    EXPECT_TRUE(m_messages.shown.isEmpty());
}

TEST_P(FrameworkDialogsTest, ConditionDialogChecksInputsAndBuildsTheTexts) {
    // Each entry's last flag marks it as required. The checks below show which entry gets which
    // editor: text, number, date range or a list.
    const QList<QueryField> fields = {{"货品名称", "Name", "a", 1, 1, false},
                                      {"数量", "Qty", "", 2, 1, false},
                                      {"日期", "BillDate", "a", 3, 2, true},
                                      {"单据类型", "BillType", "", 1, 33, false}};
    DataSet buffer;
    ASSERT_TRUE(OpenConditionBuffer(*m_conn, buffer));
    TfrmCondition dialog(*m_conn, fields, buffer);

    // Adding with no field chosen is refused with a message.
    EXPECT_FALSE(dialog.addCondition());
    EXPECT_EQ(m_messages.lastText(), "请选择条件名！ ");
    dialog.chooseField(1);
    EXPECT_EQ(dialog.cmbOperator()->currentText(), "等于");
    EXPECT_EQ(dialog.cmbOperator()->count(), 6);
    // An empty value, letters and "12." are all rejected as numbers.
    for (const char* bad : {"", "abc", "12."}) {
        dialog.edtValue()->setText(bad);
        EXPECT_FALSE(dialog.addCondition()) << bad;
    }
    EXPECT_EQ(m_messages.lastText(), "你输入的不是数值,请输入数值！ ");
    dialog.edtValue()->setText("12.5");
    dialog.cmbOperator()->setCurrentText("大于等于");
    ASSERT_TRUE(dialog.addCondition());

    // Confirming fails while a required field has no condition.
    EXPECT_FALSE(dialog.confirm()); // the required date range is missing
    EXPECT_EQ(m_messages.lastText(), "查询条件 [日期] 为必须添加的条件！\n请将它添加到查询条件中。");

    dialog.chooseField(2);
    // The date range defaults to the 30 days ending today.
    EXPECT_EQ(dialog.dteEnd()->date(), QDate::currentDate());
    EXPECT_EQ(dialog.dteStart()->date(), QDate::currentDate().addDays(-30));
    dialog.dteStart()->setDate(QDate(2024, 3, 2));
    dialog.dteEnd()->setDate(QDate(2024, 3, 5));
    // The range ends on 03-05, but the SQL below uses < 2024-03-06, so the whole last day is
    // included.
    ASSERT_TRUE(dialog.addCondition());
    dialog.chooseField(3);
    // The list field offers 16 values, and an empty choice is refused.
    EXPECT_EQ(dialog.cmbValue()->count(), 16);
    EXPECT_FALSE(dialog.addCondition());
    EXPECT_EQ(m_messages.lastText(), "请输入条件值！ ");
    dialog.cmbValue()->setCurrentText("进货单");
    ASSERT_TRUE(dialog.addCondition());
    dialog.chooseField(0);
    EXPECT_EQ(dialog.cmbOperator()->currentText(), "包含");
    dialog.edtValue()->setText("O'Neil");
    ASSERT_TRUE(dialog.addCondition());
    EXPECT_EQ(dialog.grdCondition()->model()->rowCount(), 4);

    ASSERT_TRUE(dialog.confirm());
    const ConditionText& text = dialog.conditionText();
    EXPECT_EQ(
        text.summary,
        "[ 数量 >= 12.5  时间段：2024-03-02至2024-03-05  单据类型 包含 进货单  货品名称 包含 O'Neil  ]");
    // BillDate carries the alias a and Qty carries none, matching the third member of their
    // entries.
    EXPECT_TRUE(text.sql.startsWith(" and Qty>=12.5 and a.BillDate>='2024-03-02' and a.BillDate<'2024-03-06' "))
        << text.sql.toStdString();
    EXPECT_TRUE(text.sql.contains("BillType ") && text.sql.contains(" '%进货单%'")) << text.sql.toStdString();
    // The single quote in O'Neil is doubled inside the SQL literal.
    EXPECT_TRUE(text.sql.contains("'%O''Neil%'")) << text.sql.toStdString(); // the quote is data
    EXPECT_TRUE(text.condition().trimmed().startsWith("Qty>=12.5"));

    // Deleting takes the current condition, resetting all of them.
    dialog.deleteCondition();
    // Rows live in the buffer, so deleting one leaves 3 of the 4 and resetting empties it.
    EXPECT_EQ(buffer.RecordCount(), 3);
    dialog.resetConditions();
    EXPECT_TRUE(buffer.IsEmpty());
}

TEST_P(FrameworkDialogsTest, ShowConditionDialogKeepsTheBufferAndGivesTheTexts) {
    // These rows give module frmX one query with a single text field, Name, with no table prefix.
    run("INSERT INTO Q_ModuleQuery (ModuleCode, QueryCode) VALUES ('frmX', 'qX')");
    run("INSERT INTO Q_QueryField (QueryCode, ItemNo, CName, EName, TableName, DType, RType, IsBase) VALUES "
        "('qX', 1, '名称', 'Name', '', 1, 1, 0)");
    DataSet buffer;
    ConditionText out;
    // The dialog is answered by a timer: add a condition and confirm.
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<TfrmCondition*>(QApplication::activeModalWidget());
        if (!dialog) return;
        dialog->chooseField(0);
        dialog->cmbOperator()->setCurrentText("等于");
        dialog->edtValue()->setText("苹果");
        dialog->addCondition();
        dialog->spbOK()->click();
    });
    // Name with 等于 becomes Name='苹果', and the summary uses the field's title.
    ASSERT_TRUE(ShowConditionDialog(*m_conn, "frmX", buffer, out));
    EXPECT_EQ(out.condition().trimmed(), "Name='苹果'");
    EXPECT_EQ(out.summary, "[ 名称：苹果  ]");
    EXPECT_EQ(buffer.RecordCount(), 1);

    // Shown again, the conditions are still there; cancelling gives two empty texts.
    int shownRows = -1;
    // Shown again with the same buffer, the dialog starts with the one condition kept from before.
    QTimer::singleShot(0, [&shownRows] {
        auto* dialog = qobject_cast<TfrmCondition*>(QApplication::activeModalWidget());
        if (!dialog) return;
        shownRows = dialog->grdCondition()->model()->rowCount();
        dialog->reject();
    });
    // Cancelling still returns true but empties both texts, while the buffer keeps its row.
    ASSERT_TRUE(ShowConditionDialog(*m_conn, "frmX", buffer, out));
    EXPECT_EQ(shownRows, 1);
    EXPECT_TRUE(out.sql.isEmpty());
    EXPECT_TRUE(out.summary.isEmpty());
}

TEST_P(FrameworkDialogsTest, DictionaryEditorIsForSystemManagersOnly) {
    addOperator("02", "张三");
    workingState().operatorCode = "02";
    // A non-manager is refused on show. The form hides and its master dataset is never opened.
    TSysView refused(*m_conn);
    refused.show();
    settle();
    EXPECT_TRUE(refused.refused());
    EXPECT_FALSE(refused.isVisible());
    ASSERT_EQ(m_messages.shown.size(), 1);
    EXPECT_EQ(m_messages.lastText(), "只有系统管理员才能使用该功能！ ");
    EXPECT_FALSE(refused.dtsMaster().Active());
}

TEST_P(FrameworkDialogsTest, DictionaryEditorGeneratesColumnsAndSavesAView) {
    TSysView editor(*m_conn);
    // The type is chosen before show, and it ends up in S_VTable.Type when the view is saved.
    editor.cmbType()->setCurrentText("基础数据");
    editor.show();
    settle();
    ASSERT_FALSE(editor.refused());
    ASSERT_TRUE(editor.dtsMaster().Active());
    editor.addView();
    editor.dtsMaster().FieldByName("VTableID").setValue("frmGen");
    editor.dtsMaster().FieldByName("Name").setValue("生成");
    const QString sql = "select Code, Name from B_Goods";
    editor.dtsMaster().FieldByName("VTSql").setValue(sql);
    ASSERT_TRUE(editor.generateColumns(sql));
    // A second call replaces the detail rows, so two columns remain.
    ASSERT_TRUE(editor.generateColumns(sql)); // again: replaced, not appended
    const ViewColumns generated = viewColumnsFromDataSet(editor.dtsDetail());
    const ViewColumns expected = {{"Code", "Code", 0, false, true, false, false},
                                  {"Name", "Name", 0, false, true, false, false}};
    EXPECT_EQ(generated, expected);

    // SQL containing %s is rejected with a message, and the two generated rows stay as they were.
    EXPECT_FALSE(editor.generateColumns("select Code from B_Goods where %s"));
    EXPECT_EQ(m_messages.lastText(), "SQL语句有语法错!");
    EXPECT_EQ(editor.dtsDetail().RecordCount(), 2);

    ASSERT_TRUE(editor.saveViews());
    ViewColumns saved;
    // Reading the saved view back gives the same columns and SQL, stored under the chosen type.
    ASSERT_TRUE(LoadGridColumns(*m_conn, "frmGen", saved));
    EXPECT_EQ(saved, expected);
    EXPECT_EQ(GetViewSql(*m_conn, "frmGen"), sql);
    EXPECT_EQ(count("SELECT COUNT(*) FROM S_VTable WHERE VTableID='frmGen' AND Type='基础数据'"), 1);

    // Deleting the view removes its S_VTable row.
    ASSERT_TRUE(editor.deleteView());
    EXPECT_EQ(count("SELECT COUNT(*) FROM S_VTable WHERE VTableID='frmGen'"), 0);
}

TEST(CommInputTest, EnterInTheEditClosesWithTheText) {
    TfrmCommInput dialog;
    dialog.setWindowTitle("折扣输入");
    dialog.setPrompt("请输入折扣:");
    dialog.show();
    settle();
    dialog.edtInput()->setText("90");
    dialog.edtInput()->setFocus();
    // Return in the edit accepts and closes the dialog, and the typed text stays readable
    // afterwards.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(dialog.edtInput(), &enter);
    settle();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.inputText(), "90");
    EXPECT_EQ(dialog.lblInput()->text(), "请输入折扣:");
}
