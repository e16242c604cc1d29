#pragma once

#include <QList>
#include <QString>

namespace jxc {

class Connection;

// A bill whose stored amount (head or a line) lies between cents: what a set holds of the bills saved
// before amounts were kept in cents. They are left as they were saved; the upgrade names them.
struct UnroundedBill {
    QString table; // the head table ("O_Sale1" for a line of O_Sale1Detail too)
    QString billNo;
};
// Every such bill of the current set, in table and number order. False on a database error (the
// reason in conn.lastError()).
bool findUnroundedBills(Connection& conn, QList<UnroundedBill>& found);
// The report the upgrade shows: how many, and their numbers by table.
QString unroundedBillsReport(const QList<UnroundedBill>& found);

} // namespace jxc
