// The administration forms: operator list, operator dialog, rights editor, password, log, about.
#include "AccountSetTest.h"
#include "ScriptedMessages.h"

#include "admin/forms/TfrmAbout.h"
#include "admin/forms/TfrmChangePass.h"
#include "admin/forms/TfrmOperator.h"
#include "admin/forms/TfrmOperatorDetail.h"
#include "admin/forms/TfrmSetRight.h"
#include "admin/forms/TfrmSystemLog.h"
#include "db/DataSet.h"
#include "db/OperatorPassword.h"
#include "db/WorkingState.h"
#include "framework/SystemLog.h"
#include "framework/forms/DBGrid.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTableWidget>
#include <QToolButton>

using namespace jxc;
using jxc::test::AccountSetTest;

namespace {

// Every test starts with a second, ordinary operator 02 beside the system manager 01, and with the
// working state set to operator 01 so the manager-only forms open.
class AdminFormsTest : public AccountSetTest {
protected:
    void SetUp() override {
        AccountSetTest::SetUp();
        // A skipped or failed base setup leaves no usable account set, so nothing more is added to
        // it.
        if (IsSkipped() || HasFatalFailure()) return;
        addOperator("02", "张三");
        workingState().operatorCode = "01";
        workingState().operatorName = "系统管理员";
    }
    void TearDown() override {
        // The runners are static and the tests' runners capture locals by reference, so they are
        // cleared before those locals go out of scope.
        TfrmOperator::setDetailRunner({});
        TfrmOperator::setRightsRunner({});
        AccountSetTest::TearDown();
    }
    // Saves the window as a PNG when JXC_SCREENSHOTS names a folder (for looking at the forms).
    static void screenshot(QWidget& w, const QString& name) {
        const QString dir = qEnvironmentVariable("JXC_SCREENSHOTS");
        if (dir.isEmpty()) return;
        // Pending events run first so the grabbed image shows the laid-out, painted window; with
        // the variable unset nothing is saved.
        QApplication::processEvents();
        w.grab().save(QDir(dir).filePath(name + ".png"));
    }
    static bool locateCode(TfrmOperator& list, const QString& code) {
        DataSet& rows = list.qryBaseData();
        // On a missing code the grid is left as it was and false is returned.
        if (!rows.Locate("Code", code)) return false;
        // The grid's current index moves to the dataset's row, in column 1, so the grid and the
        // dataset agree on the selected operator.
        list.gdBaseData()->setCurrentIndex(list.gdBaseData()->model()->index(rows.currentRow(), 1));
        return true;
    }

    WorkingStateGuard m_state;
    test::ScriptedMessages m_messages;
};

TEST_P(AdminFormsTest, TheOperatorListIsOnlyForSystemManagersAndShowsNoPasswords) {
    // Operator 02 is not a system manager, so showing the list is refused, the window stays hidden
    // and its query never opens. The inner scope ends that list before the manager opens a new
    // one.
    workingState().operatorCode = "02";
    {
        TfrmOperator list;
        list.AssignConnection(m_conn.get());
        list.show();
        QApplication::processEvents();
        EXPECT_EQ(m_messages.lastText(), "只有系统管理员才能使用该功能！ ");
        EXPECT_FALSE(list.isVisible());
        EXPECT_FALSE(list.qryBaseData().Active());
    }
    workingState().operatorCode = "01";
    // Giving 02 a password means the missing Password field is a real check.
    ASSERT_TRUE(SetOperatorPassword(*m_conn, "02", "secret"));
    TfrmOperator list;
    list.AssignConnection(m_conn.get());
    list.show();
    ASSERT_TRUE(list.qryBaseData().Active()) << error();
    EXPECT_EQ(list.qryBaseData().RecordCount(), 2);
    EXPECT_EQ(list.qryBaseData().FindField("Password"), nullptr);
    EXPECT_EQ(list.tbAA()->text(), "授权");
    EXPECT_TRUE(list.tbAA()->isVisible());
    screenshot(list, "operators");

    ASSERT_TRUE(locateCode(list, "01"));
    // Each action on the manager's row is refused with its own message, and the delete leaves both
    // rows in place.
    list.acEditExecute();
    EXPECT_EQ(m_messages.lastText(), "不能修改系统管理员资料！");
    list.tbRightClick();
    EXPECT_EQ(m_messages.lastText(), "系统管理员拥有全部权限，不需要给他授权。");
    list.acDelExecute();
    EXPECT_EQ(m_messages.lastText(), "不能删除系统管理员！");
    EXPECT_EQ(list.qryBaseData().RecordCount(), 2);
}

TEST_P(AdminFormsTest, TheOperatorDialogSavesANewOperatorIntoTheList) {
    TfrmOperator list;
    list.AssignConnection(m_conn.get());
    list.show();
    // The runner drives the dialog in place of the user: it first saves with mismatched passwords,
    // which must fail, then with matching ones.
    TfrmOperator::setDetailRunner([&](TfrmOperatorDetail& d) {
        d.show();
        EXPECT_EQ(d.dbePassword()->echoMode(), QLineEdit::Password);
        d.dbeCode()->setText("03");
        d.dbeName()->setText("王五");
        d.dbePassword()->setText("pw");
        d.dbePassword1()->setText("px");
        EXPECT_FALSE(d.btnSaveClick());
        EXPECT_EQ(m_messages.lastText(), "您输入的密码与确认密码不一致！");
        d.dbePassword1()->setText("pw");
        screenshot(d, "operator_detail");
        EXPECT_TRUE(d.btnSaveClick());
    });
    list.acNewExecute();
    // After the save the list holds three rows and its current row is the new operator 03.
    EXPECT_EQ(list.qryBaseData().RecordCount(), 3);
    EXPECT_EQ(list.qryBaseData().FieldValues("Code").toString(), "03");
    EXPECT_TRUE(CheckOperatorPassword(*m_conn, "03", "pw"));
}

TEST_P(AdminFormsTest, TheRightsEditorGrantsTheTicksToTheChosenModules) {
    TfrmOperator list;
    list.AssignConnection(m_conn.get());
    list.show();
    ASSERT_TRUE(locateCode(list, "02"));
    QStringList granted;
    TfrmOperator::setRightsRunner([&](TfrmSetRight& d) {
        d.show();
        ASSERT_NE(d.editor(), nullptr);
        EXPECT_EQ(d.findChild<QLabel*>("lblUserName")->text(), "张三");
        d.cmbModuleGroup()->setCurrentIndex(d.cmbModuleGroup()->findData("02"));
        ASSERT_GE(d.gdModule()->count(), 3);
        // "新增" brings the base right along.
        int add = -1;
        // Finds the row whose first column reads 新增; add stays -1 if there is none.
        for (int i = 0; i < d.gdRight()->rowCount(); ++i)
            if (d.gdRight()->item(i, 0)->text() == "新增") add = i;
        ASSERT_GE(add, 0);
        d.gdRightCellClick(add);
        int ticked = 0;
        for (int i = 0; i < d.gdRight()->rowCount(); ++i)
            ticked += d.gdRight()->item(i, 1)->checkState() == Qt::Checked;
        EXPECT_EQ(ticked, 2);
        for (int i = 0; i < 3; ++i)
            d.gdModule()->item(i)->setSelected(true);
        screenshot(d, "rights");
        EXPECT_TRUE(d.btnOKClick());
        // The codes are read while the dialog still exists, for the database check after the
        // runner returns.
        for (int i = 0; i < 3; ++i)
            granted << d.editor()->modules().at(i).code;
    });
    list.tbRightClick();
    // A failed ASSERT inside the runner only leaves the lambda, so this check fails the test if
    // the runner stopped before collecting three codes.
    ASSERT_EQ(granted.size(), 3);
    // Each of the three modules must hold both the base right 001 and right 002.
    for (const QString& module : granted)
        EXPECT_EQ(
            count(
                "SELECT count(*) FROM S_UserRight WHERE UserCode = '02' AND ModuleCode = :m AND RightCode IN "
                "('001', '002')",
                {{"m", module}}),
            2)
            << module.toStdString();
}

TEST_P(AdminFormsTest, ThePasswordChangeStaysOpenOnAWrongOldPassword) {
    // A wrong old password fails, shows its message and leaves the dialog open. The same dialog
    // then succeeds once only the old password is corrected, and the new one is stored.
    ASSERT_TRUE(SetOperatorPassword(*m_conn, "01", "old"));
    TfrmChangePass form;
    form.AssignConnection(m_conn.get());
    form.show();
    EXPECT_EQ(form.findChild<QLabel*>("lblUserName")->text(), "系统管理员");
    form.edtOldPass()->setText("wrong");
    form.edtNewPass()->setText("new");
    form.edtNewPass1()->setText("new");
    EXPECT_FALSE(form.btnOKClick());
    EXPECT_EQ(m_messages.lastText(), "输入的旧密码不正确！");
    EXPECT_TRUE(form.isVisible());
    form.edtOldPass()->setText("old");
    EXPECT_TRUE(form.btnOKClick());
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_TRUE(CheckOperatorPassword(*m_conn, "01", "new"));
}

TEST_P(AdminFormsTest, TheLogViewerFiltersAndClears) {
    // The log is emptied first so the counts below come only from this test.
    run("DELETE FROM M_SystemLog");
    ASSERT_TRUE(WriteSystemLog(*m_conn, "第一条"));
    ASSERT_TRUE(WriteSystemLog(*m_conn, "第二条"));
    TfrmSystemLog form;
    form.AssignConnection(m_conn.get());
    form.show();
    EXPECT_EQ(form.lblCondition()->text(), "全部");
    EXPECT_EQ(form.dtsSystemLog().RecordCount(), 2); // the viewer's own entry comes after it is read
    screenshot(form, "system_log");

    // The condition is SQL on the log's alias a plus a caption; an empty pair goes back to the
    // whole log and its label.
    EXPECT_TRUE(form.applyCondition("a.ExPlain LIKE '%第二%'", "说明 包含 第二"));
    EXPECT_EQ(form.dtsSystemLog().RecordCount(), 1);
    EXPECT_EQ(form.lblCondition()->text(), "说明 包含 第二");
    EXPECT_TRUE(form.applyCondition("", ""));
    EXPECT_EQ(form.lblCondition()->text(), "全部");
    EXPECT_EQ(form.dtsSystemLog().RecordCount(), count("SELECT count(*) FROM M_SystemLog"));
    // Three entries: the two written above plus the viewer's own, which the reload after clearing
    // the filter now includes.
    EXPECT_EQ(form.dtsSystemLog().RecordCount(), 3);

    // Clearing empties both the shown rows and the table.
    form.tbClearClick();
    EXPECT_EQ(form.dtsSystemLog().RecordCount(), 0);
    EXPECT_EQ(count("SELECT count(*) FROM M_SystemLog"), 0);
}

// The newest entries come first: a demo set's older entries do not bury the user's own, and entries of
// one second show the last written on top.
TEST_P(AdminFormsTest, TheLogViewerListsTheNewestFirst) {
    run("DELETE FROM M_SystemLog");
    ASSERT_TRUE(WriteSystemLog(*m_conn, "第一条"));
    ASSERT_TRUE(WriteSystemLog(*m_conn, "第二条"));
    // Two demo entries dated two days back must sort below the test's own entries.
    const QDateTime older = QDateTime::currentDateTime().addDays(-2);
    for (const char* text : {"演示一", "演示二"})
        run("INSERT INTO M_SystemLog (OccurTime, ComputerName, UserName, ExPlain) VALUES (:t, 'pc', '演示', :x)",
            {{"t", older}, {"x", QString::fromUtf8(text)}});
    // With equal times the order must come from the order of writing, so 第二条, written last, is
    // expected above 第一条.
    run("UPDATE M_SystemLog SET OccurTime = (SELECT OccurTime FROM M_SystemLog WHERE ExPlain = '第一条') "
        "WHERE ExPlain = '第二条'"); // one second for both
    TfrmSystemLog form;
    form.AssignConnection(m_conn.get());
    form.show();
    QStringList order;
    DataSet& log = form.dtsSystemLog();
    // Values are read by row index, which leaves the dataset's cursor where the form put it.
    for (int r = 0; r < log.RecordCount(); ++r)
        order << log.valueAt(r, log.fieldIndex("ExPlain")).toString();
    EXPECT_EQ(order, (QStringList{"第二条", "第一条", "演示二", "演示一"}));
    EXPECT_EQ(form.grdSystemLog()->currentDataRow(), 0) << "the newest entry is the current one";
}

TEST_P(AdminFormsTest, TheAboutBoxNamesTheProductVersionAndLibraries) {
    TfrmAbout about;
    about.show();
    // The version label starts with versionText, the build date parses as yyyy-MM-dd, and the
    // library label names the running Qt version and SQLite.
    EXPECT_TRUE(about.lblVersion()->text().startsWith("版本：" + TfrmAbout::versionText()));
    EXPECT_TRUE(QDate::fromString(TfrmAbout::buildDate(), "yyyy-MM-dd").isValid())
        << TfrmAbout::buildDate().toStdString();
    EXPECT_TRUE(about.lblLibraries()->text().contains("Qt " + QString::fromLatin1(qVersion())));
    EXPECT_TRUE(about.lblLibraries()->text().contains("SQLite"));
    EXPECT_TRUE(about.lblWebsite()->openExternalLinks());
    screenshot(about, "about");
}

JXC_INSTANTIATE_BACKENDS(AdminFormsTest);

} // namespace
