#pragma once

#include "ReportDataSource.h"

#include <QHash>
#include <QJsonArray>
#include <QList>

namespace jxc::printing {

// Rows held in memory: for tests, tools and data that a form has already collected.
class MemoryDataSource : public ReportDataSource {
public:
    explicit MemoryDataSource(QStringList fields = {});

    // Rows as JSON objects ({"Name": "x", "Qty": 2}); the fields are the union of the keys in order of
    // first appearance. Texts of the form "yyyy-MM-dd" become dates.
    static MemoryDataSource fromJson(const QJsonArray& rows);

    void addRow(const QVariantList& values);

    QStringList fieldNames() const override { return m_fields; }
    int rowCount() const override { return int(m_rows.size()); }
    int fieldIndex(const QString& name) const override { return m_index.value(name.toLower(), -1); }
    QVariant value(int row, int field) const override;
    using ReportDataSource::value;

private:
    QStringList m_fields;
    QHash<QString, int> m_index;
    QList<QVariantList> m_rows;
};

} // namespace jxc::printing
