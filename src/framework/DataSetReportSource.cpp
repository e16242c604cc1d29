/*
 * Adapts a DataSet to the report source interface through a raw pointer plus an observer
 * registered on the data set. When the data set reports its destruction, the observer clears the
 * pointer; from then on every read returns empty values and the destructor skips unregistering.
 */
#include "DataSetReportSource.h"

namespace jxc {

DataSetReportSource::DataSetReportSource(DataSet& dataSet) : m_ds(&dataSet) {
    m_observer = dataSet.addObserver([this](const DataSetChange& change) {
        if (change.kind == DataSetChange::Destroyed) m_ds = nullptr;
    });
}

DataSetReportSource::~DataSetReportSource() {
    if (m_ds) m_ds->removeObserver(m_observer);
}

QStringList DataSetReportSource::fieldNames() const {
    return m_ds ? m_ds->fieldNames() : QStringList();
}

int DataSetReportSource::rowCount() const {
    return m_ds && m_ds->Active() ? m_ds->RecordCount() : 0;
}

int DataSetReportSource::fieldIndex(const QString& name) const {
    return m_ds ? m_ds->fieldIndex(name) : -1;
}

QVariant DataSetReportSource::value(int row, int field) const {
    return m_ds ? m_ds->valueAt(row, field) : QVariant();
}

QString DataSetReportSource::fieldTitle(int field) const {
    // An index outside the fields gives an empty title instead of reaching Fields().
    if (!m_ds || field < 0 || field >= m_ds->FieldCount()) return {};
    return m_ds->Fields(field).DisplayLabel();
}

} // namespace jxc
