#pragma once

#include <QString>
#include <QVariant>

namespace jxc {

class Connection;
class DataSet;

// The client's open receivable (Receive - PreReceive) as the credit sale's arrears label shows it:
// two decimals; "0.00" for no client.
QString ClientArrearText(Connection& conn, int clientId);
// The client's payment terms in days; invalid when the client does not exist.
QVariant ClientTermDays(Connection& conn, int clientId);
// A credit sale head is charged in full when its amount less what was returned against it is not above
// what was received.
bool SaleIsCharged(const DataSet& head);
// True when the stored credit sale still has something to receive (amount above received + returned).
bool SaleHasOpenAmount(Connection& conn, const QString& billNo);

} // namespace jxc
