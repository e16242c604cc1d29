#pragma once

#include "DataSet.h"

#include <QAbstractTableModel>

#include <vector>

namespace jxc {

// Shows a DataSet in a Qt view without copying its rows: one column per visible field, headed by the
// field's display label, cells as the field displays them (display formats applied), editable where the
// field can be modified. Follows inserts, deletions, sort, filter and DisableControls, and keeps the
// view's current row in step with the data set's through currentRowChanged and setCurrentRow.
class DataSetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DataSetModel(DataSet* dataSet = nullptr, QObject* parent = nullptr);
    ~DataSetModel() override;

    void setDataSet(DataSet* dataSet);
    DataSet* dataSet() const { return m_ds; }
    // The field shown in a column, -1 when none; and the column of a field, -1 when hidden.
    int fieldIndexOfColumn(int column) const;
    int columnOfField(const QString& name) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // Moves the data set to the row (posting the row it leaves), puts it in edit state and sets the field.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

public Q_SLOTS:
    // The view's current row changed: the data set follows (scroll events fire; an edit is posted).
    bool setCurrentRow(int row);

Q_SIGNALS:
    // The data set's current row changed (-1: none); views move their current index to it.
    void currentRowChanged(int row);

private:
    void onChange(const DataSetChange& change);
    void detach();
    void rebuildColumns();

    DataSet* m_ds = nullptr;
    DataSetEvent<const DataSetChange&>::Id m_observer = 0;
    std::vector<int> m_columns; // visible field indexes
    int m_rows = 0;             // as last announced to views
    int m_resetDepth = 0;
};

} // namespace jxc
