#pragma once

#include "printing/ReportInput.h"
#include "printing/ReportTemplate.h"

namespace jxc {

class DBGrid;

// Printing a grid as it stands, when the form has not installed printing of its own: the standard list
// template made from the grid's visible columns (titled by the window's caption, the footer's summed
// columns totalled) over every row of its data set, in the grid's sort and filter.
printing::ReportTemplate gridReportTemplate(const DBGrid& grid);
printing::ReportInput gridReportInput(DBGrid& grid);
// Lays out and previews (or prints directly); false when nothing was printed.
bool printGridWithStandardTemplate(DBGrid& grid, bool preview);

} // namespace jxc
