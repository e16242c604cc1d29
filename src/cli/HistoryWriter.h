#pragma once

#include "TradeHistory.h"

#include <QString>

#include <functional>

namespace jxc {
class Connection;
}

namespace jxc::cli {

using HistoryProgress = std::function<void(const QString&)>;

// Reads what a history needs from the open set: its numbering rows and the opening balances of the two
// accounts (the receipt account is added when missing). Refuses (false, with the reason in `why`) a set
// that already holds goods, partners, stores, salesmen or bills of the kinds generated.
bool prepareHistory(Connection& conn, QHash<QString, NumberingRow>& numbering, HistoryMaster& master,
                    double& cashOpening, double& receiptOpening, QString* why);

// The master rows of a history. With `finalFigures` the goods, clients and suppliers carry the figures
// the history leaves (cost, last dates, balances); without, the figures before any bill.
bool writeHistoryMaster(Connection& conn, const TradeHistory& history, bool finalFigures);

// The bulk path: the bills' rows with their computed columns and tallies, the stock rows, the account
// balances and the numbering counters, in large multi-row statements. Runs inside the caller's
// transaction, after writeHistoryMaster with final figures.
bool writeHistoryBills(Connection& conn, const TradeHistory& history, const QString& operatorName,
                       const HistoryProgress& progress);

} // namespace jxc::cli
