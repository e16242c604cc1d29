#pragma once

#include <QJsonValue>
#include <QString>

namespace jxc {
class BillDocument;
}

namespace jxc::cli {

// The top members of a payment or receipt in the posting format. Each answers an empty text when it
// was done, else the refusal.

// "pick": true takes every open bill of the head's partner in the open-bill list's order (BillDate,
// BillNo); a bill number, or an array of them, takes those bills. Each becomes a line without amount.
QString pickOpenBills(BillDocument& doc, const QJsonValue& pick);

// "allocate": true spreads the head's Amount over the lines as "自动分配" does; without a "pick" every
// open bill of the partner is taken first, and the save takes them again inside its transaction (the
// open bills as they are then). Only for a bill given without lines.
QString allocateAmount(BillDocument& doc, const QJsonValue& pick, bool hasLines);

} // namespace jxc::cli
