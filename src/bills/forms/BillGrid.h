#pragma once

#include "framework/forms/DBGrid.h"

namespace jxc {

// The line grid of a bill: Enter moves on like Tab, over the cells that take input while the grid is
// editable (every visible cell while it is read-only); moving on from the last cell of the last row, or
// Down on the last row, asks for a new line (lineWanted) and goes to its first input cell.
class BillGrid : public DBGrid {
    Q_OBJECT
public:
    explicit BillGrid(QWidget* parent = nullptr);

    // Moves to the next (previous) cell as Enter does.
    void moveToNextInput(bool forward = true);
    void moveLikeTab(bool forward) override { moveToNextInput(forward); }
    // The first cell of the row that takes input (the first visible one while read-only).
    void goToFirstInput(int row);

Q_SIGNALS:
    // The user moved past the last line of an editable grid; the form appends one (or not).
    void lineWanted();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool takesInput(int row, int column) const;
};

} // namespace jxc
