#include "SortKeyColumn.h"

#include "FieldCompare.h"
#include "SqlFunctions.h"

#include <QDateTime>

namespace jxc {

namespace {

bool integral(int typeId) {
    return isIntegerMetaType(typeId) || typeId == QMetaType::Bool;
}

bool real(int typeId) {
    return typeId == QMetaType::Double || typeId == QMetaType::Float;
}

} // namespace

SortKeyColumn::SortKeyColumn(std::vector<QVariant> values) {
    const size_t n = values.size();
    m_null.resize(n);
    bool allText = true;
    bool allIntegral = true;
    bool allReal = true;
    bool allTemporal = true;
    for (size_t i = 0; i < n; ++i) {
        m_null[i] = values[i].isNull();
        if (m_null[i]) continue;
        const int t = values[i].typeId();
        allText = allText && t == QMetaType::QString;
        allIntegral = allIntegral && integral(t);
        allReal = allReal && real(t);
        allTemporal = allTemporal && (t == QMetaType::QDate || t == QMetaType::QDateTime);
    }
    // Valid dates and date-times as one number each: the day, then the time of day (compareValues'
    // order).
    if (allTemporal && !allIntegral) {
        std::vector<qint64> keys(n, 0);
        bool valid = true;
        for (size_t i = 0; i < n && valid; ++i) {
            if (m_null[i]) continue;
            const bool isDate = values[i].typeId() == QMetaType::QDate;
            const QDateTime dt = isDate ? QDateTime() : values[i].toDateTime();
            const QDate d = isDate ? values[i].toDate() : dt.date();
            valid = d.isValid();
            if (valid) keys[i] = d.toJulianDay() * 86400000LL + (isDate ? 0 : dt.time().msecsSinceStartOfDay());
        }
        if (valid) {
            m_kind = Kind::Integer;
            m_integers = std::move(keys);
            return;
        }
    }
    // Two texts compare as text, two integral values as integers, two reals as doubles: the paths of
    // compareValues for a column of one kind. Anything else keeps the general comparison.
    if (allText) {
        m_kind = Kind::Text;
        m_texts.resize(n);
        for (size_t i = 0; i < n; ++i)
            if (!m_null[i]) m_texts[i] = values[i].toString();
    } else if (allIntegral) {
        m_kind = Kind::Integer;
        m_integers.resize(n);
        for (size_t i = 0; i < n; ++i)
            if (!m_null[i]) m_integers[i] = values[i].toLongLong();
    } else if (allReal) {
        m_kind = Kind::Real;
        m_reals.resize(n);
        for (size_t i = 0; i < n; ++i)
            if (!m_null[i]) m_reals[i] = values[i].toDouble();
    } else {
        m_values = std::move(values);
    }
}

int SortKeyColumn::compareMixed(size_t a, size_t b) const {
    return compareValues(m_values[a], m_values[b]);
}

} // namespace jxc
