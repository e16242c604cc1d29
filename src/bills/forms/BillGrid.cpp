/*
 * Walks the bill's line grid the way Enter and Tab move. takesInput decides which cells count.
 * moveToNextInput steps across columns and rows, and past the last cell of an editable grid it
 * emits lineWanted, landing on the new row only if the row count grew. keyPressEvent gives a plain
 * Down on the last row the same line request and leaves every other key to DBGrid.
 */
#include "BillGrid.h"

#include "framework/forms/DBGridModel.h"

#include <QKeyEvent>

namespace jxc {

BillGrid::BillGrid(QWidget* parent) : DBGrid(parent) {
    setEnterMovesLikeTab(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

bool BillGrid::takesInput(int row, int column) const {
    if (isColumnHidden(column)) return false;
    // While read-only, every visible cell counts, so a browsed bill can still be walked with
    // Enter. Otherwise only cells the model flags as editable count.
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
    // With no current cell, starting one step outside the row (column -1 forward, columns
    // backward) makes the first step land on column 0 or on the last column.
    int column = cur.isValid() ? cur.column() : (forward ? -1 : columns);
    // The walk is capped at twice the column count. With 5 columns at most 10 cells are tried, and
    // after that the current cell stays where it was.
    for (int steps = 0; steps < columns * 2; ++steps) {
        column += forward ? 1 : -1;
        if (column >= columns) {
            if (row + 1 >= gridModel()->rowCount()) {
                if (isReadOnly()) return;
                const int rows = gridModel()->rowCount();
                Q_EMIT lineWanted();
                // The form may decline to append. Only a grown row count means a line was added,
                // and its row index is the old count.
                if (gridModel()->rowCount() > rows) goToFirstInput(rows);
                return;
            }
            ++row;
            column = -1;
            continue;
        }
        if (column < 0) {
            // Moving backward from the first cell of row 0 stops there and does not wrap.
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
    const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (event->key() == Qt::Key_Down && plain && !isReadOnly() && currentIndex().isValid() &&
        currentIndex().row() + 1 == gridModel()->rowCount()) {
        const int rows = gridModel()->rowCount();
        const int column = currentIndex().column();
        Q_EMIT lineWanted();
        // The new line keeps the column the cursor was in, unlike Enter, which goes to the first
        // input cell.
        if (gridModel()->rowCount() > rows) setCurrentIndex(gridModel()->index(rows, column));
        event->accept();
        return;
    }
    DBGrid::keyPressEvent(event);
}

} // namespace jxc
