#pragma once

#include <QString>

namespace jxc {

class AddEditRecord;

// An opening balance that feeds a running balance (clients' FirstReceive/Receive, suppliers'
// FirstPay/Payable, accounts' FirstAmount/Amount). A new row starts with running = opening; an edit
// moves the running balance by (new opening - opening as read), nulls counting as 0. The edit is
// applied in the database (running + difference) in the save's transaction, so what bills have added
// meanwhile is kept. With managerOnly, an operator who is not a system manager cannot change the
// opening balance: the save keeps the value as read.
void attachOpeningBalance(AddEditRecord& record, const QString& openingField, const QString& runningField,
                          bool managerOnly);

// Whether the logged-in operator may change a manager-only opening balance (the editor's state).
bool OpeningBalanceEditable(AddEditRecord& record);

} // namespace jxc
