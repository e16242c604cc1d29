#pragma once

#include "TradeHistory.h"

#include <QJsonObject>

namespace jxc::cli {

// A planned bill in the posting format (BillPoster): the partner, store, salesman and accounts by
// code, the number and date as typed, the lines as a user enters them (a return's line by the sale
// line it names, a receipt's by the sale it collects).
QJsonObject historyBillJson(const HistoryBill& bill, const HistoryMaster& master);

} // namespace jxc::cli
