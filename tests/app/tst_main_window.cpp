// The main window: navigation labels and frames, the system items' key, the quit question, form items
// following the registry, opening forms, the date box, and the switches' status line.
#include "AccountSetTest.h"
#include "ScriptedMessages.h"

#include "app/mainwindow/HoverLabel.h"
#include "app/mainwindow/NavigationFrame.h"
#include "app/mainwindow/uMain.h"
#include "db/Startup.h"
#include "db/WorkingState.h"
#include "framework/forms/DialogBase.h"
#include "framework/forms/FormRegistry.h"

#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QEnterEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

using namespace jxc;

namespace {

// How the last registered fake form was opened.
struct SeenForm {
    QString moduleCode;
    QString moduleName;
    QWidget* parent = nullptr;
    Connection* conn = nullptr;
    bool modal = false;
    // QPointer becomes null when the dialog is deleted, which lets a test check that a closed form
    // was released.
    QPointer<QDialog> form;
};
// Written by each FakeForm as it is shown, and cleared by the tests before each trigger.
SeenForm seen;

// A registered form that notes how it was opened and closes as soon as it has been shown.
class FakeForm : public TfrmDialogBase {
public:
    explicit FakeForm(QWidget* parent) : TfrmDialogBase(parent) {}

protected:
    // The values are noted when the form is shown; reject is queued, so a modal exec returns on
    // the next pass of the event loop rather than from inside showEvent.
    void showEvent(QShowEvent* event) override {
        TfrmDialogBase::showEvent(event);
        seen = {moduleCode(), moduleName(), parentWidget(), connection(), isModal(), this};
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
    }
};

// Registers FakeForm under a real form class name, so the window's items for that class can open
// it.
void registerFake(const QString& className) {
    registerFormClass<FakeForm>(className);
}

// Press and release are both sent at a point inside the widget, as a real left click would give.
void click(QWidget* w) {
    const QPointF at(2, 2);
    QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QApplication::sendEvent(w, &release);
}

void pressKey(QWidget* w, int key, Qt::KeyboardModifiers mods) {
    QKeyEvent press(QEvent::KeyPress, key, mods);
    QApplication::sendEvent(w, &press);
}

// A missing action fails the test but still returns null, so callers that dereference it check
// first where it matters.
QAction* item(TfrmMain& w, const char* name) {
    QAction* a = w.findChild<QAction*>(name);
    EXPECT_NE(a, nullptr) << name;
    return a;
}

// The six navigation labels whose colour shows which frame is selected.
const QStringList kSelectors = {"lblBuy", "lblSale", "lblStock", "lblFinance", "lblBank", "lblSystem"};

class MainWindowTest : public ::testing::Test {
protected:
    // Without this, closing a test window could quit the shared application.
    void SetUp() override { QApplication::setQuitOnLastWindowClosed(false); }

    WorkingStateGuard m_state;
    test::ScriptedMessages m_messages;
    Connection m_conn; // never opened: these behaviours need no database
};

} // namespace

// Selecting lblBank before show does not last: once shown, the purchase frame is current and only
// lblBuy is blue.
TEST_F(MainWindowTest, PurchaseFrameFirstAndOnlyTheSelectedLabelBlue) {
    TfrmMain w(m_conn);
    w.selectFrame("lblBank");
    w.show();
    EXPECT_EQ(w.currentFrame()->objectName(), "frmIBuy1");
    // Each label must be blue exactly when it is the selected one, and black otherwise.
    auto blueOnly = [&](const QString& selected) {
        for (const QString& name : kSelectors)
            EXPECT_EQ(w.selector(name)->color(), name == selected ? QColor(Qt::blue) : QColor(Qt::black))
                << name.toStdString() << " with " << selected.toStdString() << " selected";
    };
    blueOnly("lblBuy");

    click(w.selector("lblFinance"));
    EXPECT_EQ(w.currentFrame()->objectName(), "frmIFinance1");
    blueOnly("lblFinance");

    // Hovering paints red with the hand cursor; leaving restores the label's own colour.
    for (const char* name : {"lblFinance", "lblStock"}) {
        HoverLabel* label = w.selector(name);
        const QColor before = label->color();
        QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
        QApplication::sendEvent(label, &enter);
        EXPECT_EQ(label->color(), QColor(Qt::red)) << name;
        EXPECT_EQ(label->cursor().shape(), Qt::PointingHandCursor) << name;
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(label, &leave);
        EXPECT_EQ(label->color(), before) << name;
        EXPECT_EQ(label->cursor().shape(), Qt::ArrowCursor) << name;
    }
    // Hovering does not disturb the selection colours.
    blueOnly("lblFinance");
}

TEST_F(MainWindowTest, CtrlAltShiftSTogglesTheTwoSystemItems) {
    TfrmMain w(m_conn);
    w.show();
    QAction* dataDic = item(w, "mnuEditDataDic");
    QAction* exportData = item(w, "mnuExportSysData");
    ASSERT_TRUE(dataDic && exportData);
    EXPECT_FALSE(dataDic->isVisible());
    EXPECT_FALSE(exportData->isVisible());

    pressKey(&w, Qt::Key_S, Qt::AltModifier | Qt::ShiftModifier); // not the combination
    EXPECT_FALSE(dataDic->isVisible());

    // Sent to a label inside the window, so the combination must work from a child widget, not
    // only from the window itself.
    QWidget* inside = w.selector("lblBuy");
    pressKey(inside, Qt::Key_S, Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
    EXPECT_TRUE(dataDic->isVisible());
    EXPECT_TRUE(exportData->isVisible());
    pressKey(inside, Qt::Key_S, Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
    EXPECT_FALSE(dataDic->isVisible());
    EXPECT_FALSE(exportData->isVisible());
}

TEST_F(MainWindowTest, EveryWayOfQuittingAsksAndNoKeepsTheWindow) {
    TfrmMain w(m_conn);
    w.show();
    // The three routes to quitting, each answered No in turn.
    const std::pair<const char*, std::function<void()>> ways[] = {
        {"window close", [&] { w.close(); }},
        {"menu 退出系统", [&] { item(w, "mnuQuit")->trigger(); }},
        {"label 退出系统", [&] { click(w.findChild<HoverLabel*>("Label1")); }},
    };
    for (const auto& [way, quit] : ways) {
        m_messages.asked.clear();
        m_messages.answer(false);
        quit();
        EXPECT_EQ(m_messages.asked, QStringList{"您真的要退出系统吗？"}) << way;
        EXPECT_TRUE(w.isVisible()) << way;
    }
    // Yes on the menu item quits, which here hides the window.
    m_messages.answer(true);
    item(w, "mnuQuit")->trigger();
    EXPECT_FALSE(w.isVisible());
}

TEST_F(MainWindowTest, FormItemsFollowTheRegistry) {
    // Fakes are registered before the window is built, so their items start enabled.
    registerFake("TfrmCombine");
    registerFake("TfrmRptPay_T");
    TfrmMain w(m_conn);

    int enabled = 0, disabled = 0;
    for (QAction* a : w.findChildren<QAction*>()) {
        const QString formClass = a->property("formClass").toString();
        if (formClass.isEmpty()) continue;
        // Every item carrying a formClass is enabled exactly when the registry knows that class.
        EXPECT_EQ(a->isEnabled(), FormRegistry::instance().knows(formClass)) << formClass.toStdString();
        ++(a->isEnabled() ? enabled : disabled);
    }
    // Both counts must be above zero, showing the loop covered enabled items as well as disabled
    // ones.
    EXPECT_GT(enabled, 0);
    EXPECT_GT(disabled, 0);
    EXPECT_TRUE(w.menuAction("acCombine")->isEnabled());
    EXPECT_TRUE(w.menuAction("acDisassembly")->isEnabled());

    // Items under a name of their own follow the shared action; report labels follow their form.
    QMenu* production = w.menu("mnuProduction");
    ASSERT_NE(production, nullptr);
    for (QAction* a : production->actions())
        if (a->text() == "货品组装" || a->text() == "货品拆卸") {
            EXPECT_TRUE(a->isEnabled()) << a->text().toStdString();
        }
    for (NavigationFrame* frame : w.findChildren<NavigationFrame*>()) {
        const auto& reports = frame->spec().reports;
        // Each navigation frame has one report label per report in its spec, in the same order.
        ASSERT_EQ(reports.size(), frame->reports().size());
        for (int i = 0; i < reports.size(); ++i)
            EXPECT_EQ(frame->reports()[i]->isEnabled(),
                      FormRegistry::instance().contains(reports[i].formClass))
                << reports[i].formClass.toStdString();
    }

    // A form registered after the window was built is picked up when the window is shown.
    QAction* closeOff = nullptr;
    for (QAction* a : w.menu("mnuPOS")->actions())
        if (a->text() == "POS销售日结") closeOff = a;
    ASSERT_NE(closeOff, nullptr);
    registerFake("TfrmPosCloseOff");
    w.show();
    EXPECT_TRUE(closeOff->isEnabled());
}

TEST_F(MainWindowTest, MenusInOrderWithTheirNamedAndHiddenItems) {
    TfrmMain w(m_conn);
    QStringList titles;
    for (QAction* a : w.menuBar()->actions())
        titles << a->text();
    // The menu bar titles must appear in this exact order.
    EXPECT_EQ(titles,
              QStringList({"系统维护(&S)", "基本资料(&B)", "进货管理(&I)", "销售管理(&O)", "生产管理",
                           "库存管理(&D)", "现金银行", "财务管理", "POS收银管理", "经营分析", "帮助"}));
    for (const char* name : {"mnuIN", "mnuOut", "mnuStock", "mnuProduction", "mnuPOS", "mnuService"})
        EXPECT_NE(w.menu(name), nullptr) << name;
    // These items must be visible, while enabling the set is hidden in this state.
    for (const char* name : {"mnuSystemLog", "mnuPPlan", "mnuDrawItem", "mnuMMaterial", "acHelp"})
        EXPECT_TRUE(item(w, name)->isVisible()) << name;
    EXPECT_FALSE(item(w, "mnuEnableAccountSet")->isVisible());
    EXPECT_EQ(item(w, "acHelp")->shortcut(), QKeySequence(Qt::Key_F1));

    // The after-sales submenu holds the client purchase registration, not the sales menu itself.
    EXPECT_TRUE(w.menu("mnuService")->actions().contains(w.menuAction("acClientBuy")));
    EXPECT_FALSE(w.menu("mnuOut")->actions().contains(w.menuAction("acClientBuy")));
    QStringList hidden;
    for (QAction* a : w.menu("mnuStock")->actions())
        if (!a->isVisible()) hidden << a->text();
    // In the stock menu, only the two per-warehouse alarms are hidden.
    EXPECT_EQ(hidden, QStringList({"库存不足报警(分仓库)", "库存积压报警(分仓库)"}));
}

TEST_F(MainWindowTest, DateBoxShowsAndSetsTheBusinessDate) {
    workingState().workDate = QDateTime(QDate(2024, 3, 5), QTime(14, 30));
    TfrmMain w(m_conn);
    // The date box is filled from the working state here, yet stays hidden in the window.
    w.applyStatusLine();
    auto* box = w.findChild<QDateEdit*>("dteDate");
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->isVisibleTo(&w));
    EXPECT_EQ(box->date(), QDate(2024, 3, 5));
    EXPECT_EQ(workingState().workDate, QDateTime(QDate(2024, 3, 5), QTime(14, 30))); // showing keeps it

    // Changing the box writes the new date back into the working state.
    box->setDate(QDate(2024, 4, 1));
    EXPECT_EQ(workingState().workDate.date(), QDate(2024, 4, 1));
}

namespace {

// The start-up dialogs of a switch: the chooser "opens" another set (its state written as the real one
// would), the login succeeds or is cancelled as scripted.
class FakeStartupUi : public StartupUi {
public:
    bool askServerConnection() override { return false; }
    // Writes the other set's name with status 0, as a set not yet in use, and reports success.
    bool chooseAccountSet(Connection&) override {
        workingState().accSetName = "另一帐套";
        workingState().accStatus = 0;
        return true;
    }
    bool loginOperator(Connection&) override {
        if (!loginSucceeds) return false;
        workingState().operatorCode = "02";
        workingState().operatorName = "张三";
        return true;
    }
    // Set by the test: false cancels at the login, true logs in operator 02.
    bool loginSucceeds = false;
};

class MainWindowDbTest : public test::AccountSetTest {
protected:
    void SetUp() override {
        AccountSetTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        QApplication::setQuitOnLastWindowClosed(false);
        // The fixture set is opened as if chosen, and operator 01 is logged in with status 1, so
        // the business menus start enabled.
        ASSERT_TRUE(OpenChosenAccountSet(*m_conn, m_accSetId));
        workingState().operatorCode = "01";
        workingState().operatorName = "系统管理员";
        workingState().accStatus = 1;
    }

    // The three fields of the status line: set status, current set and current operator.
    QStringList status(const TfrmMain& w) { return {w.statusText(0), w.statusText(1), w.statusText(2)}; }
    // Enabled state of the purchase, sales and stock menus, in that order.
    QList<bool> businessMenus(const TfrmMain& w) {
        QList<bool> on;
        for (const char* name : {"mnuIN", "mnuOut", "mnuStock"})
            on << w.menu(name)->menuAction()->isEnabled();
        return on;
    }

    WorkingStateGuard m_state;
    test::ScriptedMessages m_messages;
};

} // namespace

JXC_INSTANTIATE_BACKENDS(MainWindowDbTest);

TEST_P(MainWindowDbTest, CombineAndDisassemblyOpenTheFormWithTheirModuleCode) {
    registerFake("TfrmCombine");
    TfrmMain w(*m_conn);
    w.show();
    // Both actions open the same registered class, each with its own module code and name.
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"acCombine", "frmCombine", "组装单"},
        {"acDisassembly", "frmDisassembly", "拆卸单"},
    };
    for (const auto& [action, code, name] : cases) {
        // Cleared before each trigger, so fields left from the previous case cannot pass the
        // checks.
        seen = {};
        w.menuAction(action)->trigger();
        EXPECT_EQ(seen.moduleCode, code);
        EXPECT_EQ(seen.moduleName, name) << "the module is read on the main connection";
        EXPECT_EQ(seen.parent, &w);
        EXPECT_EQ(seen.conn, m_conn.get());
        EXPECT_TRUE(seen.modal);
        EXPECT_TRUE(seen.form.isNull()) << "released when closed";
    }
}

TEST_P(MainWindowDbTest, SwitchesUpdateTheStatusLineOnlyWhenTheyHappen) {
    FakeStartupUi ui;
    TfrmMain w(*m_conn, &ui);
    w.applyStatusLine();
    const QStringList before = {"帐套状态：已启用", "当前帐套：测试帐套", "当前操作员：系统管理员"};
    EXPECT_EQ(status(w), before);
    EXPECT_EQ(businessMenus(w), QList<bool>({true, true, true}));

    // Cancelled at the login: the previous set, operator and status line stay.
    item(w, "mnuSwitchAccountSet")->trigger();
    EXPECT_EQ(status(w), before);
    EXPECT_EQ(workingState().accSetName, "测试帐套");
    EXPECT_EQ(workingState().accStatus, 1);
    item(w, "mnuChangeOperator")->trigger();
    EXPECT_EQ(status(w), before);

    // Switched to a set not yet in use: its state shows and the business menus close.
    ui.loginSucceeds = true;
    item(w, "mnuSwitchAccountSet")->trigger();
    EXPECT_EQ(status(w), QStringList({"帐套状态：未启用", "当前帐套：另一帐套", "当前操作员：张三"}));
    EXPECT_EQ(businessMenus(w), QList<bool>({false, false, false}));
}

TEST_P(MainWindowDbTest, EnablingTheSetOpensTheBusinessMenus) {
    workingState().accStatus = 0;
    TfrmMain w(*m_conn);
    w.applyStatusLine();
    ASSERT_EQ(businessMenus(w), QList<bool>({false, false, false}));

    // Only a system manager may enable it.
    addOperator("02", "张三");
    workingState().operatorCode = "02";
    item(w, "mnuEnableAccountSet")->trigger();
    // The expected message ends with a space.
    EXPECT_EQ(m_messages.lastText(), "您没有授权使用该功能！ ");
    EXPECT_EQ(businessMenus(w), QList<bool>({false, false, false}));

    workingState().operatorCode = "01";
    item(w, "mnuEnableAccountSet")->trigger();
    EXPECT_EQ(businessMenus(w), QList<bool>({true, true, true}));
    EXPECT_EQ(w.statusText(0), "帐套状态：已启用");
    // Status 1 is stored for this set in S_AccountInfo.
    EXPECT_EQ(count("SELECT Status FROM S_AccountInfo WHERE AccountId = :id", {{"id", m_accSetId}}), 1);
}

// The dictionary editor stands outside the form chain: it is made with the main connection itself.
TEST_P(MainWindowDbTest, StandaloneWindowsAreMadeWithTheMainConnection) {
    Connection* given = nullptr;
    bool shown = false;
    // Records the connection it was given and, on the first pass of the event loop, whether the
    // window is visible, then rejects it so the trigger returns.
    FormRegistry::instance().addStandalone("TSysView", [&](Connection& conn, QWidget* parent) {
        given = &conn;
        auto* window = new QDialog(parent);
        QTimer::singleShot(0, window, [&shown, window] {
            shown = window->isVisible();
            window->reject();
        });
        return window;
    });
    TfrmMain w(*m_conn);
    w.show();
    w.toggleSystemItems(); // the item is hidden until Ctrl+Alt+Shift+S
    QAction* editor = w.findChild<QAction*>("mnuEditDataDic");
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isEnabled());
    editor->trigger();
    EXPECT_EQ(given, m_conn.get());
    // shown proves the window was actually displayed before it was rejected.
    EXPECT_TRUE(shown);
}
