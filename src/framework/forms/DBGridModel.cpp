/*
 * Maps the grid's columns to a DataSetModel's columns by field name, while rows pass one to one.
 * remap rebuilds m_sourceColumn from the definitions whenever the source or the definitions
 * change, and mapToSource, data and flags all read through that list. The source's reset, insert,
 * remove and data-change signals are forwarded with the same row numbers, and a reset runs remap
 * between its begin and end. In automatic mode remap first rebuilds the definitions from the
 * source's columns, so they follow a source reset.
 */
#include "DBGridModel.h"

#include "db/DataSetModel.h"

namespace jxc {

DBGridModel::DBGridModel(QObject* parent) : QAbstractProxyModel(parent) {}

// Being private, this leaves setDataSetModel as the way to set a source, which also keeps m_source
// and the signal links in step.
void DBGridModel::setSourceModel(QAbstractItemModel* model) {
    QAbstractProxyModel::setSourceModel(model);
}

void DBGridModel::setDataSetModel(DataSetModel* model) {
    beginResetModel();
    // The old source's links to this model are cut first, so its signals no longer reach this
    // model.
    if (m_source) disconnect(m_source, nullptr, this, nullptr);
    m_source = model;
    setSourceModel(model);
    if (model) {
        connect(model, &QAbstractItemModel::modelAboutToBeReset, this, [this] { beginResetModel(); });
        connect(model, &QAbstractItemModel::modelReset, this, [this] {
            remap();
            endResetModel();
        });
        // Rows map one to one in a flat table, so the source's row range is forwarded unchanged
        // under an invalid parent.
        connect(model, &QAbstractItemModel::rowsAboutToBeInserted, this,
                [this](const QModelIndex&, int first, int last) { beginInsertRows({}, first, last); });
        connect(model, &QAbstractItemModel::rowsInserted, this, [this] { endInsertRows(); });
        connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, this,
                [this](const QModelIndex&, int first, int last) { beginRemoveRows({}, first, last); });
        connect(model, &QAbstractItemModel::rowsRemoved, this, [this] { endRemoveRows(); });
        // A change in any source cell refreshes its rows across every grid column: source change
        // rows 4..4 becomes (4,0)..(4,n-1). The empty check avoids building an index with column
        // -1.
        connect(model, &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex& from, const QModelIndex& to) {
                    if (!m_columns.isEmpty())
                        Q_EMIT dataChanged(index(from.row(), 0), index(to.row(), int(m_columns.size()) - 1));
                });
    }
    // remap runs inside the reset, so views see the new columns and mapping only at endResetModel.
    remap();
    endResetModel();
}

// One definition per source column, in the source's order, with the field's name and display label
// and the other settings at their defaults; no source or no data set leaves no columns.
void DBGridModel::buildAutomaticColumns() {
    m_columns.clear();
    if (!m_source || !m_source->dataSet()) return;
    DataSet* ds = m_source->dataSet();
    for (int c = 0; c < m_source->columnCount(); ++c) {
        const Field& f = ds->Fields(m_source->fieldIndexOfColumn(c));
        ViewColumn col;
        col.fieldName = f.FieldName();
        col.title = f.DisplayLabel();
        m_columns << col;
    }
}

// Each definition's field is looked up in the source. For definitions [Code, Extra, Name] over a
// source with Code at 0 and Name at 1, the map is [0, -1, 1]; without a source every entry is -1.
void DBGridModel::remap() {
    if (m_automatic) buildAutomaticColumns();
    m_sourceColumn.clear();
    for (const ViewColumn& c : m_columns)
        m_sourceColumn << (m_source ? m_source->columnOfField(c.fieldName) : -1);
}

void DBGridModel::setColumns(const ViewColumns& columns) {
    beginResetModel();
    // An empty list switches to automatic mode, and remap then fills the definitions from the
    // source.
    m_automatic = columns.isEmpty();
    m_columns = columns;
    remap();
    endResetModel();
}

void DBGridModel::setColumnTitle(int column, const QString& title) {
    if (column < 0 || column >= m_columns.size()) return;
    m_columns[column].title = title;
    Q_EMIT headerDataChanged(Qt::Horizontal, column, column);
}

void DBGridModel::setColumnWidth(int column, int width) {
    if (column >= 0 && column < m_columns.size()) m_columns[column].width = width;
}

int DBGridModel::columnOfField(const QString& fieldName) const {
    for (int c = 0; c < m_columns.size(); ++c)
        if (m_columns[c].fieldName.compare(fieldName, Qt::CaseInsensitive) == 0) return c;
    return -1;
}

int DBGridModel::fieldIndexOfColumn(int column) const {
    if (!m_source || column < 0 || column >= m_sourceColumn.size()) return -1;
    // Two steps: grid column to source column, then the source's field index for that column.
    return m_source->fieldIndexOfColumn(m_sourceColumn[column]);
}

void DBGridModel::setReadOnly(bool readOnly) {
    if (m_readOnly == readOnly) return;
    m_readOnly = readOnly;
    // Changing the mode reports every cell as changed so views ask for flags again and editing
    // follows.
    if (rowCount() > 0 && columnCount() > 0)
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

void DBGridModel::setSortMarkers(const QList<QPair<QString, bool>>& fieldsDescending) {
    m_sort = fieldsDescending;
    // All titles are asked for again because markers may have moved between columns.
    if (!m_columns.isEmpty()) Q_EMIT headerDataChanged(Qt::Horizontal, 0, int(m_columns.size()) - 1);
}

QModelIndex DBGridModel::mapToSource(const QModelIndex& proxyIndex) const {
    if (!m_source || !proxyIndex.isValid() || proxyIndex.column() >= m_sourceColumn.size()) return {};
    const int sc = m_sourceColumn[proxyIndex.column()];
    return sc < 0 ? QModelIndex() : m_source->index(proxyIndex.row(), sc);
}

QModelIndex DBGridModel::mapFromSource(const QModelIndex& sourceIndex) const {
    if (!sourceIndex.isValid()) return {};
    // The first grid column showing the source column is used when a field appears more than once.
    const int c = m_sourceColumn.indexOf(sourceIndex.column());
    return c < 0 ? QModelIndex() : index(sourceIndex.row(), c);
}

QModelIndex DBGridModel::index(int row, int column, const QModelIndex& parent) const {
    if (parent.isValid() || row < 0 || column < 0 || row >= rowCount() || column >= columnCount()) return {};
    return createIndex(row, column);
}

QModelIndex DBGridModel::parent(const QModelIndex&) const {
    return {};
}

int DBGridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() || !m_source ? 0 : m_source->rowCount();
}

int DBGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant DBGridModel::data(const QModelIndex& index, int role) const {
    const QModelIndex source = mapToSource(index);
    return source.isValid() ? m_source->data(source, role) : QVariant();
}

Qt::ItemFlags DBGridModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    const QModelIndex source = mapToSource(index);
    // A column whose field is missing is selectable but never editable.
    Qt::ItemFlags f = source.isValid() ? m_source->flags(source) : Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Either the grid-wide read-only mode or the column's own setting removes editing.
    if (m_readOnly || m_columns[index.column()].readOnly) f &= ~Qt::ItemIsEditable;
    return f;
}

QVariant DBGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Vertical)
        return m_source ? m_source->headerData(section, orientation, role) : QVariant();
    if (section < 0 || section >= m_columns.size()) return {};
    // Every title is centred; roles other than display and alignment give nothing.
    if (role == Qt::TextAlignmentRole) return int(Qt::AlignCenter);
    if (role != Qt::DisplayRole) return {};
    QString title = m_columns[section].title;
    // The marker follows each sort entry for this field: with sort [(Code, ascending), (Date,
    // descending)], the Date title reads "Date ▼2" and Code "Code ▲1"; with one sort field no rank
    // number is added.
    for (int i = 0; i < m_sort.size(); ++i) {
        if (m_sort[i].first.compare(m_columns[section].fieldName, Qt::CaseInsensitive) != 0) continue;
        title += m_sort[i].second ? QStringLiteral(" ▼") : QStringLiteral(" ▲");
        if (m_sort.size() > 1) title += QString::number(i + 1);
    }
    return title;
}

} // namespace jxc
