#pragma once

#include <QVariant>

namespace jxc {

// Orders two field values the way sort, filter and Locate see them: null before everything, numbers by
// value (numeric text too), dates and times by time (date text too), everything else as text.
int compareValues(const QVariant& a, const QVariant& b, Qt::CaseSensitivity cs = Qt::CaseInsensitive);
bool isNumberVariant(const QVariant& v);

} // namespace jxc
