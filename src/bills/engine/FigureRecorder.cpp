/*
 * Sums the changes handed to the recorder per table, column and key; a linear search merges
 * repeats, e.g. +5 then -2 on one figure gives 3.
 */
#include "FigureRecorder.h"

namespace jxc {

void FigureRecorder::add(const QString& table, const QString& column, const Params& key, double value) {
    for (FigureChange& c : m_changes) {
        if (c.table == table && c.column == column && c.key == key) {
            c.value += value;
            return;
        }
    }
    m_changes.append(FigureChange{table, column, key, value});
}

} // namespace jxc
