#pragma once

#include <QString>

namespace jxc {

class BillDocument;

// What the other stock in/out bill shows for the direction of its type: the disabled direction box
// and the caption of the party the goods come from or go to.
struct StockInOutTypeTexts {
    QString ioType;
    QString unitLabel;
};
StockInOutTypeTexts stockInOutTypeTexts(int direction);

// The direction of the type the head names now: 1 in, 0 out, -1 none (no type, or no such type).
int headTypeDirection(BillDocument& doc);

} // namespace jxc
