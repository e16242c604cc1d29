#pragma once

#include "bills/engine/FigureRecorder.h"

#include <QList>
#include <QString>
#include <QVariant>

namespace jxc {

class Connection;

// What a till's bills did to the kept figures, which no engine kind saves: a PosBill's lines took their
// stock goods out of its store, its stored-value payment (CardAmount3) lowered its card's balance, and a
// card top-up (PosVIPSaving) raised it. Added to `contributed` while the bill's rows are still there.
bool tillBillContributions(Connection& conn, const QString& headTable, const QString& billNo,
                           QList<FigureChange>& contributed);

// Stores what a deleted bill had contributed (each change of a kept figure, by the figure's table,
// column and key) as carried-forward rows: stock per goods item and store, balances per client,
// supplier, account and card, and tallies of other bills while those bills remain (a tally of a bill
// already deleted has nothing left to explain). Quantities go to Quantity, money to Amount.
bool storeCarriedForward(Connection& conn, const QString& kindName, const QString& billNo, const QVariant& billDate,
                         const QList<FigureChange>& contributed);

} // namespace jxc
