/*
 * An application-wide event filter turns Enter, Up and Down into focus moves within one host form.
 * eventFilter accepts only key presses delivered first to the focused widget inside the host.
 * handleKey finds the control that owns that widget and decides, through arrowLeaves and the
 * widget-kind tests, whether the control keeps the key. Otherwise moveFocus walks the focus chain
 * to the next tab-focusable control outside it. Two dynamic properties, set by the mark functions,
 * let single widgets keep their keys.
 */
#include "KeyNavigation.h"

#include "db/DataSetModel.h"
#include "db/forms/FieldLink.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractProxyModel>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QListView>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTextEdit>
#include <QTreeView>

namespace jxc {

namespace {

const char* const kLookupProperty = "jxcLookupCombo";
const char* const kKeepEnterProperty = "jxcKeepsEnter";

// The control a focused widget belongs to: a grid's cell editor belongs to the grid, a combo's line
// edit to the combo.
QWidget* owningControl(QWidget* focused, QWidget* host) {
    // The walk ends at the host, so a view or combo outside the form is never taken as the
    // control; with no such ancestor the focused widget itself is the control.
    for (QWidget* w = focused; w && w != host->parentWidget(); w = w->parentWidget()) {
        if (qobject_cast<QAbstractItemView*>(w) || qobject_cast<QComboBox*>(w) ||
            qobject_cast<QTextEdit*>(w) || qobject_cast<QPlainTextEdit*>(w))
            return w;
        if (w == host) break;
    }
    return focused;
}

DataSetModel* dataSetModelOf(QAbstractItemView* view) {
    QAbstractItemModel* model = view->model();
    // Unwraps any chain of proxy models, so e.g. a sort proxy over a DataSetModel still counts as
    // data-aware.
    while (auto* proxy = qobject_cast<QAbstractProxyModel*>(model))
        model = proxy->sourceModel();
    return qobject_cast<DataSetModel*>(model);
}

bool isMemo(QWidget* w) {
    return qobject_cast<QTextEdit*>(w) || qobject_cast<QPlainTextEdit*>(w);
}

bool isGrid(QWidget* w) {
    auto* view = qobject_cast<QAbstractItemView*>(w);
    // A QTableView counts as a grid whatever its model; other views count only over a
    // DataSetModel.
    return view && (qobject_cast<QTableView*>(view) || dataSetModelOf(view));
}

bool isBoundCombo(QComboBox* combo) {
    // Either the lookup marker or a FieldLink as a direct child makes the combo keep its arrows.
    return combo->property(kLookupProperty).toBool() ||
           combo->findChild<FieldLink*>(QString(), Qt::FindDirectChildrenOnly) != nullptr;
}

// Whether Up (up) or Down leaves the control; a control that is not listed always lets it go.
bool arrowLeaves(QWidget* control, bool up, Qt::KeyboardModifiers modifiers) {
    if (isMemo(control) || qobject_cast<QTreeView*>(control)) return false;
    if (auto* combo = qobject_cast<QComboBox*>(control)) {
        if (isBoundCombo(combo)) return false;
        // Keys normally reach the shown list itself; the combo keeps any that come to it meanwhile.
        return !(combo->view() && combo->view()->isVisible()) && !(modifiers & Qt::AltModifier);
    }
    auto* view = qobject_cast<QAbstractItemView*>(control);
    if (!view) return true;
    if (DataSetModel* model = dataSetModelOf(view)) {
        // Down always stays in a data-set view; Up leaves on an empty set or at row 0 or less.
        if (!up) return false;
        const DataSet* ds = model->dataSet();
        return !ds || ds->IsEmpty() || ds->currentRow() <= 0;
    }
    const int rows = view->model() ? view->model()->rowCount(view->rootIndex()) : 0;
    const int row = view->currentIndex().isValid() ? view->currentIndex().row() : -1;
    // With 5 rows, Up leaves at row 0 or with no current row (-1) and Down at row 4; in an empty
    // table Down leaves too, since -1 >= -1.
    if (qobject_cast<QTableView*>(view)) return up ? row <= 0 : row >= rows - 1;
    // Down needs exactly the last row, so with no current item (-1) Down stays unless the list is
    // empty.
    if (qobject_cast<QListView*>(view)) return up ? row <= 0 : row == rows - 1;
    return true;
}

bool acceptsTabFocus(QWidget* w, QWidget* window) {
    // Widgets with a focus proxy are skipped so the proxy's target is reached on its own; only
    // enabled widgets visible in the same window qualify.
    return (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !w->focusProxy() && w->isEnabled() &&
           w->isVisibleTo(window) && w->window() == window;
}

} // namespace

KeyNavigation::KeyNavigation(QWidget* host) : QObject(host), m_host(host) {
    // Installed on the application so keys are seen before the focused child handles them; the
    // destructor removes it.
    if (qApp) qApp->installEventFilter(this);
}

KeyNavigation::~KeyNavigation() {
    if (qApp) qApp->removeEventFilter(this);
}

void KeyNavigation::markLookupCombo(QWidget* combo, bool on) {
    if (combo) combo->setProperty(kLookupProperty, on);
}

void KeyNavigation::markKeepsEnter(QWidget* control, bool on) {
    if (control) control->setProperty(kKeepEnterProperty, on);
}

bool KeyNavigation::moveFocus(QWidget* window, bool next) {
    QWidget* from = QApplication::focusWidget();
    if (!window || !from || from->window() != window) return false;
    QWidget* control = owningControl(from, window);
    QWidget* w = from;
    // The focus chain is a ring; bound the walk in case it is broken.
    for (int guard = 0; guard < 10000; ++guard) {
        w = next ? w->nextInFocusChain() : w->previousInFocusChain();
        if (!w || w == from) return false;
        // Skips widgets inside the current control (a combo's line edit, a grid's editor) and the
        // ancestors of the focused widget, so the focus really leaves the control.
        if (w == control || control->isAncestorOf(w) || w->isAncestorOf(from)) continue;
        if (!acceptsTabFocus(w, window)) continue;
        w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }
    return false;
}

bool KeyNavigation::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !m_host) return false;
    auto* focused = qobject_cast<QWidget*>(watched);
    // Only the first delivery, to the focused widget itself; a key the widget ignores travels up again.
    if (!focused || focused != QApplication::focusWidget()) return false;
    if (focused != m_host && !m_host->isAncestorOf(focused)) return false;
    return handleKey(focused, static_cast<QKeyEvent*>(event));
}

bool KeyNavigation::handleKey(QWidget* focused, QKeyEvent* key) {
    QWidget* control = owningControl(focused, m_host);
    // The keypad flag is cleared so the keypad's Enter and arrows act like the main ones.
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (isGrid(control) || qobject_cast<QTreeView*>(control) || isMemo(control) ||
            qobject_cast<QAbstractButton*>(control) || control->property(kKeepEnterProperty).toBool())
            return false;
        // Enter is consumed even when moveFocus finds no target.
        moveFocus(m_host->window(), true);
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down: {
        // Ctrl- and Shift-arrows go to the control untouched.
        if (mods & (Qt::ControlModifier | Qt::ShiftModifier)) return false;
        const bool up = key->key() == Qt::Key_Up;
        if (!arrowLeaves(control, up, mods)) return false;
        // Alt-arrows never move the focus; for a plain combo arrowLeaves has already refused them.
        if (mods & Qt::AltModifier) return false;
        // Up moves backward and Down forward along the focus chain.
        moveFocus(m_host->window(), !up);
        return true;
    }
    default:
        return false;
    }
}

} // namespace jxc
