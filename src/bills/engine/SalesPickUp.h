#pragma once

#include <QString>

namespace jxc {

class BillDocument;

// Pick-up of a source bill into the edited sales bill, as the purchase pick-up does (see
// PickUpFromSource): the open lines, the open quantity, linked to the source line; a source already in
// the bill adds nothing; refusals shown.

// A credit sale picks up a sales order of its client (and the order's salesman); each line takes the
// goods' current cost.
bool PickUpSalesOrder(BillDocument& sale, const QString& orderBillNo);
// A sales return picks up a credit or cash sale of its client, each line with the sale line's cost.
bool PickUpSale(BillDocument& ret, const QString& saleBillNo);

// One open line of a source bill (tools entering a line by its source).
bool PickUpSalesOrderLine(BillDocument& sale, const QString& orderBillNo, int itemNo);
bool PickUpSaleLine(BillDocument& ret, const QString& saleBillNo, int itemNo);

} // namespace jxc
