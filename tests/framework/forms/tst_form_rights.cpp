// A form's module: rights applied to its actions, refusal, caption and the log entries of entering and
// leaving.
#include "AccountSetTest.h"
#include "ScriptedMessages.h"

#include "db/WorkingState.h"
#include "framework/forms/CommonBase.h"
#include "framework/forms/DialogBase.h"
#include "framework/forms/StyleBase.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QToolBar>

using namespace jxc;
using jxc::test::AccountSetTest;

namespace {

// A dialog form with a design caption and a module code. InitForm records in loaded whether the
// rights check let it go on.
class ModuleForm : public TfrmDialogBase {
public:
    explicit ModuleForm(const QString& module) {
        setWindowTitle("设计标题");
        setModuleCode(module);
    }
    void InitForm() override {
        TfrmDialogBase::InitForm();
        // loaded stays false on a refused form, which tests use to see that the form's own loading
        // was skipped.
        if (!noRight()) loaded = true;
    }
    bool loaded = false;
};

void settle() {
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

} // namespace

class FormRightsTest : public AccountSetTest {
protected:
    void SetUp() override {
        AccountSetTest::SetUp();
        // Stops when the base fixture skipped or failed, so no operator is added to an account set
        // that was never set up.
        if (IsSkipped() || HasFatalFailure()) return;
        addOperator("02", "张三");
        workingState().operatorCode = "02";
        workingState().operatorName = "张三";
    }
    // Gives operator 02 one right code on module frmBuy.
    void grant(const char* right) {
        run("INSERT INTO S_UserRight (UserCode, ModuleCode, RightCode) VALUES ('02', 'frmBuy', :r)",
            {{"r", right}});
    }
    // Counts system-log entries with exactly this text made under the logged-in operator's name.
    int logged(const QString& text) {
        return count("SELECT COUNT(*) FROM M_SystemLog WHERE ExPlain = :x AND UserName = '张三'",
                     {{"x", text}});
    }
    // Checks each of the five guarded actions: it must be enabled exactly when its tag is 1. The
    // names of the enabled ones are returned, so every caller also checks that enabled state and
    // tag agree.
    QStringList enabledGuarded(const TfrmCommonBase& form) {
        QStringList on;
        for (const char* name : {"acNew", "acEdit", "acDel", "acMakeRed", "acPrint"}) {
            QAction* a = form.action(name);
            EXPECT_EQ(a->isEnabled(), FormCore::tag(a) == 1) << name;
            if (a->isEnabled()) on << name;
        }
        return on;
    }

    WorkingStateGuard m_state;
    test::ScriptedMessages m_messages;
};
// The TEST_P tests below run only through this instantiation.
JXC_INSTANTIATE_BACKENDS(FormRightsTest);

TEST_P(FormRightsTest, GrantedActionsAreEnabledAndTagged) {
    // 001 is the base right. Without it the form is refused, and with it alone no guarded action
    // comes on. Together with these two codes, exactly acNew and acPrint are enabled.
    grant("001");
    grant("006");
    grant("002");
    ModuleForm form("frmBuy");
    form.AssignConnection(m_conn.get());
    form.show();
    settle();
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(form.loaded);
    EXPECT_FALSE(form.noRight());
    EXPECT_EQ(enabledGuarded(form), QStringList({"acNew", "acPrint"}));
    EXPECT_TRUE(form.action("acSave")->isEnabled()) << "unguarded actions stay as designed";
    // The design caption is replaced by the module's name.
    EXPECT_EQ(form.windowTitle(), QString("进货开单"));
    EXPECT_EQ(form.moduleName(), QString("进货开单"));
    EXPECT_TRUE(m_messages.shown.isEmpty());
    // Entry is logged once when the form is shown, and the exit entry appears only when it closes.
    EXPECT_EQ(logged("进入进货开单"), 1);
    EXPECT_EQ(logged("正常退出进货开单"), 0);
    form.close();
    settle();
    EXPECT_EQ(logged("正常退出进货开单"), 1);
}

TEST_P(FormRightsTest, SystemManagerGetsEveryActionAndBaseRightAloneNone) {
    {
        // Operator 01 gets all five guarded actions without any rows in S_UserRight.
        workingState().operatorCode = "01";
        ModuleForm form("frmBuy");
        form.AssignConnection(m_conn.get());
        form.show();
        settle();
        EXPECT_EQ(enabledGuarded(form).size(), 5);
    }
    {
        workingState().operatorCode = "02";
        grant("001");
        ModuleForm form("frmBuy");
        form.AssignConnection(m_conn.get());
        form.show();
        settle();
        EXPECT_TRUE(form.isVisible());
        EXPECT_TRUE(enabledGuarded(form).isEmpty());
    }
}

// Only 002 is granted, without the base right 001.
TEST_P(FormRightsTest, WithoutTheBaseRightTheFormSaysSoAndCloses) {
    grant("002");
    ModuleForm form("frmBuy");
    form.AssignConnection(m_conn.get());
    form.show();
    settle();
    EXPECT_TRUE(form.noRight());
    EXPECT_FALSE(form.loaded);
    // The form announces the refusal once and hides itself. The entry and the exit are both
    // logged.
    EXPECT_FALSE(form.isVisible());
    ASSERT_EQ(m_messages.shown.size(), 1);
    EXPECT_EQ(m_messages.shown[0].text, QString("您没有授权使用该功能！ "));
    EXPECT_EQ(m_messages.shown[0].caption, QString("提示"));
    EXPECT_TRUE(enabledGuarded(form).isEmpty());
    EXPECT_EQ(logged("进入进货开单"), 1);
    EXPECT_EQ(logged("正常退出进货开单"), 1);
}

TEST_P(FormRightsTest, AFormWithoutModuleChecksNothingAndLogsNothing) {
    // An empty module code skips the rights check, keeps the design caption and writes no log rows
    // at all.
    ModuleForm form("");
    form.AssignConnection(m_conn.get());
    form.show();
    settle();
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(enabledGuarded(form).size(), 5);
    EXPECT_EQ(form.windowTitle(), QString("设计标题"));
    form.close();
    settle();
    EXPECT_EQ(count("SELECT COUNT(*) FROM M_SystemLog"), 0);
    EXPECT_TRUE(m_messages.shown.isEmpty());
}

TEST_P(FormRightsTest, NoOperatorKeepsTheDesignButTheModuleIsStillLogged) {
    // With no operator, the actions and caption stay as designed, yet the module's entry is still
    // logged.
    workingState().operatorCode.clear();
    ModuleForm form("frmBuy");
    form.AssignConnection(m_conn.get());
    form.show();
    settle();
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(enabledGuarded(form).size(), 5);
    EXPECT_EQ(form.windowTitle(), QString("设计标题")) << "the caption follows the module only after login";
    EXPECT_EQ(logged("进入进货开单"), 1);
}

TEST(FormCore, ActionsOfTheCatalogueOnAnyHost) {
    QMainWindow window;
    auto* core = new FormCore(&window);
    // Any host window gets the whole catalogue of 18 actions. Each action is added to the host so
    // its shortcut works there, and an unknown name gives null.
    EXPECT_EQ(core->actions().size(), 18);
    QAction* print = core->action("acPrint");
    ASSERT_TRUE(print);
    EXPECT_EQ(print->text(), QString("打印"));
    EXPECT_EQ(print->toolTip(), QString("打印(Ctrl+P)"));
    EXPECT_EQ(print->shortcut(), QKeySequence("Ctrl+P"));
    EXPECT_EQ(FormCore::tag(print), 1);
    EXPECT_TRUE(window.actions().contains(print));
    EXPECT_EQ(core->action("acClose")->shortcut(), QKeySequence(Qt::Key_Escape));
    EXPECT_EQ(core->action("acNoSuch"), nullptr);

    QWidget* reported = nullptr;
    QString text;
    // The callback receives the host widget along with the text.
    core->setProgressCallback([&](QWidget* w, const QString& t) {
        reported = w;
        text = t;
    });
    core->reportProgress("复制 B_Goods");
    EXPECT_EQ(reported, &window);
    EXPECT_EQ(text, QString("复制 B_Goods"));

    window.show();
    settle();
    // acClose, bound to Escape, closes the host window.
    core->action("acClose")->trigger();
    settle();
    EXPECT_FALSE(window.isVisible());
}

TEST(StyleBase, ToolBarAcrossTheTopHoldsActions) {
    TfrmStyleBase form;
    // The toolbar sits inside clbUser. addFunction returns the named action, or null for an
    // unknown name.
    ASSERT_TRUE(form.findChild<QWidget*>("clbUser"));
    QToolBar* bar = form.findChild<QToolBar*>("tlbFunction");
    ASSERT_EQ(bar, form.tlbFunction());
    EXPECT_EQ(bar->parentWidget(), form.clbUser());
    EXPECT_EQ(form.addFunction("acNew"), form.action("acNew"));
    EXPECT_EQ(form.addFunction("acNoSuch"), nullptr);
    EXPECT_TRUE(bar->actions().contains(form.action("acNew")));
    EXPECT_EQ(form.font().pointSize(), 9);
}

TEST(FormCore, ShowingLeavesTheInputMethodToTheUser) {
    TfrmCommonBase form;
    auto* code = new QLineEdit(&form);
    // On show, an editor's input-method hints are cleared. A password field keeps its hidden-text
    // hints, and a label is not touched.
    code->setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhPreferLatin);
    auto* password = new QLineEdit(&form);
    password->setEchoMode(QLineEdit::Password);
    const Qt::InputMethodHints secret = password->inputMethodHints();
    ASSERT_TRUE(secret & Qt::ImhHiddenText);
    auto* label = new QLabel(&form);
    label->setInputMethodHints(Qt::ImhDigitsOnly); // not an editor: left alone
    form.show();
    settle();
    EXPECT_EQ(code->inputMethodHints(), Qt::ImhNone);
    EXPECT_EQ(password->inputMethodHints(), secret);
    EXPECT_EQ(label->inputMethodHints(), Qt::ImhDigitsOnly);
}
