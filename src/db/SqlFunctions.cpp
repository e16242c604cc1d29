/*
 * Computes the SQL dialect's helper functions in C++, along with the fast date and time text
 * conversions used when rows load. roundTo rounds a double's 15-significant-digit decimal form as
 * an integer digit string. isNumericText relies on a private 32-bit integer parser. The date
 * helpers read and write only fixed yyyy-MM-dd and HH:mm:ss layouts by hand.
 */
#include "SqlFunctions.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace jxc {

qint64 dayDiff(const QDate& a, const QDate& b) { return a.daysTo(b); }

double roundTo(double x, int decimals) {
    // NaN and infinities come back unchanged; both zeros return +0.0.
    if (!std::isfinite(x) || x == 0.0) return x == 0.0 ? 0.0 : x;
    decimals = qBound(-15, decimals, 15);
    // The value's 15 significant digits as mantissa x 10^exponent, as the server's float-to-decimal
    // conversion sees it; then decimal rounding, halves away from zero.
    char buf[64];
    // Example: 2.675 with 2 decimals prints as 2.67500000000000e+00, so mantissa is
    // 267500000000000 and exponent is -14. That gives drop = 12; the quotient is 267, and the
    // remainder 500000000000 doubled reaches 10^12, so q becomes 268 and the text "268e-2" yields
    // 2.68.
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(x));
    const char* e = std::strchr(buf, 'e');
    qint64 mantissa = 0;
    for (const char* p = buf; p < e; ++p)
        if (*p >= '0' && *p <= '9') mantissa = mantissa * 10 + (*p - '0');
    const int exponent = std::atoi(e + 1) - 14; // value = mantissa * 10^exponent
    const int drop = -decimals - exponent;       // digits of the mantissa to drop
    // Nothing to drop: the value already has no digits past the requested place, and it is
    // returned as its 15-digit reading with the sign restored.
    if (drop <= 0) return std::strtod(buf, nullptr) * (x < 0 ? -1 : 1);
    qint64 q = 0;
    // The mantissa has 15 digits, so dropping more than 15 leaves q at 0. At exactly 15 only the
    // half test can give 1. Example: 0.5 with 0 decimals gives drop 15 and mantissa 5×10^14, so
    // the result is 1.
    if (drop <= 15) {
        qint64 p10 = 1;
        for (int i = 0; i < drop; ++i) p10 *= 10;
        q = mantissa / p10;
        if ((mantissa % p10) * 2 >= p10) ++q;
    }
    if (q == 0) return 0.0;
    // The result is parsed from decimal text, so the double is the one nearest to the rounded
    // decimal rather than a product with a power of ten.
    std::snprintf(buf, sizeof buf, "%s%llde%d", x < 0 ? "-" : "", static_cast<long long>(q), -decimals);
    return std::strtod(buf, nullptr);
}

namespace {

// A text that converts to a 32-bit integer: leading blanks, an optional sign, at least one digit.
bool toInt32(const QString& text, qint64& value) {
    int i = 0;
    while (i < text.size() && text.at(i) == QLatin1Char(' ')) ++i;
    bool neg = false;
    if (i < text.size() && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+'))) {
        neg = text.at(i) == QLatin1Char('-');
        ++i;
    }
    if (i >= text.size()) return false;
    qint64 v = 0;
    for (; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
        v = v * 10 + (c.unicode() - '0');
        // The bound stops the 64-bit sum from growing. 2147483648 itself is let through so that
        // "-2147483648" parses; the positive form then fails the check after the sign.
        if (v > 2147483648LL) return false;
    }
    if (neg) v = -v;
    if (v > 2147483647LL) return false;
    value = v;
    return true;
}

// Texts below -99999998 fail even though they fit in 32 bits.
bool convertsAboveFloor(const QString& text) {
    qint64 v = 0;
    return toInt32(text, v) && v >= -99999998;
}

} // namespace

// Example: " 12 . 5" splits at the first dot into "12" and "5" after trimming, and passes. "1.2.3"
// fails because "2.3" still holds a dot. ".5" fails because its empty left part has no digit.
bool isNumericText(const QString& text) {
    const int dot = text.indexOf(QLatin1Char('.'));
    if (dot < 0) return convertsAboveFloor(text);
    return convertsAboveFloor(text.left(dot).trimmed()) && convertsAboveFloor(text.mid(dot + 1).trimmed());
}

bool isIntegerMetaType(int typeId) {
    switch (typeId) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

namespace {

// Dates and times are read and written by the thousand when rows load: by hand, as Qt's format
// parser costs microseconds a value. Exactly the forms "yyyy-MM-dd" and "HH:mm:ss" take.
int digits(QStringView s, int from, int count) {
    int n = 0;
    for (int i = from; i < from + count; ++i) {
        const char16_t c = s[i].unicode();
        if (c < u'0' || c > u'9') return -1;
        n = n * 10 + (c - u'0');
    }
    return n;
}

// Only the first ten characters are examined, so trailing text is ignored. QDate returns an
// invalid date for impossible month or day values.
QDate parseDay(QStringView s) {
    if (s.size() < 10 || s[4] != u'-' || s[7] != u'-') return {};
    const int y = digits(s, 0, 4), m = digits(s, 5, 2), d = digits(s, 8, 2);
    return y < 0 || m < 0 || d < 0 ? QDate() : QDate(y, m, d);
}

// Writes exactly width digits, right to left and zero-padded; a wider number keeps only its low
// digits. width must not exceed the 8-byte buffer.
void appendNumber(QString& out, int n, int width) {
    char buf[8];
    for (int i = width - 1; i >= 0; --i, n /= 10)
        buf[i] = char('0' + n % 10);
    out.append(QLatin1StringView(buf, width));
}

QString dayText(const QDate& d) {
    const int y = d.year();
    if (y < 1 || y > 9999) return d.toString(QStringLiteral("yyyy-MM-dd"));
    QString out;
    out.reserve(19);
    appendNumber(out, y, 4);
    out.append(u'-');
    appendNumber(out, d.month(), 2);
    out.append(u'-');
    appendNumber(out, d.day(), 2);
    return out;
}

} // namespace

QString dateText(const QDate& d) { return d.isValid() ? dayText(d) : QString(); }

// Milliseconds are dropped; the text ends at whole seconds.
QString dateTimeText(const QDateTime& dt) {
    if (!dt.isValid()) return QString();
    QString out = dayText(dt.date());
    const QTime t = dt.time();
    out.append(u' ');
    appendNumber(out, t.hour(), 2);
    out.append(u':');
    appendNumber(out, t.minute(), 2);
    out.append(u':');
    appendNumber(out, t.second(), 2);
    return out;
}

QDate toDate(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::QDate:
        return v.toDate();
    case QMetaType::QDateTime:
        return v.toDateTime().date();
    default:
        break;
    }
    // Any other type is read as text. A timestamp text also works, because parseDay reads only its
    // leading day.
    const QString s = v.toString().trimmed();
    return parseDay(s);
}

QDateTime toDateTime(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::QDate:
        return v.toDate().startOfDay();
    case QMetaType::QDateTime:
        return v.toDateTime();
    default:
        break;
    }
    const QString s = v.toString().trimmed();
    if (s.size() >= 19 && s[13] == u':' && s[16] == u':') {
        // The day, any one separator, then the time ("T" or a blank).
        const QDate d = parseDay(s);
        // Characters after the nineteenth, such as fractions or zones, are ignored.
        const int h = digits(s, 11, 2), m = digits(s, 14, 2), sec = digits(s, 17, 2);
        const QTime t = h < 0 || m < 0 || sec < 0 ? QTime() : QTime(h, m, sec);
        if (d.isValid() && t.isValid()) return QDateTime(d, t);
    }
    // This falls back to the day at midnight. A date-only text, or a timestamp with an impossible
    // time, still yields a value.
    const QDate d = toDate(v);
    return d.isValid() ? d.startOfDay() : QDateTime();
}

} // namespace jxc
