#pragma once

#include <QString>

namespace jxc {

class BillDocument;

// Pick-up of a source bill into the edited bill: one line per open source line, with the open quantity
// and the source's goods, price, discount and tax rate, linked to the source line. A source already
// present in the bill adds nothing. False when nothing was added (not editing, no supplier, nothing
// open, a database error); the refusals of the forms are shown.

// A purchase picks up a purchase order of its supplier (and the order's salesman).
bool PickUpOrder(BillDocument& buy, const QString& orderBillNo);
// A purchase return picks up a purchase of its supplier.
bool PickUpBuy(BillDocument& ret, const QString& buyBillNo);

// One open line of a source bill, appended as the pick-up would add it (tools entering a line by its
// source). False when that line is not open, not found or already in the bill.
bool PickUpOrderLine(BillDocument& buy, const QString& orderBillNo, int itemNo);
bool PickUpBuyLine(BillDocument& ret, const QString& buyBillNo, int itemNo);

} // namespace jxc
