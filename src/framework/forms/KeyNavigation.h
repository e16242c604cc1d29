#pragma once

#include <QObject>
#include <QPointer>

class QKeyEvent;
class QWidget;

namespace jxc {

// Enter, Up and Down move the focus between the controls of a form in tab order, before the controls
// see the key (installed on the application, acting only on keys whose receiver is the focused widget
// inside the host). The control keeps the key where it needs it:
// - Enter: in a grid (any QTableView, or a view over a DataSetModel), a tree (QTreeView) or a memo
//   (QTextEdit, QPlainTextEdit); a focused button keeps Enter as well, so it can be pressed, and so does a
//   control marked with markKeepsEnter.
// - Up and Down (without Ctrl, Alt or Shift):
//   - memo and tree keep both;
//   - a data-aware combo (a QComboBox with a FieldLink) or a look-up combo (a QComboBox whose dynamic
//     property "jxcLookupCombo" is true, see markLookupCombo) keeps both;
//   - a plain QComboBox keeps them while its list is shown;
//   - a view over a DataSetModel keeps Down, and lets Up leave only when its data set is at the first row;
//   - another table (QTableWidget, a QTableView over another model) lets Up leave only from the first row
//     and Down only from the last;
//   - a list (QListView, QListWidget) lets Up leave only from the first item or when none is current,
//     and Down only from the last item.
class KeyNavigation : public QObject {
    Q_OBJECT
public:
    explicit KeyNavigation(QWidget* host);
    ~KeyNavigation() override;

    static void markLookupCombo(QWidget* combo, bool on = true);
    // A control that acts on Enter itself (a prompt's edit that closes its dialog) keeps it.
    static void markKeepsEnter(QWidget* control, bool on = true);

    // Moves the focus from the focused widget to the next (or previous) control of the host's window that
    // takes focus by Tab, wrapping around. False when there is none.
    static bool moveFocus(QWidget* window, bool next);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool handleKey(QWidget* focused, QKeyEvent* key);

    QPointer<QWidget> m_host;
};

} // namespace jxc
