#pragma once

namespace jxc {

class BillDocument;
class Connection;
class DataSet;

// True when the client has a credit limit (not 0) and its open receivable (Receive - PreReceive)
// plus the amount is above it. A credit of 0 is no limit; an unknown client is never over.
bool CreditExceeded(Connection& conn, int clientId, double amount);

// Walks the goods lines from the first; at the first whose Price is below the goods' current cost it
// shows the refusal naming the goods and answers true.
bool FindBelowCost(Connection& conn, DataSet& lines);

} // namespace jxc
