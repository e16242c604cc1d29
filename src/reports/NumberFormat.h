#pragma once

#include <QString>

namespace jxc {
class DataSet;
}

namespace jxc::reports {

// The display format of a report's number column by its name: quantities "#,##0.##", everything else
// money "#,##0.00". The grid, the footer, the printed page and the workbook all show a figure through
// it, so it reads the same everywhere.
QString numberFormatFor(const QString& fieldName);
// Gives every number field of a report's result without a format of its own (cost masking sets one)
// the report's format.
void applyNumberFormats(DataSet& result);
// A footer sum of that column as shown.
QString formatNumber(double value, const QString& fieldName = {});

} // namespace jxc::reports
