#pragma once

#include <QDate>
#include <QString>

namespace jxc {

class Connection;

// A bill number: the trimmed prefix and machine code, the date as YYYYMMDD and the sequence as four
// digits. A sequence of five digits or more keeps the number at 17 characters by cutting the text
// before it to 17 - its length.
QString formatBillNo(const QString& prefix, const QString& machineId, const QDate& date, qint64 num);

// Takes the next number of a kind of bill (a BillID of B_BillNo), or an empty text when none could be
// taken (no such kind, a database error; the reason in conn.lastError()). The counter restarts at 1
// on the first number of a new server day; a counter dated later than today is used as it stands.
// The read and the advance run in one short transaction of their own that holds the counter row, so
// two desktops never receive the same number. Refused (empty) while conn has a transaction open:
// the counter row would stay locked until that transaction ends, and a rollback would hand the same
// number out again; take the number before starting the save.
QString NewBillNo(Connection& conn, const QString& billId);

// The same number, taken inside the transaction conn has open (empty without one): the counter row
// stays held until that transaction ends and a rollback gives the number back. For writes that must
// take no number unless they succeed (a close-off's bills, a POS bill); keep such transactions short.
QString TakeBillNoInTransaction(Connection& conn, const QString& billId);

} // namespace jxc
