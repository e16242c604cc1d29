#pragma once

#include "bills/engine/BillTransaction.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace jxc {

class Connection;
struct BillKind;

// One kind of bill the data cleanup deletes.
struct CleanupKind {
    QString checkBox;  // the dialog's check box
    QString caption;
    QString name;      // as the admin tool names the kind (the post command's names)
    QString headTable;
    QString lineTable; // empty: a head alone
    int progressStep;
    // The engine's kind whose effects tell what a bill contributed; a till's bills have their own
    // figures (CarriedForward.h) and a kind without effects here.
    const BillKind* kind;
};

// The nineteen kinds in the order a run deletes them.
const QList<CleanupKind>& cleanupKinds();
// By the admin tool's name, ignoring case; nullptr when there is none.
const CleanupKind* findCleanupKind(const QString& name);

// The bills a run deleted and the numbers of those it could not.
struct CleanupOutcome {
    int deleted = 0;
    QStringList failed;
};

// The data cleanup: removes the bills of a period and leaves stock, costs and balances as they are. In
// the transaction of each deleted bill, what the bill had contributed to stock, balances and the tallies
// of bills that remain is kept as carried-forward figures (D_CarriedForward), and the monthly totals
// lose its lines, so the kept figures still equal the remaining bills plus what was carried forward.
class BillCleanup {
public:
    explicit BillCleanup(Connection& conn) : m_conn(conn) {}

    // DeleteBills: every bill of the kind dated from start to end (both whole days, whatever the time)
    // in a transaction of its own. A bill that fails is rolled back, shown as an error naming it, and
    // the next one follows. False when the bills could not be read: the run ends there.
    bool deleteBills(const CleanupKind& kind, const QDate& start, const QDate& end, CleanupOutcome& outcome);
    // One bill: contributions carried forward, monthly totals reduced, lines and head deleted.
    TransactionOutcome deleteBill(const CleanupKind& kind, const QString& billNo);

private:
    Connection& m_conn;
};

} // namespace jxc
