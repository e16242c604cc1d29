#pragma once

#include "framework/ViewColumns.h"

#include <QAbstractProxyModel>
#include <QList>

namespace jxc {

class DataSetModel;

// The columns of a DBGrid over the fields of a DataSetModel: one column per definition, in the
// definitions' order, headed by the definition's title (with the sort marker), read-only where the
// definition or the grid says so. A definition whose field the data set lacks shows empty cells.
// Without definitions the grid shows every visible field, titled by its display label.
class DBGridModel : public QAbstractProxyModel {
    Q_OBJECT
public:
    explicit DBGridModel(QObject* parent = nullptr);

    void setDataSetModel(DataSetModel* model);
    DataSetModel* dataSetModel() const { return m_source; }

    // Replaces the definitions (an empty list: every visible field).
    void setColumns(const ViewColumns& columns);
    const ViewColumns& columns() const { return m_columns; }
    bool automaticColumns() const { return m_automatic; }
    void setColumnTitle(int column, const QString& title);
    // Keeps a column's width as the user sized it (no signal: the view already shows it).
    void setColumnWidth(int column, int width);
    // The column showing a field (case-insensitive), -1 when none.
    int columnOfField(const QString& fieldName) const;
    // The data set's field index shown in a column, -1 when none.
    int fieldIndexOfColumn(int column) const;

    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return m_readOnly; }

    // Sort markers shown in the titles: 1-based rank (0 for none) and direction.
    void setSortMarkers(const QList<QPair<QString, bool>>& fieldsDescending);

    QModelIndex mapToSource(const QModelIndex& proxyIndex) const override;
    QModelIndex mapFromSource(const QModelIndex& sourceIndex) const override;
    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    void setSourceModel(QAbstractItemModel* model) override;
    void remap();
    void buildAutomaticColumns();

    DataSetModel* m_source = nullptr;
    ViewColumns m_columns;
    QList<int> m_sourceColumn; // per column: the source column, -1 when the field is missing
    bool m_automatic = true;
    bool m_readOnly = false;
    QList<QPair<QString, bool>> m_sort;
};

} // namespace jxc
