#pragma once

#include "framework/ViewColumns.h"

#include <QString>

namespace jxc {

class DataSet;

// Writes the rows of a data set, in its current order, to an .xlsx workbook: a bold title row, then
// one row per data-set row for each visible column whose field exists; numbers stay numbers, dates and
// times are workbook dates, texts keep their Chinese. The sheet is named sheetName as far as workbooks
// allow (see xlsxSheetName); "Sheet1" without one. False, with the reason in error, when the file cannot
// be written.
bool ExportToXlsx(DataSet& ds, const ViewColumns& columns, const QString& path, QString* error = nullptr,
                  const QString& sheetName = {});
// A name a workbook takes for a sheet: without the characters []:*?/\ and the apostrophes at either end
// it may not hold, at most 31 characters; empty when nothing is left.
QString xlsxSheetName(const QString& name);

} // namespace jxc
