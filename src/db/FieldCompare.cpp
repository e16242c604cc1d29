#include "FieldCompare.h"

#include "SqlFunctions.h"

#include <QDateTime>

namespace jxc {

namespace {

bool isIntegral(const QVariant& v) {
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

} // namespace

bool isNumberVariant(const QVariant& v) {
    return isIntegral(v) || v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float;
}

int compareValues(const QVariant& a, const QVariant& b, Qt::CaseSensitivity cs) {
    const bool aNull = a.isNull();
    const bool bNull = b.isNull();
    if (aNull || bNull) return aNull == bNull ? 0 : (aNull ? -1 : 1);
    if (isIntegral(a) && isIntegral(b)) return threeWay(a.toLongLong(), b.toLongLong());
    if (isNumberVariant(a) || isNumberVariant(b)) {
        bool okA = true;
        bool okB = true;
        const double da = a.toDouble(&okA);
        const double db = b.toDouble(&okB);
        if (okA && okB) return threeWay(da, db);
    } else if (isTemporal(a) || isTemporal(b)) {
        const QDateTime ta = toDateTime(a);
        const QDateTime tb = toDateTime(b);
        if (ta.isValid() && tb.isValid()) return threeWay(ta, tb);
    }
    const int c = QString::compare(a.toString(), b.toString(), cs);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

} // namespace jxc
