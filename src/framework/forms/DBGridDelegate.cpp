/*
 * Draws a "…" button in some DBGrid cells, reports clicks on it to the grid, and turns Enter in a
 * cell editor into a Tab-like move. paint, editorEvent and updateEditorGeometry all ask
 * showsButton, so the button is drawn, takes clicks and is kept clear of the editor under the same
 * condition. All three place it with buttonRect, so the drawn area and the clickable area are the
 * same. eventFilter sees the keys of each cell editor and hands the move to the grid only after
 * the editor has been committed and closed.
 */
#include "DBGridDelegate.h"

#include "DBGrid.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace jxc {

DBGridDelegate::DBGridDelegate(DBGrid* grid) : QStyledItemDelegate(grid), m_grid(grid) {}

// Width is the smaller of 18 and half the cell. For a cell whose right edge is at x 99, w is 18,
// so the button starts at 82 and is 17 wide (82..98), one pixel in from the right, top and bottom
// edges; a 20-pixel cell gets a 10-wide button.
QRect DBGridDelegate::buttonRect(const QRect& cell) {
    const int w = qMin(18, cell.width() / 2);
    return QRect(cell.right() - w + 1, cell.top() + 1, w - 1, cell.height() - 2);
}

bool DBGridDelegate::showsButton(const QModelIndex& index) const {
    return m_grid->hasEditButton(index.column()) && !m_grid->isReadOnly() && index == m_grid->currentIndex();
}

void DBGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                           const QModelIndex& index) const {
    if (!showsButton(index)) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // The text is painted only up to the button's left edge, so it never runs under the button.
    QStyleOptionViewItem text = option;
    const QRect button = buttonRect(option.rect);
    text.rect.setRight(button.left() - 1);
    QStyledItemDelegate::paint(painter, text, index);
    QStyleOptionButton opt;
    opt.rect = button;
    opt.text = QStringLiteral("…");
    // The button is drawn with the widget's own style, always raised and enabled, whatever the
    // mouse is doing.
    opt.state = QStyle::State_Enabled | QStyle::State_Raised;
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_PushButton, &opt, painter, widget);
}

bool DBGridDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) {
    // Only a left-button release inside the button rectangle counts; returning true keeps that
    // release from the base delegate's handling.
    if (event->type() == QEvent::MouseButtonRelease && showsButton(index)) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton &&
            buttonRect(option.rect).contains(mouse->position().toPoint())) {
            m_grid->clickEditButton(index);
            return true;
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

void DBGridDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                          const QModelIndex& index) const {
    QStyledItemDelegate::updateEditorGeometry(editor, option, index);
    // The editor is cut back to end just left of the button, so the button stays visible and
    // clickable during editing.
    if (showsButton(index)) { // the button stays clickable while editing
        QRect r = editor->geometry();
        r.setRight(buttonRect(option.rect).left() - 1);
        editor->setGeometry(r);
    }
}

bool DBGridDelegate::eventFilter(QObject* object, QEvent* event) {
    if (event->type() == QEvent::KeyPress && m_grid->enterMovesLikeTab()) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Ctrl+Enter and Alt+Enter are left to the editor; Shift+Enter moves backwards.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            auto* editor = qobject_cast<QWidget*>(object);
            // The value is committed before the editor closes so it reaches the model; NoHint
            // leaves the move to moveLikeTab instead of the view.
            Q_EMIT commitData(editor);
            Q_EMIT closeEditor(editor, QAbstractItemDelegate::NoHint);
            m_grid->moveLikeTab(!(key->modifiers() & Qt::ShiftModifier));
            return true;
        }
    }
    // Every other key, Tab and Escape included, goes through the base delegate's filter.
    return QStyledItemDelegate::eventFilter(object, event);
}

} // namespace jxc
