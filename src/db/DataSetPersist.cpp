// DataSet: a whole data set (fields and rows) to and from JSON; the form is described in DataSet.h.
#include "DataSet.h"

#include "SqlFunctions.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <numeric>

namespace jxc {

namespace {

// Gives the name saved for a row status; any status other than the three listed is named
// unchanged.
const char* statusName(RowStatus s) {
    switch (s) {
    case RowStatus::Inserted:
        return "inserted";
    case RowStatus::Modified:
        return "modified";
    case RowStatus::Deleted:
        return "deleted";
    default:
        return "unchanged";
    }
}

// The inverse of statusName: it tries the three named statuses and treats any other text,
// including an absent status, as Unchanged.
RowStatus statusFromName(const QString& name) {
    for (RowStatus s : {RowStatus::Inserted, RowStatus::Modified, RowStatus::Deleted})
        if (name == QLatin1String(statusName(s))) return s;
    return RowStatus::Unchanged;
}

// The value is first normalized for the field's type. Integers are written as 64-bit numbers,
// dates and date-times as text, blobs as Base64 text, and any type not listed as a string.
QJsonValue toJson(FieldType type, const QVariant& stored) {
    const QVariant v = normalizedValue(type, stored);
    if (v.isNull()) return QJsonValue::Null;
    if (isIntegerMetaType(v.typeId())) return v.toLongLong();
    switch (v.typeId()) {
    case QMetaType::QDate:
        return dateText(v.toDate());
    case QMetaType::QDateTime:
        return dateTimeText(v.toDateTime());
    case QMetaType::QByteArray:
        return QString::fromLatin1(v.toByteArray().toBase64());
    case QMetaType::Bool:
        return v.toBool();
    case QMetaType::Double:
    case QMetaType::Float:
        return v.toDouble();
    default:
        return v.toString();
    }
}

// Null or absent values load as a null QVariant. Otherwise the field's declared type, not the JSON
// type, picks the conversion, so a date saved as text comes back as a date.
QVariant fromJson(FieldType type, const QJsonValue& j) {
    if (j.isNull() || j.isUndefined()) return {};
    switch (type) {
    case FieldType::Date:
        return toDate(j.toString());
    case FieldType::DateTime:
        return toDateTime(j.toString());
    case FieldType::Blob:
        return QByteArray::fromBase64(j.toString().toLatin1());
    case FieldType::Integer:
        return j.toInteger();
    case FieldType::Float:
        return j.toDouble();
    case FieldType::Boolean:
        return j.toBool();
    default:
        return j.toVariant();
    }
}

} // namespace

QByteArray DataSet::saveToBytes() const {
    QJsonArray fields;
    for (const auto& f : m_fields) {
        // The field's own properties are saved. The display format and label are written only when
        // set, and loading reads an absent one as empty text.
        QJsonObject o{{QStringLiteral("name"), f->FieldName()},
                      {QStringLiteral("type"), fieldTypeName(f->DataType())},
                      {QStringLiteral("size"), f->Size()},
                      {QStringLiteral("kind"),
                       f->isCalculated() ? QStringLiteral("calculated") : QStringLiteral("data")},
                      {QStringLiteral("readOnly"), f->ReadOnly()},
                      {QStringLiteral("visible"), f->Visible()}};
        if (!f->DisplayFormat().isEmpty()) o.insert(QStringLiteral("displayFormat"), f->DisplayFormat());
        if (!f->m_displayLabel.isEmpty()) o.insert(QStringLiteral("displayLabel"), f->m_displayLabel);
        fields.append(o);
    }
    // Writes one JSON value per field, in field order, so each array's length equals the field
    // count.
    auto values = [this](const QList<QVariant>& list) {
        QJsonArray a;
        for (int i = 0; i < FieldCount(); ++i)
            a.append(toJson(m_fields[i]->DataType(), list.at(i)));
        return a;
    };
    QJsonArray rows;
    // Rows are written in the order m_order holds; loading then numbers them 0..n-1 in that same
    // order.
    for (int r : m_order) {
        const Row& row = m_rows[r];
        // An unchanged row is saved as a plain array. Any other status becomes an object with the
        // status, the current values and, when present, the original values that key-based writes
        // use to find the row.
        if (row.status == RowStatus::Unchanged) {
            rows.append(values(row.values));
            continue;
        }
        QJsonObject o{{QStringLiteral("status"), QLatin1String(statusName(row.status))},
                      {QStringLiteral("values"), values(row.values)}};
        if (row.original) o.insert(QStringLiteral("original"), values(*row.original));
        rows.append(o);
    }
    const QJsonObject doc{{QStringLiteral("format"), QStringLiteral("jxc.dataset")},
                          {QStringLiteral("version"), 1},
                          {QStringLiteral("fields"), fields},
                          {QStringLiteral("rows"), rows}};
    return QJsonDocument(doc).toJson(QJsonDocument::Compact);
}

bool DataSet::loadFromBytes(const QByteArray& bytes) {
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &parseError);
    const QJsonObject root = doc.object();
    // A parse failure, or a format tag that is absent or different, rejects the bytes before
    // anything is closed, so an open data set stays as it was.
    if (doc.isNull() || root.value(QStringLiteral("format")).toString() != QLatin1String("jxc.dataset"))
        return fail(QStringLiteral("不是有效的数据集文件"));
    // Files of a later version are refused; an absent version reads as 0 and is accepted.
    if (root.value(QStringLiteral("version")).toInt() > 1)
        return fail(QStringLiteral("数据集文件的版本过高"));
    // Close sends its own reset pair. The fields are then replaced and the rows loaded inside a
    // second AboutToReset, which finishOpen ends with Reset.
    Close();
    m_fields.clear();
    for (const QJsonValue& v : root.value(QStringLiteral("fields")).toArray()) {
        const QJsonObject o = v.toObject();
        const FieldKind kind = o.value(QStringLiteral("kind")).toString() == QLatin1String("calculated")
                                   ? FieldKind::Calculated
                                   : FieldKind::Data;
        auto f = std::make_unique<Field>(this, o.value(QStringLiteral("name")).toString(),
                                         fieldTypeFromName(o.value(QStringLiteral("type")).toString()), kind,
                                         o.value(QStringLiteral("size")).toInt());
        f->m_readOnly = o.value(QStringLiteral("readOnly")).toBool();
        // visible defaults to true when absent, while readOnly defaults to false.
        f->m_visible = o.value(QStringLiteral("visible")).toBool(true);
        f->m_displayFormat = o.value(QStringLiteral("displayFormat")).toString();
        f->m_displayLabel = o.value(QStringLiteral("displayLabel")).toString();
        m_fields.push_back(std::move(f));
    }
    rebuildFieldIndex();
    // Field indexes may have moved, so the update-column mapping has to be resolved again before
    // any write.
    m_updateColumnsResolved = false;
    notify(DataSetChange::AboutToReset);
    clearRows();
    auto values = [this](const QJsonArray& a) {
        // A row array shorter than the field count leaves the remaining fields null, and extra
        // entries are ignored.
        QList<QVariant> list(FieldCount());
        for (int i = 0; i < FieldCount() && i < a.size(); ++i)
            list[i] = fromJson(m_fields[i]->DataType(), a.at(i));
        return list;
    };
    for (const QJsonValue& v : root.value(QStringLiteral("rows")).toArray()) {
        Row row;
        // A bare array is an unchanged row, matching what saveToBytes writes.
        if (v.isArray()) {
            row.values = values(v.toArray());
        } else {
            const QJsonObject o = v.toObject();
            row.status = statusFromName(o.value(QStringLiteral("status")).toString());
            row.values = values(o.value(QStringLiteral("values")).toArray());
            if (o.contains(QStringLiteral("original")))
                row.original =
                    std::make_unique<QList<QVariant>>(values(o.value(QStringLiteral("original")).toArray()));
        }
        m_rows.push_back(std::move(row));
    }
    m_order.resize(m_rows.size());
    std::iota(m_order.begin(), m_order.end(), 0);
    // Passing true makes AfterOpen fire, as after an SQL open.
    finishOpen(true);
    return true;
}

bool DataSet::SaveToFile(const QString& path) const {
    QSaveFile f(path);
    // QSaveFile replaces the target only on commit, so a failed write leaves the old file in
    // place. fail is non-const, hence the cast; its result is returned.
    if (!f.open(QIODevice::WriteOnly)) return const_cast<DataSet*>(this)->fail(f.errorString());
    f.write(saveToBytes());
    return f.commit() || const_cast<DataSet*>(this)->fail(f.errorString());
}

bool DataSet::LoadFromFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return fail(QStringLiteral("无法打开文件“%1”").arg(path));
    return loadFromBytes(f.readAll());
}

} // namespace jxc
