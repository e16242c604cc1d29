/*
 * Adapts a DataSet to Qt's table-model interface without copying rows. Cells are read on demand,
 * and the data set's change notifications become the model's begin/end signals. setDataSet
 * registers an observer whose callback goes to onChange, and detach removes it; the destructor
 * detaches, so the data set never calls back into a destroyed model. m_columns maps view columns
 * to visible field indexes. m_rows holds the row count last announced to views, so the count views
 * see changes only between the matching begin and end calls.
 */
#include "DataSetModel.h"

#include "Messages.h"
#include "ValueLimits.h"

namespace jxc {

DataSetModel::DataSetModel(DataSet* dataSet, QObject* parent) : QAbstractTableModel(parent) {
    setDataSet(dataSet);
}

DataSetModel::~DataSetModel() {
    detach();
}

// The observer is removed first, so a later setDataSet or destruction leaves no callback that
// still holds this model's pointer.
void DataSetModel::detach() {
    if (m_ds) m_ds->removeObserver(m_observer);
    m_ds = nullptr;
}

void DataSetModel::setDataSet(DataSet* dataSet) {
    // The reset brackets the swap, so views drop every index into the old data set before columns
    // and row count are rebuilt.
    beginResetModel();
    detach();
    m_ds = dataSet;
    if (m_ds) m_observer = m_ds->addObserver([this](const DataSetChange& c) { onChange(c); });
    rebuildColumns();
    m_rows = m_ds ? m_ds->RecordCount() : 0;
    endResetModel();
}

// Hidden fields get no column: with fields 0..3 and field 1 hidden, m_columns becomes {0, 2, 3},
// so column 1 shows field 2.
void DataSetModel::rebuildColumns() {
    m_columns.clear();
    if (!m_ds) return;
    for (int i = 0; i < m_ds->FieldCount(); ++i)
        if (m_ds->Fields(i).Visible()) m_columns.push_back(i);
}

int DataSetModel::fieldIndexOfColumn(int column) const {
    return column >= 0 && column < int(m_columns.size()) ? m_columns[column] : -1;
}

int DataSetModel::columnOfField(const QString& name) const {
    const int f = m_ds ? m_ds->fieldIndex(name) : -1;
    auto it = std::find(m_columns.begin(), m_columns.end(), f);
    // An unknown name gives f = -1, which is never in m_columns. A hidden field is not found
    // either, so both cases return -1.
    return f < 0 || it == m_columns.end() ? -1 : int(it - m_columns.begin());
}

int DataSetModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_rows;
}

int DataSetModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant DataSetModel::data(const QModelIndex& index, int role) const {
    const int f = fieldIndexOfColumn(index.column());
    // Both counts are checked: m_rows is what views were told, and no row past the data set's own
    // count is ever read.
    if (!m_ds || f < 0 || index.row() >= m_rows || index.row() >= m_ds->RecordCount()) return {};
    switch (role) {
    case Qt::DisplayRole:
        return m_ds->displayTextAt(index.row(), f);
    case Qt::EditRole:
        return m_ds->valueAt(index.row(), f);
    case Qt::TextAlignmentRole:
        if (isNumericType(m_ds->Fields(f).DataType())) return int(Qt::AlignRight | Qt::AlignVCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return {};
    }
}

bool DataSetModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    const int f = fieldIndexOfColumn(index.column());
    if (role != Qt::EditRole || !m_ds || f < 0 || index.row() >= m_ds->RecordCount()) return false;
    // The data set edits only its current row, so the cell's row is made current first; if that
    // move is refused, the edit fails.
    if (index.row() != m_ds->currentRow() && !m_ds->setCurrentRow(index.row())) return false;
    if (!m_ds->Edit()) return false;
    Field& field = m_ds->Fields(f);
    if (field.setValue(value)) return true;
    // A cell editor has no other way to say why a value past the field's limits was not taken.
    QVariant converted;
    QString error;
    // A warning is shown only for a value that converts but breaks the field's value limits. A
    // value that does not convert fails without a message.
    if (field.convert(value, converted, error) && !fieldValueError(field, converted).isEmpty())
        ShowMsg(m_ds->errorText(), MsgKind::Warning);
    return false;
}

Qt::ItemFlags DataSetModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    const int f = fieldIndexOfColumn(index.column());
    if (m_ds && f >= 0 && m_ds->Fields(f).CanModify()) flags |= Qt::ItemIsEditable;
    return flags;
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return QAbstractTableModel::headerData(section, orientation, role);
    // Row headers count from 1.
    if (orientation == Qt::Vertical) return section + 1;
    const int f = fieldIndexOfColumn(section);
    return f < 0 ? QVariant() : QVariant(m_ds->Fields(f).DisplayLabel());
}

bool DataSetModel::setCurrentRow(int row) {
    if (!m_ds) return false;
    if (row == m_ds->currentRow()) return true;
    if (m_ds->setCurrentRow(row)) return true;
    // When the data set refuses the move, the signal carries its unchanged current row, so the
    // view moves back.
    Q_EMIT currentRowChanged(m_ds->currentRow()); // refused: the view goes back
    return false;
}

void DataSetModel::onChange(const DataSetChange& change) {
    switch (change.kind) {
    case DataSetChange::AboutToReset:
        // m_resetDepth nests resets. Only the outermost AboutToReset begins a model reset, and
        // only the matching last Reset ends it: two AboutToReset followed by two Reset give one
        // begin/end pair.
        if (m_resetDepth++ == 0) beginResetModel();
        break;
    case DataSetChange::Reset:
        // A Reset with no AboutToReset before it still opens a model reset, so the endResetModel
        // below always has a matching begin.
        if (m_resetDepth == 0) beginResetModel();
        m_resetDepth = qMax(0, m_resetDepth - 1);
        if (m_resetDepth > 0) break;
        rebuildColumns();
        m_rows = m_ds->RecordCount();
        endResetModel();
        Q_EMIT currentRowChanged(m_ds->currentRow());
        break;
    case DataSetChange::AboutToInsert:
        // Insert and remove notices cover one row each. m_rows changes only at the matching
        // Inserted or Removed, between the begin and end calls.
        beginInsertRows({}, change.row, change.row);
        break;
    case DataSetChange::Inserted:
        ++m_rows;
        endInsertRows();
        break;
    case DataSetChange::AboutToRemove:
        beginRemoveRows({}, change.row, change.row);
        break;
    case DataSetChange::Removed:
        --m_rows;
        endRemoveRows();
        break;
    case DataSetChange::RowChanged:
        // A row outside the announced count, or a model with no columns, emits nothing, because
        // index() would give no valid range.
        if (change.row >= 0 && change.row < m_rows && !m_columns.empty())
            Q_EMIT dataChanged(index(change.row, 0), index(change.row, int(m_columns.size()) - 1));
        break;
    case DataSetChange::CurrentChanged:
        Q_EMIT currentRowChanged(change.row);
        break;
    case DataSetChange::Destroyed:
        // The data set is going away, so its observer is not removed. m_ds is cleared, so the
        // destructor's detach then does nothing.
        beginResetModel();
        m_ds = nullptr;
        m_columns.clear();
        m_rows = 0;
        endResetModel();
        break;
    case DataSetChange::StateChanged:
    // These kinds need no model signal.
    case DataSetChange::UpdateRecord:
        break;
    }
}

} // namespace jxc
