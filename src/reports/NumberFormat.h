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
// A cost column as the cost mask shows it to an operator who may see costs: the cost price with the
// thousands separators of its neighbours and the four decimals a cost is kept in ("#,##0.00##"), a cost
// amount as money; "******" for an operator who may not.
QString costFormatFor(const QString& fieldName, bool maySeeCost);
// Gives every number field of a report's result without a format of its own (cost masking sets one)
// the report's format.
void applyNumberFormats(DataSet& result);
// A footer sum of that column as shown.
QString formatNumber(double value, const QString& fieldName = {});

} // namespace jxc::reports
