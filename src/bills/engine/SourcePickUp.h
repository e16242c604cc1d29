#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

namespace jxc {

class BillDocument;

// Where a bill picks up lines from: the source's line table, which of its lines are still open and how
// much is left on them, the link columns of the picking line, the refusals, and what else the new line
// takes (columns of the source line, columns of the goods item).
struct PickUpSource {
    QString lineTable;
    QString openCondition; // which source lines still have something to take (SQL over alias a)
    QString openQuantity;  // the quantity left, as SQL over the source line
    QString billLink;      // the link columns of the picking line
    QString itemLink;
    QString notEditing;    // the refusal while the bill is not edited
    QString partnerColumn; // the head's partner, which must be chosen first
    QString noPartner;     // the refusal without one
    QStringList sourceColumns; // copied from the source line when the picking line has them
    QStringList goodsColumns;  // copied from the goods item (its current values)
};

// Appends one line per open source line (itemNo invalid) or the one open line itemNo, with the open
// quantity and the source's goods, price, discount and tax rate, linked to the source line; the amount
// follows from the discount as entering it would give. A source (line) already in the bill adds
// nothing. False when nothing was added; the refusals are shown.
bool PickUpFromSource(BillDocument& doc, const QString& sourceBillNo, const PickUpSource& src,
                      const QVariant& itemNo = {});

// The head's salesman from the order it picked up (headTable: the order's head table).
void TakeOrderSalesman(BillDocument& doc, const QString& headTable, const QString& orderBillNo);

} // namespace jxc
