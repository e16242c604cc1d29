#include "BillGrid.h"

#include "framework/forms/DBGridDelegate.h"
#include "framework/forms/DBGridModel.h"

#include <QKeyEvent>

namespace jxc {

namespace {

// Enter inside a cell editor: the value is committed, then the grid moves on as Enter does.
class BillGridDelegate : public DBGridDelegate {
public:
    explicit BillGridDelegate(BillGrid* grid) : DBGridDelegate(grid), m_grid(grid) {}

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
                !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
                auto* editor = qobject_cast<QWidget*>(object);
                Q_EMIT commitData(editor);
                Q_EMIT closeEditor(editor, QAbstractItemDelegate::NoHint);
                m_grid->moveToNextInput(!(key->modifiers() & Qt::ShiftModifier));
                return true;
            }
        }
        return DBGridDelegate::eventFilter(object, event);
    }

private:
    BillGrid* m_grid;
};

} // namespace

BillGrid::BillGrid(QWidget* parent) : DBGrid(parent) {
    setItemDelegate(new BillGridDelegate(this));
    setEnterMovesLikeTab(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

bool BillGrid::takesInput(int row, int column) const {
    if (isColumnHidden(column)) return false;
    if (isReadOnly()) return true;
    return gridModel()->flags(gridModel()->index(row, column)) & Qt::ItemIsEditable;
}

void BillGrid::goToFirstInput(int row) {
    for (int c = 0; c < gridModel()->columnCount(); ++c) {
        if (takesInput(row, c)) {
            setCurrentIndex(gridModel()->index(row, c));
            return;
        }
    }
}

void BillGrid::moveToNextInput(bool forward) {
    const int columns = gridModel()->columnCount();
    if (columns == 0 || gridModel()->rowCount() == 0) return;
    const QModelIndex cur = currentIndex();
    int row = cur.isValid() ? cur.row() : 0;
    int column = cur.isValid() ? cur.column() : (forward ? -1 : columns);
    for (int steps = 0; steps < columns * 2; ++steps) {
        column += forward ? 1 : -1;
        if (column >= columns) {
            if (row + 1 >= gridModel()->rowCount()) {
                if (isReadOnly()) return;
                const int rows = gridModel()->rowCount();
                Q_EMIT lineWanted();
                if (gridModel()->rowCount() > rows) goToFirstInput(rows);
                return;
            }
            ++row;
            column = -1;
            continue;
        }
        if (column < 0) {
            if (row == 0) return;
            --row;
            column = columns;
            continue;
        }
        if (takesInput(row, column)) {
            setCurrentIndex(gridModel()->index(row, column));
            return;
        }
    }
}

void BillGrid::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (enter && plain && state() != EditingState) {
        moveToNextInput(!(event->modifiers() & Qt::ShiftModifier));
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Down && plain && !isReadOnly() && currentIndex().isValid() &&
        currentIndex().row() + 1 == gridModel()->rowCount()) {
        const int rows = gridModel()->rowCount();
        const int column = currentIndex().column();
        Q_EMIT lineWanted();
        if (gridModel()->rowCount() > rows) setCurrentIndex(gridModel()->index(rows, column));
        event->accept();
        return;
    }
    DBGrid::keyPressEvent(event);
}

} // namespace jxc
