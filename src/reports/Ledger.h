#pragma once

#include "framework/QueryConditions.h"

#include <QDate>
#include <QString>

namespace jxc {
class Connection;
class DataSet;
} // namespace jxc

namespace jxc::reports {

class ReportEngine;

// The argument list of the balance procedures: "'start','end','condition'", the condition (program-built,
// its values literals) with its quotes doubled since it travels inside a quoted argument; "1=1" for none.
QString ledgerArguments(const QDate& start, const QDate& end, const QString& condition);

// A ledger summary's search: the conditions must hold a "BillDate" row, which gives the window and is
// taken out of the kept conditions (the next search asks for the dates again); the other rows become
// the procedure's condition. Re-runs even when nothing changed. False with the message
// "请选择起始日期进行查询！ " in error when the date row is missing (nothing run), or the reason of a
// failure (the previous rows stay).
bool searchLedgerSummary(ReportEngine& engine, QList<QueryCondition>& conditions, const QString& caption,
                         DataSet& result, QString* error);

// A ledger detail's query: the movements of partner `partnerId` (0: every partner) from start to end,
// then the balance procedure over the same days and the running balances. Leaves the engine's condition
// and caption those of the query.
bool runLedgerDetail(ReportEngine& engine, DataSet& result, const QDate& start, const QDate& end, int partnerId,
                     QString* error = nullptr);

// The running balances of a ledger detail's rows: for every partner the procedure returned, an opening
// row ("上期结存", its Amount_Start) followed by its movements in date order, each EndAmount the balance
// after it (SAmount + balance - RAmount - CAmount); a row carrying only the key separates one partner
// from the next. Then the rows are sorted by partner. Nothing is written to the database.
bool RunningBalance(DataSet& result, DataSet& totals, const QString& partner);

// The cash and bank detail's query: the movements of account `bankId` (0: every account) from start to
// end, then BankInOut over the same days and the running balances.
bool runBankDetail(ReportEngine& engine, DataSet& result, const QDate& start, const QDate& end, int bankId,
                   QString* error = nullptr);

// The running balances of the cash and bank detail: for every account BankInOut returned, an opening
// row ("期初结存", its Amount_Start) followed by its movements in the result's order (the detail's
// statement returns them by date and number), each EndAmount the balance
// after it (AddAmount + balance - DecAmount), all numbered by RecNo; after the last account one closing
// row ("期未结存") with the final balance. Then the rows are sorted by RecNo.
bool BankRunningBalance(DataSet& result, DataSet& totals);

// Printing leaves out the separator rows: the filter on the partner's code, and its removal.
void filterLedgerSeparators(DataSet& result, const QString& partner, bool on);

} // namespace jxc::reports
