/*
 * Orders field values for comparison. compareValues puts nulls first, then compares both sides as
 * integers when both are integral, then as doubles when either side is numeric, then by day and
 * time of day when either side is a date, and otherwise as text. Text is also the fallback
 * whenever a numeric or date conversion fails. isIntegral, isTemporal and dayAndTime classify and
 * unpack values for these steps; isNumberVariant is exported for other callers.
 */
#include "FieldCompare.h"

#include "SqlFunctions.h"

#include <QDateTime>

#include <utility>

namespace jxc {

namespace {

bool isIntegral(const QVariant& v) {
    // Bool counts as integral, so TRUE and FALSE compare as 1 and 0 against integer columns.
    if (isIntegerMetaType(v.typeId())) return true;
    switch (v.typeId()) {
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

bool isTemporal(const QVariant& v) {
    return v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime;
}

template <typename T> int threeWay(const T& a, const T& b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

// The day and time of day a value reads as, without the time zone's rules (which make comparing
// local date-times slow): the same order for the values a column holds. Invalid when no date.
std::pair<QDate, QTime> dayAndTime(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::QDate:
        return {v.toDate(), QTime(0, 0)};
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        return {dt.date(), dt.time()};
    }
    default: {
        const QDateTime dt = toDateTime(v);
        return {dt.date(), dt.time()};
    }
    }
}

} // namespace

bool isNumberVariant(const QVariant& v) {
    return isIntegral(v) || v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float;
}

int compareValues(const QVariant& a, const QVariant& b, Qt::CaseSensitivity cs) {
    const bool aNull = a.isNull();
    const bool bNull = b.isNull();
    // Two nulls are equal, and a lone null sorts first: (null, 5) gives -1, (5, null) gives 1.
    if (aNull || bNull) return aNull == bNull ? 0 : (aNull ? -1 : 1);
    if (isIntegral(a) && isIntegral(b)) return threeWay(a.toLongLong(), b.toLongLong());
    // Reached when at most one side is integral, for example 3 against the text '2.5'. '2.5'
    // converts, and 3 > 2.5 gives 1. Text that fails to convert drops to the text comparison
    // below, and so does the date branch.
    if (isNumberVariant(a) || isNumberVariant(b)) {
        bool okA = true;
        bool okB = true;
        const double da = a.toDouble(&okA);
        const double db = b.toDouble(&okB);
        if (okA && okB) return threeWay(da, db);
    } else if (isTemporal(a) || isTemporal(b)) {
        const auto [dayA, timeA] = dayAndTime(a);
        const auto [dayB, timeB] = dayAndTime(b);
        // The dates decide first and the time only breaks ties, so a QDate equals a QDateTime at
        // 00:00 of the same day. If either side yields no valid date, the text comparison decides.
        if (dayA.isValid() && dayB.isValid()) return dayA != dayB ? threeWay(dayA, dayB) : threeWay(timeA, timeB);
    }
    const int c = QString::compare(a.toString(), b.toString(), cs);
    // QString::compare may return any magnitude, so the result is clamped to -1, 0 or 1.
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

} // namespace jxc
