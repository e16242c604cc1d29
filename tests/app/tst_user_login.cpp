// The operator's login and the administrator's login before a set is deleted.
#include "AccountSetTest.h"
#include "ScriptedMessages.h"

#include "app/forms/frmAdminLogin.h"
#include "app/forms/uUserLogin.h"
#include "db/OperatorPassword.h"
#include "db/ServerOps.h"
#include "db/WorkingState.h"

#include <QComboBox>
#include <QLineEdit>

using namespace jxc;
using jxc::test::AccountSetTest;

// Fixture that adds operator 02 and sets the password "secret" for operator 01. If the base SetUp
// skipped or failed, it returns before touching the database.
class UserLoginTest : public AccountSetTest {
protected:
    void SetUp() override {
        AccountSetTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        addOperator("02", "张三");
        ASSERT_TRUE(SetOperatorPassword(*m_conn, "01", "secret")) << error();
    }
    // Formats each combo entry as its text and its data joined by a slash, for example "张三/02", so
    // names and codes are checked together.
    static QStringList items(const QComboBox* combo) {
        QStringList list;
        for (int i = 0; i < combo->count(); ++i)
            list << combo->itemText(i) + "/" + combo->itemData(i).toString();
        return list;
    }

    WorkingStateGuard m_state;
    test::ScriptedMessages m_messages;
};
JXC_INSTANTIATE_BACKENDS(UserLoginTest);

TEST_P(UserLoginTest, WrongPasswordKeepsTheDialogAndFocusesThePassword) {
    TfrmUserLogin login;
    login.AssignConnection(m_conn.get());
    login.show();
    EXPECT_EQ(items(login.cmbUserName), QStringList({"系统管理员/01", "张三/02"}));
    EXPECT_EQ(login.edtPassword->echoMode(), QLineEdit::Password);

    login.edtPassword->setText("wrong");
    // A wrong password must show the message, leave the dialog open with the focus on the
    // password, and log nobody in.
    login.btnOKClick();
    EXPECT_EQ(m_messages.lastText(), "输入的密码不正确！ ");
    EXPECT_TRUE(login.isVisible());
    EXPECT_EQ(login.focusWidget(), login.edtPassword);
    EXPECT_TRUE(workingState().operatorCode.isEmpty());

    login.edtPassword->setText("secret");
    login.btnOKClick();
    EXPECT_EQ(login.result(), QDialog::Accepted);
    EXPECT_EQ(workingState().operatorCode, "01");
    EXPECT_EQ(workingState().operatorName, "系统管理员");
}

TEST_P(UserLoginTest, AdminLoginOffersOnlyTheSetsSystemManagers) {
    // The administrator's login runs with the connection on msdb and is given the set's database
    // name "t1".
    ASSERT_TRUE(UseDatabase(*m_conn, "msdb"));
    TfrmAdminLogin login("t1");
    login.AssignConnection(m_conn.get());
    login.show();
    // Only operator 01 is offered, and the combo is disabled so it cannot be changed.
    EXPECT_EQ(items(login.cmbUserName), QStringList({"系统管理员/01"}));
    EXPECT_FALSE(login.cmbUserName->isEnabled());

    // An empty password is refused with the same message as a wrong one.
    login.edtPassword->setText("");
    login.btnOKClick();
    EXPECT_EQ(m_messages.lastText(), "输入的密码不正确！ ");
    EXPECT_TRUE(login.isVisible());
    login.edtPassword->setText("secret");
    login.btnOKClick();
    EXPECT_EQ(login.result(), QDialog::Accepted);
    // The administrator's login does not log anybody in.
    EXPECT_TRUE(workingState().operatorCode.isEmpty());
}
