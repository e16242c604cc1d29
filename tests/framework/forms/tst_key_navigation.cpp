// Enter, Up and Down between the controls of a form, and where a control keeps them.
#include "db/DataSet.h"
#include "db/DataSetModel.h"
#include "db/forms/FieldLink.h"
#include "framework/forms/CommonBase.h"
#include "framework/forms/KeyNavigation.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <functional>

using namespace jxc;

namespace {

// Fixture with eleven named controls in one vertical layout, in tab order: first, edit, grid,
// memo, tree, strings, list, combo, lookup, bound, last. The grid shows a three-row dataset (Id 1
// to 3) through a model, and "bound" is linked to that dataset's Id field.
class NavigationTest : public ::testing::Test {
public:
    void SetUp() override {
        ds.addField("Id", FieldType::Integer);
        // The dataset must be open before rows can be appended. ASSERT stops the setup here if it
        // cannot open.
        ASSERT_TRUE(ds.open());
        for (int i = 1; i <= 3; ++i) {
            ds.Append();
            ds.FieldByName("Id").setAsInteger(i);
            ds.Post();
        }
        // Leaves the dataset on its first record, so grid cases without a prepare step start from
        // row 0.
        ds.First();

        // Tab order is the order of creation.
        auto* layout = new QVBoxLayout(&form);
        // Returns the pointer with the type it was given, so it can be stored in the typed
        // members. The object name matters because press reports focus by name and the test body
        // finds widgets with findChild by name.
        auto add = [&](auto* w, const char* name) {
            w->setObjectName(name);
            layout->addWidget(w);
            return w;
        };
        first = add(new QLineEdit, "first");
        edit = add(new QLineEdit, "edit");
        grid = add(new QTableView, "grid");
        grid->setModel(&model);
        memo = add(new QPlainTextEdit, "memo");
        tree = add(new QTreeWidget, "tree");
        // Three rows, so row 2 is the last; the "Down from the last row" case depends on this.
        strings = add(new QTableWidget(3, 2), "strings");
        list = add(new QListWidget, "list");
        list->addItems({"a", "b", "c"});
        combo = add(new QComboBox, "combo");
        combo->addItems({"x", "y", "z"});
        lookup = add(new QComboBox, "lookup");
        lookup->addItems({"x", "y"});
        // The cases expect this combo to keep Up and Down, while the plain "combo" above passes
        // them on as navigation.
        KeyNavigation::markLookupCombo(lookup);
        bound = add(new QComboBox, "bound");
        bound->addItems({"1", "2", "3"});
        // The link to the Id field makes this a data-aware combo, which the cases expect to keep
        // Down.
        new FieldLink(&ds, "Id", bound);
        last = add(new QLineEdit, "last");

        // Showing, activating and processing events lets setFocus succeed later; press gives up
        // with a message if the focus is not taken.
        form.show();
        form.activateWindow();
        QApplication::processEvents();
    }

    // Focuses the widget, presses the key there and answers where the focus went.
    QString press(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        // The event loop runs before and after the key so any focus change takes effect before
        // focusWidget is read.
        w->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
        // Returns a readable message instead of failing, so the caller's EXPECT_EQ prints which
        // control refused focus.
        if (QApplication::focusWidget() != w) return "focus not taken by " + w->objectName();
        QKeyEvent event(QEvent::KeyPress, key, mods);
        QApplication::sendEvent(w, &event);
        QApplication::processEvents();
        QWidget* now = QApplication::focusWidget();
        return now ? now->objectName() : QString("<none>");
    }

    // Declaration order matters: model is built from &ds, so ds must come first. Members are
    // destroyed in reverse order, so the form and its views go before the model and the dataset.
    DataSet ds;
    DataSetModel model{&ds};
    TfrmCommonBase form;
    QLineEdit* first = nullptr;
    QLineEdit* edit = nullptr;
    QTableView* grid = nullptr;
    QPlainTextEdit* memo = nullptr;
    QTreeWidget* tree = nullptr;
    QTableWidget* strings = nullptr;
    QListWidget* list = nullptr;
    QComboBox* combo = nullptr;
    QComboBox* lookup = nullptr;
    QComboBox* bound = nullptr;
    QLineEdit* last = nullptr;
};

} // namespace

// All cases run one after another on the same fixture, so state such as current rows carries over
// unless a prepare step sets it. The table shows these rules: Up leaves a grid only from row 0,
// and Down never leaves it, even on the last row. The string grid and the list leave at either
// end. Enter moves on from edits, lists and combos, but stays in grids, memos and trees. Up from
// first wraps to last, and Down from last wraps to first.
TEST_F(NavigationTest, KeysMoveOrStayAsTheControlNeeds) {
    struct Case {
        const char* what;
        const char* widget;
        std::function<void(NavigationTest&)> prepare;
        int key;
        const char* expected;
    };
    auto none = [](NavigationTest&) {};
    // Moves the grid by the dataset's current row, not the view's index.
    auto gridRow = [](int row) { return [row](NavigationTest& t) { t.ds.setCurrentRow(row); }; };
    auto stringRow = [](int row) { return [row](NavigationTest& t) { t.strings->setCurrentCell(row, 0); }; };
    // A row of -1 leaves no item current, which the cases treat like the first item for Up.
    auto listRow = [](int row) { return [row](NavigationTest& t) { t.list->setCurrentRow(row); }; };
    const std::vector<Case> cases = {
        {"Enter in an edit moves on", "edit", none, Qt::Key_Return, "grid"},
        {"keypad Enter as well", "first", none, Qt::Key_Enter, "edit"},
        {"Down in an edit", "first", none, Qt::Key_Down, "edit"},
        {"Up in an edit", "edit", none, Qt::Key_Up, "first"},
        {"Up from the first control wraps", "first", none, Qt::Key_Up, "last"},
        {"Enter stays in a grid", "grid", none, Qt::Key_Return, "grid"},
        {"Down stays in a grid on the last row", "grid", gridRow(2), Qt::Key_Down, "grid"},
        {"Down stays in a grid on the first row", "grid", gridRow(0), Qt::Key_Down, "grid"},
        {"Up stays in a grid below the first row", "grid", gridRow(1), Qt::Key_Up, "grid"},
        {"Up leaves a grid from the first row", "grid", gridRow(0), Qt::Key_Up, "edit"},
        {"Enter stays in a memo", "memo", none, Qt::Key_Return, "memo"},
        {"Down stays in a memo", "memo", none, Qt::Key_Down, "memo"},
        {"Up stays in a memo", "memo", none, Qt::Key_Up, "memo"},
        {"Enter stays in a tree", "tree", none, Qt::Key_Return, "tree"},
        {"Up stays in a tree", "tree", none, Qt::Key_Up, "tree"},
        {"Enter stays in a string grid", "strings", stringRow(1), Qt::Key_Return, "strings"},
        {"string grid: Up from row 1 leaves", "strings", stringRow(0), Qt::Key_Up, "tree"},
        {"string grid: Up from row 2 stays", "strings", stringRow(1), Qt::Key_Up, "strings"},
        {"string grid: Down inside stays", "strings", stringRow(1), Qt::Key_Down, "strings"},
        {"string grid: Down from the last row leaves", "strings", stringRow(2), Qt::Key_Down, "list"},
        {"list: Up from the first item leaves", "list", listRow(0), Qt::Key_Up, "strings"},
        {"list: Up with none current leaves", "list", listRow(-1), Qt::Key_Up, "strings"},
        {"list: Up inside stays", "list", listRow(2), Qt::Key_Up, "list"},
        {"list: Down inside stays", "list", listRow(1), Qt::Key_Down, "list"},
        {"list: Down from the last item leaves", "list", listRow(2), Qt::Key_Down, "combo"},
        {"Enter in a list moves on", "list", listRow(1), Qt::Key_Return, "combo"},
        {"plain combo: Down moves on", "combo", none, Qt::Key_Down, "lookup"},
        {"plain combo: Up moves back", "combo", none, Qt::Key_Up, "list"},
        {"look-up combo keeps Down", "lookup", none, Qt::Key_Down, "lookup"},
        {"look-up combo keeps Up", "lookup", none, Qt::Key_Up, "lookup"},
        {"data-aware combo keeps Down", "bound", none, Qt::Key_Down, "bound"},
        {"Enter in a combo moves on", "lookup", none, Qt::Key_Return, "bound"},
        {"Down from the last control wraps", "last", none, Qt::Key_Down, "first"},
    };
    for (const Case& c : cases) {
        // Labels any failure in this iteration with the case's description.
        SCOPED_TRACE(c.what);
        c.prepare(*this);
        QWidget* w = form.findChild<QWidget*>(c.widget);
        // ASSERT ends the whole test if a case names a widget that does not exist.
        ASSERT_TRUE(w);
        EXPECT_EQ(press(w, c.key), QString(c.expected));
    }
}

// Alt+Down is expected both to keep the focus off the next control and to open the combo's list.
TEST_F(NavigationTest, APlainComboKeepsArrowsWithAltOrWhileItsListIsShown) {
    // Alt+Down is the combo's own: it opens the list instead of moving on.
    EXPECT_NE(press(combo, Qt::Key_Down, Qt::AltModifier), QString("lookup"));
    EXPECT_TRUE(combo->view()->isVisible());
    combo->hidePopup();
    QApplication::processEvents();

    // Starting at index 0 means one Down in the open list should make row 1 current.
    combo->setCurrentIndex(0);
    combo->setFocus();
    combo->showPopup();
    QApplication::processEvents();
    ASSERT_TRUE(combo->view()->isVisible());
    // While the list is shown the keys go to it, wherever the focus is reported.
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : combo;
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(target, &down);
    QApplication::processEvents();
    EXPECT_EQ(combo->view()->currentIndex().row(), 1) << "the list moved";
    combo->hidePopup();
    QApplication::processEvents();
    // Closing the popup is expected to hand the focus back to the combo, not to move it on.
    EXPECT_EQ(QApplication::focusWidget(), combo);
}

// Without navigation, Down moves the grid from row 0 to row 1, and the focus stays on the grid.
TEST_F(NavigationTest, DownInAGridMovesItsRowNotTheFocus) {
    grid->setCurrentIndex(model.index(0, 0));
    EXPECT_EQ(press(grid, Qt::Key_Down), QString("grid"));
    EXPECT_EQ(grid->currentIndex().row(), 1) << "the grid itself handled Down";
}

// Only unmodified arrows navigate here: Shift+Down and Ctrl+Up stay in the edit.
TEST_F(NavigationTest, ShiftedArrowsBelongToTheControl) {
    EXPECT_EQ(press(edit, Qt::Key_Down, Qt::ShiftModifier), QString("edit"));
    EXPECT_EQ(press(edit, Qt::Key_Up, Qt::ControlModifier), QString("edit"));
}

// The second window is a plain QWidget with two edits, not the fixture's form. Return there is
// expected to leave the focus on "a".
TEST_F(NavigationTest, KeysOfAnotherWindowAreLeftAlone) {
    QWidget other;
    auto* layout = new QVBoxLayout(&other);
    auto* a = new QLineEdit;
    a->setObjectName("a");
    auto* b = new QLineEdit;
    b->setObjectName("b");
    layout->addWidget(a);
    layout->addWidget(b);
    other.show();
    other.activateWindow();
    QApplication::processEvents();
    EXPECT_EQ(press(a, Qt::Key_Return), QString("a"));
}
