#include "GridTemplateColumns.h"

#include "db/DataSetModel.h"

#include <QHeaderView>
#include <QTableView>

namespace jxc {

QList<printing::TemplateColumn> gridTemplateColumns(const QTableView& grid, const QStringList& summed) {
    QList<printing::TemplateColumn> columns;
    const auto* model = qobject_cast<const DataSetModel*>(grid.model());
    if (!model || !model->dataSet()) return columns;
    const QHeaderView* header = grid.horizontalHeader();
    const double mmPerPixel = 25.4 / std::max(1, grid.logicalDpiX());
    for (int visual = 0; visual < header->count(); ++visual) {
        const int column = header->logicalIndex(visual);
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
