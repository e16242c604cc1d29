/*
 * Keeps rows as lists of QVariant in field order, with lower-cased field names mapped to their
 * column so lookups ignore case.
 */
#include "MemoryDataSource.h"

#include <QDate>
#include <QJsonObject>
#include <QRegularExpression>

namespace jxc::printing {

MemoryDataSource::MemoryDataSource(QStringList fields) : m_fields(std::move(fields)) {
    // Names that differ only in case share one key; the later index wins.
    for (int i = 0; i < m_fields.size(); ++i)
        m_index.insert(m_fields[i].toLower(), i);
}

MemoryDataSource MemoryDataSource::fromJson(const QJsonArray& rows) {
    QStringList fields;
    for (const QJsonValue& r : rows)
        for (const QString& k : r.toObject().keys())
            if (!fields.contains(k)) fields << k;
    MemoryDataSource ds(fields);
    static const QRegularExpression dateText(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    for (const QJsonValue& r : rows) {
        const QJsonObject o = r.toObject();
        QVariantList values;
        for (const QString& f : fields) {
            // A key missing from a row gives an invalid QVariant, which keeps the columns aligned.
            QVariant v = o.value(f).toVariant();
            if (v.typeId() == QMetaType::QString && dateText.match(v.toString()).hasMatch())
                v = QDate::fromString(v.toString(), Qt::ISODate);
            values << v;
        }
        ds.addRow(values);
    }
    return ds;
}

void MemoryDataSource::addRow(const QVariantList& values) {
    m_rows.append(values);
}

QVariant MemoryDataSource::value(int row, int field) const {
    if (row < 0 || row >= m_rows.size()) return {};
    // A field index past the row's length gives an empty QVariant through QList::value.
    return m_rows[row].value(field);
}

} // namespace jxc::printing
