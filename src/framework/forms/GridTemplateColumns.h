#pragma once

#include "printing/DefaultTemplates.h"

class QTableView;

namespace jxc {

// The columns of a form's grid, as the user arranged them, for the standard template of its module:
// visible columns in their on-screen order, titled as their headers, field names and display formats
// from the grid's DataSetModel, widths in millimetres. Fields named in summed are totalled.
QList<printing::TemplateColumn> gridTemplateColumns(const QTableView& grid, const QStringList& summed = {});

} // namespace jxc
