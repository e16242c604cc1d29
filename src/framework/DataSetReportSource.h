#pragma once

#include "printing/ReportDataSource.h"

#include "db/DataSet.h"

namespace jxc {

// A form's data set as a report source: the rows it shows, in its current sort and filter, read at the
// moment the layout asks. The data set must not change while a layout runs; if it is destroyed first the
// source turns empty instead of reading freed memory.
class DataSetReportSource : public printing::ReportDataSource {
public:
    explicit DataSetReportSource(DataSet& dataSet);
    ~DataSetReportSource() override;
    DataSetReportSource(const DataSetReportSource&) = delete;
    DataSetReportSource& operator=(const DataSetReportSource&) = delete;

    QStringList fieldNames() const override;
    int rowCount() const override;
    int fieldIndex(const QString& name) const override;
    QVariant value(int row, int field) const override;
    using ReportDataSource::value;

    // The field's caption (its display label), for the designer's field list.
    QString fieldTitle(int field) const;

private:
    DataSet* m_ds;
    DataSetEvent<const DataSetChange&>::Id m_observer{};
};

} // namespace jxc
