// The dialogs of set maintenance: creation refusals, the parameters with the POS-set rule, the backup's
// browse button and the clearing refused to non-managers.
#include "AccountSetTest.h"
#include "ScriptedMessages.h"

#include "app/forms/frmBackupDB.h"
#include "app/forms/frmClearData.h"
#include "app/forms/uAccountInfo.h"
#include "app/forms/uCreateAccount.h"
#include "db/AccountParams.h"
#include "db/ServerOps.h"
#include "db/WorkingState.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>

using namespace jxc;
using jxc::test::AccountSetTest;

// Fixture for the tests below. On top of AccountSetTest it holds a WorkingStateGuard and a
// ScriptedMessages recorder, and the tests read m_messages.shown to count and inspect the messages
// the forms raise.
class SetMaintenanceFormsTest : public AccountSetTest {
protected:
    WorkingStateGuard m_state;
    test::ScriptedMessages m_messages;
};
JXC_INSTANTIATE_BACKENDS(SetMaintenanceFormsTest);

TEST_P(SetMaintenanceFormsTest, CreationRefusalFocusesTheEntryItNames) {
    struct Case {
        const char* setName;
        const char* dbName;
        bool dbNameFocused;
    };
    // Each case must be refused with exactly one message. dbNameFocused picks which line edit
    // should then hold the focus, with all of its text selected.
    const Case cases[] = {
        {"新帐套", "1abc", true},     // a digit first
        {"测试帐套", "other", false}, // the set name is taken, with another database name
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dbName);
        // Cleared for each case because the assertion below expects exactly one message per
        // attempt.
        m_messages.shown.clear();
        TfrmCreateAccount dialog;
        dialog.AssignConnection(m_conn.get());
        dialog.show();
        // The progress bar is hidden before and after the refusal, so the refusal comes before any
        // creation starts.
        EXPECT_FALSE(dialog.prbCreate->isVisible());
        dialog.edtAccountName->setText(c.setName);
        dialog.edtDBName->setText(c.dbName);
        dialog.btbOKClick();
        ASSERT_EQ(m_messages.shown.size(), 1);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_FALSE(dialog.prbCreate->isVisible());
        QLineEdit* named = c.dbNameFocused ? dialog.edtDBName : dialog.edtAccountName;
        EXPECT_EQ(dialog.focusWidget(), named);
        // The whole text is selected, so typing replaces the refused entry.
        EXPECT_EQ(named->selectedText(), named->text());
    }
    // The count stays at one, so neither refused attempt added a set row.
    EXPECT_EQ(count("SELECT COUNT(*) FROM msdb.AccountSet"), 1);
}

TEST_P(SetMaintenanceFormsTest, AccountInfoKeepsOnePosSetAndSavesBothPages) {
    // A second set already flagged IsPos = 1, so ticking the fixture's set must be refused.
    run("INSERT INTO msdb.AccountSet (AccSetName, DBName, SQLPath, Status, IsPos, Preview) "
        "VALUES ('门店帐套', 'pos', '', 1, 1, 1)");
    ASSERT_TRUE(LoadAccountParams(*m_conn, m_accSetId));
    {
        TfrmAccountInfo form;
        form.AssignConnection(m_conn.get());
        form.show();
        EXPECT_FALSE(form.chkIsPos->isChecked());
        form.chkIsPos->click();
        ASSERT_EQ(m_messages.shown.size(), 1); // the refusal only, not the warning of unticking
        EXPECT_TRUE(m_messages.lastText().startsWith("发现已有一个帐套被设置为POS帐套！"));
        EXPECT_EQ(m_messages.shown.last().kind, MsgKind::Error);
        EXPECT_FALSE(form.chkIsPos->isChecked());
    }

    // Clearing the other set's flag lifts the one-POS-set rule, so this time the tick must stay
    // and raise no message.
    run("UPDATE msdb.AccountSet SET IsPos = 0 WHERE DBName = 'pos'");
    m_messages.shown.clear();
    TfrmAccountInfo form;
    form.AssignConnection(m_conn.get());
    form.show();
    form.chkIsPos->click();
    EXPECT_TRUE(form.chkIsPos->isChecked());
    EXPECT_TRUE(m_messages.shown.isEmpty());
    form.edtCorpName->setText("某某商贸公司");
    // QLineEdit::setText does not emit textEdited, so the signal is emitted by hand to let the
    // form see the change as a user edit.
    Q_EMIT form.edtCorpName->textEdited("某某商贸公司");
    // The button with id 3 is expected to reach the table as GetPrice 3 and the working state as
    // getPrice 3.
    form.DBRadioGroup1->button(3)->click();
    form.CRate->setText("1.25");
    Q_EMIT form.CRate->textEdited("1.25");
    form.dbchkNegStock->click();
    form.btnOKClick();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_TRUE(m_messages.shown.isEmpty()) << m_messages.lastText().toStdString();

    // Both pages are checked: the S_AccountInfo row, the IsPos flag in msdb.AccountSet, and the
    // working state that saving refreshes.
    const Params id{{"id", m_accSetId}};
    EXPECT_EQ(m_conn->scalar("SELECT CorpName FROM S_AccountInfo WHERE AccountId = :id", id).toString(),
              "某某商贸公司");
    EXPECT_EQ(count("SELECT GetPrice FROM S_AccountInfo WHERE AccountId = :id", id), 3);
    EXPECT_DOUBLE_EQ(
        m_conn->scalar("SELECT CPriceRate FROM S_AccountInfo WHERE AccountId = :id", id).toDouble(), 1.25);
    EXPECT_EQ(count("SELECT IsPos FROM msdb.AccountSet WHERE AccSetID = :id", id), 1);
    EXPECT_EQ(workingState().getPrice, 3);
    EXPECT_TRUE(workingState().negStock);
    EXPECT_TRUE(workingState().isPos);
}

TEST_P(SetMaintenanceFormsTest, ClearingIsRefusedToOperatorsWhoAreNotManagers) {
    addOperator("02", "张三");
    workingState().operatorCode = "02";
    workingState().operatorName = "张三";
    TfrmClearData form;
    form.AssignConnection(m_conn.get());
    form.show();
    // The text is compared exactly, including its trailing space.
    EXPECT_EQ(m_messages.lastText(), "只有系统管理员才能使用该功能！ ");
    // The pending events are run so the form's own close takes effect before its visibility is
    // checked.
    QApplication::processEvents();
    EXPECT_FALSE(form.isVisible());
}

// A plain test with no backend fixture, because browsing needs no connection.
TEST(BackupFormTest, BrowsedNameGetsTheSuffixOnlyWhenItLacksIt) {
    struct Case {
        QString chosen;
        QString expected;
    };
    const Case cases[] = {
        {"/tmp/x", "/tmp/x.dat"},
        {"/tmp/x.dat", "/tmp/x.dat"},
        {"/tmp/X.DAT", "/tmp/X.DAT"},
        {"", "kept.dat"}, // the dialog cancelled
    };
    for (const Case& c : cases) {
        TfrmBackupDB form;
        form.edtFileName->setText("kept.dat");
        // The chooser is replaced by a lambda that returns the case's path, so no file dialog
        // opens. An empty string plays the cancelled dialog, which keeps the earlier "kept.dat".
        form.setFileChooser([&](QWidget*) { return c.chosen; });
        form.btnBrowseClick();
        EXPECT_EQ(form.edtFileName->text(), c.expected) << c.chosen.toStdString();
    }
}
