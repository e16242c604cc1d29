#pragma once

#include <QString>

namespace jxc {

class Connection;
struct BillKind;

// Previous and next by the order of the bill numbers (fixed width, so creation order within one prefix).
// With no number shown both give the greatest stored number. Empty when there is none in that direction
// (or on a database error, the reason in conn.lastError()).
QString PreviousBillNo(Connection& conn, const BillKind& kind, const QString& shown);
QString NextBillNo(Connection& conn, const BillKind& kind, const QString& shown);

} // namespace jxc
