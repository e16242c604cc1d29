/*
 * Turns a DBGrid into a printable report. The column layout comes from gridTemplateColumns, the
 * rows come from the grid's data set wrapped as the master source, and printReport lays out both.
 */
#include "GridPrinting.h"

#include "DBGrid.h"
#include "GridTemplateColumns.h"

#include "db/WorkingState.h"
#include "framework/DataSetReportSource.h"
#include "printing/DefaultTemplates.h"
#include "printing/forms/PrintReport.h"

namespace jxc {

using printing::DefaultTemplates;

printing::ReportTemplate gridReportTemplate(const DBGrid& grid) {
    QStringList summed;
    for (int column = 0; column < grid.model()->columnCount(); ++column)
        if (grid.footerIsSum(column)) summed << grid.fieldOfColumn(column);
    return DefaultTemplates::list({grid.window()->windowTitle(), gridTemplateColumns(grid, summed)});
}

printing::ReportInput gridReportInput(DBGrid& grid) {
    printing::ReportInput input;
    // A grid without a data set still gets an input, just with no master source.
    if (DataSet* rows = grid.dataSet())
        input.addSource(DefaultTemplates::kMasterSource, std::make_shared<DataSetReportSource>(*rows));
    input.setVariable(DefaultTemplates::kConditionVariable, QString());
    input.setVariable(DefaultTemplates::kOperatorVariable, workingState().operatorName);
    return input;
}

bool printGridWithStandardTemplate(DBGrid& grid, bool preview) {
    return printing::printReport(gridReportTemplate(grid), gridReportInput(grid), preview, &grid);
}

} // namespace jxc
