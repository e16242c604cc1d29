#pragma once

#include "db/DbTypes.h"

#include <QList>
#include <QString>

namespace jxc {

// A change of a kept figure: the column of the row whose key columns hold the key's values (column
// name -> value), and by how much.
struct FigureChange {
    QString table;
    QString column;
    Params key;
    double value = 0;
};

// Collects the changes a bill's effects would make to stock, balances and tallies when an effect
// context carries it: the effects hand them over instead of writing them. The data cleanup reverses a
// bill this way to learn what the bill had contributed while leaving every figure as it is. Changes of
// the same figure are summed, in the order they first came.
class FigureRecorder {
public:
    void add(const QString& table, const QString& column, const Params& key, double value);
    const QList<FigureChange>& changes() const { return m_changes; }
    void clear() { m_changes.clear(); }

private:
    QList<FigureChange> m_changes;
};

} // namespace jxc
