#pragma once

#include <QString>

namespace jxc {

// Formats a number with a display format of the kind the system's grids use: "0" a digit always shown,
// "#" a digit shown when significant, "," thousands separators, "." the decimal point, text in quotes
// (or any other character) copied. Up to three sections "positive;negative;zero"; the negative section
// gets the absolute value. Rounding is half away from zero. An empty format gives the shortest text.
QString formatFloat(const QString& format, double value);

} // namespace jxc
