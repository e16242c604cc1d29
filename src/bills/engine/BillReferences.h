#pragma once

#include <QList>
#include <QString>

#include <functional>

namespace jxc {

class Connection;

// The lines of one kind of bill that point at another bill: a payment's or receipt's at the purchase
// or credit sale it settles, a return's at the line of the purchase or sale it takes back. Deleting the
// bill pointed at (or dropping its line) would leave them pointing at nothing, or at the next bill
// given that number, whose tallies their own deletion would then move.
struct BillReferrer {
    QString lineTable;    // the pointing bill's lines (their BillNo is the pointing bill's)
    QString billColumn;   // the bill pointed at
    QString itemColumn;   // its line; empty when the line points at the whole bill
    QString figureColumn; // a line with 0 here moves nothing and does not count
    QString business;     // "收款" / "付款" / "退货"
    QString caption;      // "收款单" / "付款单" / "退货单"
    QString condition;    // more of the condition over the pointing line (alias r), or empty
};

// The refusal to delete (keptItems null) or modify a stored bill that these lines point at, naming
// the pointing bills; for a modification only lines pointing at a line the new version drops count.
// Empty when none does; `failed` is set on a database error.
QString ReferenceRefusal(Connection& conn, const QList<BillReferrer>& referrers, const QString& billNo,
                         const QList<int>* keptItems, bool& failed);

// The same as a BillKind's referenceRefusal.
std::function<QString(Connection&, const QString&, const QList<int>*, bool&)>
referenceRefusalOf(QList<BillReferrer> referrers);

} // namespace jxc
