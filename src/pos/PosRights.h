#pragma once

#include <QList>
#include <QSet>
#include <QString>

namespace jxc {

class Connection;

// One front-desk right of a cashier: PosOperatorRight.RightId, its check box and caption.
struct PosRight {
    int id;
    QString box;
    QString caption;
};

// The ten rights in the panel's order (RightId 1..10).
const QList<PosRight>& posRights();

// The rights granted to a cashier, of the ten known (other RightIds are ignored). False on a database
// error (reason in conn.lastError()).
bool LoadPosRights(Connection& conn, int operatorId, QSet<int>& granted);
// Replaces a cashier's rights with the granted ones, written in the panel's order, in one transaction:
// a failure leaves the rights the cashier had.
bool SavePosRights(Connection& conn, int operatorId, const QList<int>& granted);

} // namespace jxc
