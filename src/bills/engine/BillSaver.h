#pragma once

#include "BillTransaction.h"

#include <QDate>
#include <QString>

namespace jxc {

class BillDocument;
class Connection;
class DataSet;
struct BillKind;

// What a save came to.
struct SaveResult {
    enum Status {
        Saved,   // stored and committed; the document shows the stored bill
        Stopped, // a check or a missing number stopped it; nothing stays written (message shown)
        Failed   // the transaction failed and was rolled back; errorText says why
    };
    Status status = Stopped;
    QString billNo;
    QString errorText;
    DbError dbError;
    int attempts = 0;
    bool wasNewBill = false;
};

// The save frame and deletion of a bill, over its document and kind. A form calls save() and
// deleteShown() from its actions; tools and tests may call saveBill() to skip the date question and
// the failure box.
class BillSaver {
public:
    explicit BillSaver(BillDocument& doc) : m_doc(doc) {}

    // SaveBill: posts pending edits, keeps the goods lines, totals the head, runs the kind's checks
    // (their messages shown), takes a number for a new bill when it has none (before the transaction),
    // then in one transaction: lock the goods of the stored and new lines, reverse and delete the
    // stored version of a modified bill, insert head and lines, run the effects. On success the
    // document shows the stored bill in browse state; otherwise it stays in its editing state.
    SaveResult saveBill();

    // acSave: the bill-date question, SaveBill, the log entry, and the failure box.
    SaveResult save();

    // acDel: the kind's refusals (other bills pointing at the bill among them, checked again inside the
    // transaction), the question (when askFirst), then the stored bill reversed and deleted in one
    // transaction; the document then shows the following bill. False when nothing was deleted.
    bool deleteShown(bool askFirst = true);

    // The failure box of a save: the duplicate-number text for a duplicate key, else the reason.
    static void ShowSaveError(const SaveResult& result);
    static QString saveErrorMessage(const SaveResult& result);

    // True when the date is at most 7 days after the server's date and time, or the user agrees.
    static bool ConfirmBillDate(Connection& conn, const QDate& billDate);

private:
    bool validate();
    void refreshTallies(DataSet& storedHead, DataSet& storedLines);

    BillDocument& m_doc;
};

// Reverses and deletes a stored bill in one transaction of its own (DeleteBill without the form). The
// kind's refusal for a bill that other bills point at stops it; its text goes to `refusal` when given.
TransactionOutcome DeleteStoredBill(Connection& conn, const BillKind& kind, const QString& billNo,
                                    QString* refusal = nullptr);

} // namespace jxc
