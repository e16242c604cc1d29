/*
 * Implements a data-set column. Reads fetch the stored value of the data set's current row and
 * pass it through normalizedValue, so each As* accessor works on a value already shaped by the
 * field type. Writes are handed to DataSet::setFieldValue, and convert turns input into what the
 * field stores. Display setters report to the data set through notifyLayout.
 */
#include "Field.h"

#include "DataSet.h"
#include "FieldCompare.h"
#include "FieldFormat.h"
#include "SqlFunctions.h"

#include <QFile>
#include <QIODevice>

#include <cmath>

namespace jxc {

namespace {

struct TypeName {
    FieldType type;
    const char* name;
};
// Lookup table for fieldTypeName and fieldTypeFromName. Names compare without regard to case, so
// "Integer" parses as integer.
constexpr TypeName kTypeNames[] = {
    {FieldType::Unknown, "unknown"},   {FieldType::String, "string"},   {FieldType::Integer, "integer"},
    {FieldType::Float, "float"},       {FieldType::Boolean, "boolean"}, {FieldType::Date, "date"},
    {FieldType::DateTime, "datetime"}, {FieldType::Blob, "blob"},
};

bool parseBool(const QVariant& v, bool& out) {
    if (v.typeId() == QMetaType::Bool) {
        out = v.toBool();
        return true;
    }
    // Text other than true or false is read as a number, and any nonzero number is true. "2" gives
    // true and "0.0" gives false, while "yes" fails and leaves out false.
    const QString s = v.toString().trimmed();
    if (s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) {
        out = true;
        return true;
    }
    if (s.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) {
        out = false;
        return true;
    }
    bool ok = false;
    const double d = s.toDouble(&ok);
    out = ok && d != 0.0;
    return ok;
}

} // namespace

QString fieldTypeName(FieldType type) {
    for (const auto& t : kTypeNames)
        if (t.type == type) return QLatin1String(t.name);
    return QStringLiteral("unknown");
}

FieldType fieldTypeFromName(const QString& name) {
    for (const auto& t : kTypeNames)
        if (name.compare(QLatin1String(t.name), Qt::CaseInsensitive) == 0) return t.type;
    return FieldType::Unknown;
}

bool isNumericType(FieldType type) {
    return type == FieldType::Integer || type == FieldType::Float;
}

QVariant normalizedValue(FieldType type, const QVariant& stored) {
    // Null stays null. A date or date-time that cannot be parsed becomes a typed null, which
    // IsNull reports. A boolean that cannot be parsed becomes false rather than null.
    if (stored.isNull()) return stored;
    switch (type) {
    case FieldType::Date:
        if (stored.typeId() != QMetaType::QDate) {
            const QDate d = toDate(stored);
            return d.isValid() ? QVariant(d) : QVariant(QMetaType(QMetaType::QDate));
        }
        break;
    case FieldType::DateTime:
        if (stored.typeId() != QMetaType::QDateTime) {
            const QDateTime dt = toDateTime(stored);
            return dt.isValid() ? QVariant(dt) : QVariant(QMetaType(QMetaType::QDateTime));
        }
        break;
    case FieldType::Boolean:
        if (stored.typeId() != QMetaType::Bool) {
            bool b = false;
            parseBool(stored, b);
            return b;
        }
        break;
    default:
        break;
    }
    return stored;
}

Field::Field(DataSet* ds, const QString& name, FieldType type, FieldKind kind, int size)
    : m_ds(ds), m_name(name), m_type(type), m_kind(kind), m_size(size) {}

QVariant Field::Value() const {
    // Without a data set every read yields an invalid variant, so the As* accessors return their
    // empty or zero values.
    return m_ds ? normalizedValue(m_type, m_ds->storedValue(m_index)) : QVariant();
}

QVariant Field::OldValue() const {
    return m_ds ? normalizedValue(m_type, m_ds->oldValue(m_index)) : QVariant();
}

bool Field::IsNull() const {
    return Value().isNull();
}

QString Field::AsString() const {
    const QVariant v = Value();
    if (v.isNull()) return {};
    switch (v.typeId()) {
    case QMetaType::QDate:
        return dateText(v.toDate());
    case QMetaType::QDateTime:
        return dateTimeText(v.toDateTime());
    case QMetaType::Double:
        // Fifteen significant digits hide binary noise, so 0.1 + 0.2 shows as "0.3".
        return QString::number(v.toDouble(), 'g', 15);
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::QByteArray:
        return QString::fromUtf8(v.toByteArray());
    default:
        return v.toString();
    }
}

qint64 Field::AsInteger() const {
    const QVariant v = Value();
    if (v.isNull()) return 0;
    bool ok = false;
    const qint64 i = v.toLongLong(&ok);
    // Integer-typed values return directly. Doubles and numeric text go through llround, which
    // rounds halves away from zero: 2.5 gives 3, -2.5 gives -3, and "12" gives 12.
    if (ok && v.typeId() != QMetaType::Double && v.typeId() != QMetaType::QString) return i;
    const double d = v.toDouble(&ok);
    return ok ? qint64(std::llround(d)) : 0;
}

double Field::AsFloat() const {
    const QVariant v = Value();
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? d : 0.0;
}

QDateTime Field::AsDateTime() const {
    return toDateTime(Value());
}

QDate Field::asDate() const {
    return toDate(Value());
}

bool Field::AsBoolean() const {
    bool b = false;
    const QVariant v = Value();
    if (!v.isNull()) parseBool(v, b);
    return b;
}

QByteArray Field::asBytes() const {
    const QVariant v = Value();
    if (v.typeId() == QMetaType::QByteArray) return v.toByteArray();
    // Non-blob values become their AsString text in UTF-8, so a date field yields its text form.
    return v.isNull() ? QByteArray() : AsString().toUtf8();
}

QString Field::DisplayText() const {
    if (!m_ds || IsNull()) return {};
    // Integer fields with a DisplayFormat are also formatted, through AsFloat.
    if (isNumericType(m_type) && !m_displayFormat.isEmpty()) return formatFloat(m_displayFormat, AsFloat());
    return AsString();
}

bool Field::convert(const QVariant& in, QVariant& out, QString& error) const {
    const bool emptyText = in.typeId() == QMetaType::QString && in.toString().trimmed().isEmpty();
    // Blank or whitespace text clears a non-string field to null, while a string field keeps the
    // text as given.
    if (in.isNull() || (emptyText && m_type != FieldType::String && m_type != FieldType::Unknown)) {
        out = QVariant();
        return true;
    }
    bool ok = true;
    switch (m_type) {
    case FieldType::String:
        out = in.typeId() == QMetaType::QDate       ? dateText(in.toDate())
              : in.typeId() == QMetaType::QDateTime ? dateTimeText(in.toDateTime())
                                                    : in.toString();
        break;
    case FieldType::Integer: {
        double d = 0;
        if (in.typeId() == QMetaType::Double || in.typeId() == QMetaType::Float) {
            d = in.toDouble();
        } else if (isNumberVariant(in)) {
            out = in.toLongLong();
            break;
        } else {
            // Text is parsed as a double and rounded below, so " 3.6 " stores 4.
            d = in.toString().trimmed().toDouble(&ok);
        }
        // Beyond the 64-bit range llround has no answer.
        ok = ok && std::isfinite(d) && std::fabs(d) < 9.2e18;
        if (ok)
            out = qint64(std::llround(d));
        else
            error = QStringLiteral("“%1”不是有效的整数").arg(in.toString());
        break;
    }
    case FieldType::Float: {
        const double d =
            in.typeId() == QMetaType::QString ? in.toString().trimmed().toDouble(&ok) : in.toDouble(&ok);
        if (ok && std::isfinite(d))
            out = d;
        else
            error = QStringLiteral("“%1”不是有效的数值").arg(in.toString());
        ok = error.isEmpty();
        break;
    }
    case FieldType::Boolean: {
        bool b = false;
        // Unlike normalizedValue, this refuses an unparsable value instead of turning it into
        // false.
        ok = parseBool(in, b);
        if (ok)
            out = b;
        else
            error = QStringLiteral("“%1”不是有效的逻辑值").arg(in.toString());
        break;
    }
    case FieldType::Date: {
        const QDate d = toDate(in);
        ok = d.isValid();
        if (ok)
            out = d;
        else
            error = QStringLiteral("“%1”不是有效的日期").arg(in.toString());
        break;
    }
    case FieldType::DateTime: {
        const QDateTime dt = toDateTime(in);
        ok = dt.isValid();
        if (ok)
            out = dt;
        else
            error = QStringLiteral("“%1”不是有效的日期时间").arg(in.toString());
        break;
    }
    case FieldType::Blob:
        out = in.typeId() == QMetaType::QString ? in.toString().toUtf8() : in.toByteArray();
        break;
    case FieldType::Unknown:
        out = in;
        break;
    }
    // A generic message naming the field covers any failure that did not set its own.
    if (!ok && error.isEmpty()) error = QStringLiteral("字段“%1”的值无效").arg(m_name);
    return ok;
}

bool Field::setValue(const QVariant& value) {
    // Returns false without a data set. Otherwise the data set decides whether the value is
    // converted, validated and stored.
    return m_ds && m_ds->setFieldValue(*this, value);
}

bool Field::setAsString(const QString& value) {
    return setValue(value);
}

bool Field::SaveToStream(QIODevice& out) const {
    const QByteArray bytes = asBytes();
    return out.write(bytes) == bytes.size();
}

bool Field::LoadFromStream(QIODevice& in) {
    // The whole stream is read into bytes and stored through setValue, so convert applies the
    // field type's rules to them.
    return setValue(in.readAll());
}

bool Field::SaveToFile(const QString& path) const {
    QFile f(path);
    // Truncate ensures a shorter value does not leave the end of the file's old contents behind.
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && SaveToStream(f);
}

bool Field::LoadFromFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (m_ds) m_ds->fail(QStringLiteral("无法打开文件“%1”").arg(path));
        return false;
    }
    return LoadFromStream(f);
}

void Field::setReadOnly(bool readOnly) {
    m_readOnly = readOnly;
    notifyLayout();
}

void Field::setVisible(bool visible) {
    // Only visibility skips an unchanged value; the other display setters notify every time.
    if (m_visible == visible) return;
    m_visible = visible;
    notifyLayout();
}

void Field::setDisplayFormat(const QString& format) {
    m_displayFormat = format;
    notifyLayout();
}

void Field::setDisplayLabel(const QString& label) {
    m_displayLabel = label;
    notifyLayout();
}

bool Field::CanModify() const {
    // Calculated fields never count as modifiable here, even though their OnCalcFields handler can
    // set them.
    return m_ds && !m_readOnly && m_kind == FieldKind::Data && m_ds->CanModify();
}

void Field::refuse(const QString& message) {
    if (m_ds) m_ds->abort(message);
}

void Field::notifyLayout() {
    // A field not yet placed in a data set keeps index -1 and triggers no notification.
    if (m_ds && m_index >= 0) m_ds->fieldDisplayChanged();
}

} // namespace jxc
