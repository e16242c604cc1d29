#pragma once

#include "framework/ViewColumns.h"

#include <QString>

namespace jxc {

class DataSet;

// Writes the rows of a data set, in its current order, to an .xlsx workbook: a bold title row, then
// one row per data-set row for each visible column whose field exists; numbers stay numbers, dates and
// times are workbook dates, texts keep their Chinese. False, with the reason in error, when the file
// cannot be written.
bool ExportToXlsx(DataSet& ds, const ViewColumns& columns, const QString& path, QString* error = nullptr);

} // namespace jxc
