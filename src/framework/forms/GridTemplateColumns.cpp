/*
 * Converts a grid's visible columns into template columns for printing, with widths in millimetres
 * at the grid's horizontal DPI. A DBGrid is read from its dictionary column list. Any other
 * QTableView is read from its header in visual order, with each column resolved to a field through
 * a DataSetModel; without such a model it yields no columns.
 */
#include "GridTemplateColumns.h"

#include "DBGrid.h"

#include "db/DataSet.h"
#include "db/DataSetModel.h"

#include <QHeaderView>
#include <QTableView>

namespace jxc {

namespace {

// A DBGrid knows its columns as laid out from the dictionary, in display order.
QList<printing::TemplateColumn> dbGridColumns(const DBGrid& grid, const QStringList& summed) {
    QList<printing::TemplateColumn> columns;
    const DataSet* rows = grid.dataSet();
    if (!rows) return columns;
    // One pixel is 25.4/DPI mm, and the max keeps a zero DPI from dividing; e.g. at 96 DPI a
    // 100-pixel column is about 26.5 mm.
    const double mmPerPixel = 25.4 / std::max(1, grid.logicalDpiX());
    for (const ViewColumn& column : grid.columns()) {
        const Field* field = rows->FindField(column.fieldName);
        // Hidden columns and columns whose field is not in the data set are skipped.
        if (!column.visible || !field) continue;
        // A column with no stored width uses the header's default section size.
        const int width = column.width > 0 ? column.width : grid.horizontalHeader()->defaultSectionSize();
        // Widths below 5 mm are raised to 5, an empty title falls back to the field name, and the
        // summed match ignores case.
        columns.append({field->FieldName(), column.title.isEmpty() ? field->FieldName() : column.title,
                        std::max(5.0, width * mmPerPixel), field->DisplayFormat(),
                        summed.contains(field->FieldName(), Qt::CaseInsensitive)});
    }
    return columns;
}

} // namespace

QList<printing::TemplateColumn> gridTemplateColumns(const QTableView& grid, const QStringList& summed) {
    if (const auto* dbGrid = qobject_cast<const DBGrid*>(&grid)) return dbGridColumns(*dbGrid, summed);
    QList<printing::TemplateColumn> columns;
    const auto* model = qobject_cast<const DataSetModel*>(grid.model());
    if (!model || !model->dataSet()) return columns;
    const QHeaderView* header = grid.horizontalHeader();
    const double mmPerPixel = 25.4 / std::max(1, grid.logicalDpiX());
    // Walking visual positions and mapping them to logical indexes keeps the order the user
    // dragged the columns into.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int column = header->logicalIndex(visual);
        // A negative index marks a model column with no field behind it.
        const int fieldIndex = model->fieldIndexOfColumn(column);
        if (header->isSectionHidden(column) || fieldIndex < 0) continue;
        const Field& field = model->dataSet()->Fields(fieldIndex);
        columns.append({field.FieldName(), model->headerData(column, Qt::Horizontal).toString(),
                        std::max(5.0, header->sectionSize(column) * mmPerPixel), field.DisplayFormat(),
                        summed.contains(field.FieldName(), Qt::CaseInsensitive)});
    }
    return columns;
}

} // namespace jxc
