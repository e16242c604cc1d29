#pragma once

#include "bills/engine/BillDocument.h"

#include <QString>
#include <QStringList>

namespace jxc {

class Connection;
class DataSet;
struct SettlementTerms;

// The rules of a payment or receipt being edited (a BillDocument of paymentKind() or receiptKind()):
// the partner's open bills, the lines that allocate the amount to them, and the automatic allocation.

// The partner's open bills (the total above what is settled and returned) in the list's order, by
// BillDate then BillNo: BillNo, BillDate, TotalAmount, TakeAmount, ReturnAmount, the open amount
// (NotPayAmount / NotChargeAmount, to cents) and an empty check mark IsSelected. Bills already on a
// line of the document are not offered again. False on a database error.
bool OpenBills(BillDocument& doc, int partnerId, DataSet& out);

// The empty data set the selection list fills with the chosen bills.
bool PrepareChosenBills(BillDocument& doc, DataSet& chosen);

// The check marks of an open-bill list: the current row's toggles between "√" and empty; all rows
// marked or cleared at once; the marked rows copied, in the list's order, into the prepared set.
void ToggleMark(DataSet& list);
void MarkAll(DataSet& list, bool marked);
int CopyMarkedBills(DataSet& list, DataSet& chosen);

// Blank lines go, then a line per row of `chosen` (in its order) names that bill with its figures and
// no amount; a bill already on a line is not added twice. The number of lines added.
int AppendChosenBills(BillDocument& doc, DataSet& chosen);

// One open bill of the head's partner by its number, appended as the selection list would add it.
// False when it is not an open bill of the partner or is already on a line.
bool AppendOpenBill(BillDocument& doc, const QString& billNo);

// Entry from a bill: the document was just made new; the bill's partner goes into the head (id and
// name) and its one line, with its open amount, replaces the blank lines. False when there is no such
// bill.
bool PresetBill(BillDocument& doc, const QString& billNo);

// "自动分配": the head's amount is spread over the lines naming bills, from the first, each taking
// at most its open amount; once the amount is used up the remaining lines get 0. Whatever is left is
// not allocated (the save then refuses the difference). A zero amount shows the request to type one
// and answers false (the lines are still set to 0). Unless an amount is typed into a line first, the
// save makes the allocation again inside its transaction, as `atSave` says (over these lines, or over
// every open bill of the partner at that moment), so that other desktops settling the same bills
// meanwhile never make it fail.
bool AutoAllocate(BillDocument& doc, AutoAllocation atSave = AutoAllocation::OverLines);

} // namespace jxc
