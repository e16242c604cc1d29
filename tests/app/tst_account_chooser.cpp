// The set chooser: only visible sets, the hidden-set keys, and the edition check on OK.
#include "AccountSetTest.h"
#include "ScriptedMessages.h"

#include "app/forms/uAccount.h"
#include "db/WorkingState.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTableView>

using namespace jxc;
using jxc::test::AccountSetTest;

// Runs the chooser against the fixture set 测试帐套 (t1) plus a hidden set.
class AccountChooserTest : public AccountSetTest {
protected:
    void SetUp() override {
        AccountSetTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // Preview 0 marks this second set as hidden; the tests expect it only after
        // Ctrl+Alt+Shift+P.
        run("INSERT INTO msdb.AccountSet (AccSetName, DBName, SQLPath, Status, IsPos, Preview) "
            "VALUES ('隐藏帐套', 'hid', '', 1, 0, 0)");
        // The form is given the connection and shown before each test, so its grid already holds
        // rows.
        m_form.AssignConnection(m_conn.get());
        m_form.show();
    }
    // The names in column 0, in the grid's row order.
    QStringList listed() {
        QStringList names;
        auto* model = m_form.grdAccount->model();
        for (int r = 0; r < model->rowCount(); ++r)
            names << model->index(r, 0).data().toString();
        return names;
    }
    // Sends the letter with Ctrl, Alt and Shift all held, the only combination the chooser reacts
    // to.
    void key(Qt::Key k) {
        QKeyEvent press(QEvent::KeyPress, k, Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
        QApplication::sendEvent(m_form.grdAccount, &press);
    }
    // Returns the Preview flag of the set with that database name, as count yields the query's
    // single value.
    int preview(const char* dbName) {
        return count("SELECT Preview FROM msdb.AccountSet WHERE DBName = :d", {{"d", dbName}});
    }

    WorkingStateGuard m_state;
    test::ScriptedMessages m_messages;
    TfrmAccount m_form;
};
JXC_INSTANTIATE_BACKENDS(AccountChooserTest);

TEST_P(AccountChooserTest, ListsVisibleSetsAndFollowsTheHiddenSetKeys) {
    auto* model = m_form.grdAccount->model();
    ASSERT_EQ(model->columnCount(), 3);
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), "帐套名称");
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), "数据库名称");
    EXPECT_EQ(model->headerData(2, Qt::Horizontal).toString(), "POS帐套");
    EXPECT_EQ(listed(), QStringList({"测试帐套"}));

    // P lists the hidden sets as well; O goes back to listing only the visible ones.
    key(Qt::Key_P);
    EXPECT_EQ(listed(), QStringList({"测试帐套", "隐藏帐套"}));
    key(Qt::Key_O);
    EXPECT_EQ(listed(), QStringList({"测试帐套"}));

    // Answered No: nothing changes.
    key(Qt::Key_H);
    EXPECT_EQ(m_messages.asked, QStringList({"您真的要设置〖测试帐套〗为隐藏状态吗？"}));
    EXPECT_EQ(preview("t1"), 1);
    EXPECT_EQ(listed(), QStringList({"测试帐套"}));

    // With yes scripted, H hides the selected row, here the first one, and Preview becomes 0.
    m_messages.answer(true);
    key(Qt::Key_H);
    EXPECT_EQ(preview("t1"), 0);
    EXPECT_TRUE(listed().isEmpty());

    // Listed again with P, made visible with G; O keeps it listed then.
    key(Qt::Key_P);
    ASSERT_EQ(listed(), QStringList({"测试帐套", "隐藏帐套"}));
    // Row 1 is the hidden set, since the rows are listed in the order checked just above.
    m_form.grdAccount->selectRow(1);
    m_messages.answer(true);
    key(Qt::Key_G);
    EXPECT_EQ(m_messages.asked.last(), "您真的要设置帐套〖隐藏帐套〗为可见状态吗？");
    EXPECT_EQ(preview("hid"), 1);
    // After G, O lists only the set just made visible, because t1 is hidden now.
    key(Qt::Key_O);
    EXPECT_EQ(listed(), QStringList({"隐藏帐套"}));
    // Without all three modifiers the letters do nothing.
    QKeyEvent plain(QEvent::KeyPress, Qt::Key_P, Qt::ControlModifier | Qt::AltModifier);
    QApplication::sendEvent(m_form.grdAccount, &plain);
    EXPECT_EQ(listed(), QStringList({"隐藏帐套"}));
}

// The POS column reads 是 or 否, never the stored 0 or 1.
TEST_P(AccountChooserTest, ThePosColumnSaysYesOrNo) {
    run("INSERT INTO msdb.AccountSet (AccSetName, DBName, SQLPath, Status, IsPos, Preview) "
        "VALUES ('门店帐套', 'pos1', '', 1, 1, 1)");
    // A new chooser is built because m_form read its rows before this insert.
    TfrmAccount chooser;
    chooser.AssignConnection(m_conn.get());
    chooser.show();
    auto* model = chooser.grdAccount->model();
    QStringList shown;
    for (int r = 0; r < model->rowCount(); ++r)
        shown << model->index(r, 0).data().toString() + ":" + model->index(r, 2).data().toString();
    EXPECT_EQ(shown, QStringList({"测试帐套:否", "门店帐套:是"}));
}

TEST_P(AccountChooserTest, OpensOnlySetsOfThisEdition) {
    struct Case {
        int status;
        bool opened;
    };
    // Status 2 must be refused with the edition message and the dialog left open; status 1 is
    // accepted and fills in the working state.
    for (const Case c : {Case{2, false}, Case{1, true}}) {
        SCOPED_TRACE(c.status);
        run("UPDATE msdb.AccountSet SET Status = :s WHERE DBName = 't1'", {{"s", c.status}});
        // Cleared on each round, so the empty check in the accepted case sees only this round's
        // messages.
        m_messages.shown.clear();
        TfrmAccount chooser;
        chooser.AssignConnection(m_conn.get());
        chooser.show();
        chooser.btbOKClick();
        EXPECT_EQ(chooser.result() == QDialog::Accepted, c.opened);
        EXPECT_EQ(chooser.isVisible(), !c.opened);
        if (c.opened) {
            EXPECT_TRUE(m_messages.shown.isEmpty()) << m_messages.lastText().toStdString();
            EXPECT_EQ(workingState().dbName, "t1");
            EXPECT_EQ(workingState().accSetId, m_accSetId);
            EXPECT_EQ(workingState().accSetName, "测试帐套");
        } else {
            EXPECT_EQ(m_messages.lastText(), "软件版本与帐套不符！不能使用该帐套。");
            EXPECT_TRUE(workingState().dbName.isEmpty());
        }
    }
}
