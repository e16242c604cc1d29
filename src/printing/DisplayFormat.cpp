#include "DisplayFormat.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace jxc::printing {

namespace {

// Splits on ';' outside quotes.
QStringList sections(const QString& pattern) {
    QStringList out{QString()};
    QChar quote;
    for (QChar c : pattern) {
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
        } else if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u';') {
            out << QString();
            continue;
        }
        out.last() += c;
    }
    return out;
}

QString unquote(const QString& s) {
    QString out;
    for (QChar c : s)
        if (c != u'\'' && c != u'"') out += c;
    return out;
}

// The decimal digits of |value| rounded half away from zero to `decimals` places, taken from its
// 15-digit form so that 2.675 rounds to 2.68 as written, not as stored in binary.
QString roundedDigits(double value, int decimals) {
    QString s =
        QString::number(std::fabs(value), 'f',
                        std::max(0, 14 - int(std::floor(std::log10(std::max(std::fabs(value), 1.0))))));
    const qsizetype dot = s.indexOf(u'.');
    QString intPart = dot < 0 ? s : s.left(dot);
    QString frac = dot < 0 ? QString() : s.mid(dot + 1);
    const bool roundUp = frac.size() > decimals && frac[decimals] >= u'5';
    frac = frac.left(decimals).leftJustified(decimals, u'0');
    QString digits = intPart + frac;
    if (roundUp) {
        qsizetype i = digits.size() - 1;
        for (; i >= 0; --i) {
            if (digits[i] == u'9') {
                digits[i] = u'0';
            } else {
                digits[i] = QChar(digits[i].unicode() + 1);
                break;
            }
        }
        if (i < 0) digits.prepend(u'1');
    }
    return digits.left(digits.size() - decimals) + (decimals > 0 ? u"." + digits.right(decimals) : QString());
}

QString formatSection(const QString& section, double value, bool withSign) {
    qsizetype first = -1, last = -1;
    QChar quote;
    for (qsizetype i = 0; i < section.size(); ++i) {
        const QChar c = section[i];
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
            continue;
        }
        if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u'0' || c == u'#' || ((c == u',' || c == u'.') && first >= 0)) {
            if (first < 0) first = i;
            last = i;
        } else if (c == u'.' && first < 0) {
            first = last = i;
        }
    }
    if (first < 0) return unquote(section);
    const QString digitsPattern = section.mid(first, last - first + 1);
    const qsizetype dot = digitsPattern.indexOf(u'.');
    const QString intPattern = dot < 0 ? digitsPattern : digitsPattern.left(dot);
    const QString fracPattern = dot < 0 ? QString() : digitsPattern.mid(dot + 1);
    const int maxDecimals = int(fracPattern.count(u'0') + fracPattern.count(u'#'));
    const int minDecimals = int(fracPattern.lastIndexOf(u'0') + 1);
    const int minIntDigits = int(intPattern.count(u'0'));
    const bool grouping = intPattern.contains(u',');

    const QString rounded = roundedDigits(value, maxDecimals);
    const qsizetype rdot = rounded.indexOf(u'.');
    QString intDigits = rdot < 0 ? rounded : rounded.left(rdot);
    QString fracDigits = rdot < 0 ? QString() : rounded.mid(rdot + 1);
    while (fracDigits.size() > minDecimals && fracDigits.endsWith(u'0'))
        fracDigits.chop(1);
    while (intDigits.startsWith(u'0'))
        intDigits.remove(0, 1);
    intDigits = intDigits.rightJustified(minIntDigits, u'0');
    if (grouping)
        for (qsizetype i = intDigits.size() - 3; i > 0; i -= 3)
            intDigits.insert(i, u',');
    QString number = intDigits;
    if (!fracDigits.isEmpty()) number += u'.' + fracDigits;
    const bool isZero =
        std::all_of(number.cbegin(), number.cend(), [](QChar c) { return c < u'1' || c > u'9'; });
    if (withSign && value < 0 && !isZero) number.prepend(u'-');
    return unquote(section.left(first)) + number + unquote(section.mid(last + 1));
}

} // namespace

QString DisplayFormat::formatFloat(const QString& pattern, double value) {
    if (pattern.isEmpty()) return toText(value);
    const QStringList parts = sections(pattern);
    if (value < 0 && parts.size() > 1 && !parts[1].isEmpty()) return formatSection(parts[1], -value, false);
    if (value == 0 && parts.size() > 2 && !parts[2].isEmpty()) return formatSection(parts[2], value, false);
    return formatSection(parts[0], value, true);
}

QString DisplayFormat::formatDateTime(const QString& pattern, const QDateTime& value) {
    QString out;
    const QString p = pattern;
    bool afterHour = false;
    for (qsizetype i = 0; i < p.size();) {
        auto take = [&](const char* token) {
            const qsizetype n = qsizetype(qstrlen(token));
            if (p.mid(i, n).compare(QLatin1String(token), Qt::CaseInsensitive) != 0) return false;
            i += n;
            return true;
        };
        if (take("yyyy"))
            out += QString::number(value.date().year()).rightJustified(4, u'0');
        else if (take("yy"))
            out += QString::number(value.date().year() % 100).rightJustified(2, u'0');
        else if (take("hh")) {
            out += QString::number(value.time().hour()).rightJustified(2, u'0');
            afterHour = true;
            continue;
        } else if (take("nn"))
            out += QString::number(value.time().minute()).rightJustified(2, u'0');
        else if (take("mm"))
            out += QString::number(afterHour ? value.time().minute() : value.date().month())
                       .rightJustified(2, u'0');
        else if (take("dd"))
            out += QString::number(value.date().day()).rightJustified(2, u'0');
        else if (take("ss"))
            out += QString::number(value.time().second()).rightJustified(2, u'0');
        else if (p[i] == u'\'' || p[i] == u'"') {
            const qsizetype close = p.indexOf(p[i], i + 1);
            out += p.mid(i + 1, (close < 0 ? p.size() : close) - i - 1);
            i = close < 0 ? p.size() : close + 1;
        } else {
            out += p[i++];
            if (!out.back().isSpace() && out.back() != u':') afterHour = false;
            continue;
        }
        afterHour = false;
    }
    return out;
}

QString DisplayFormat::toText(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::UnknownType:
        return {};
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = value.toDouble();
        return QString::number(d, 'g', 15);
    }
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    case QMetaType::QTime:
        return value.toTime().toString(QStringLiteral("hh:mm:ss"));
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return value.isNull() ? QString() : value.toString();
    }
}

QString DisplayFormat::format(const QVariant& value, const QString& pattern) {
    if (pattern.isEmpty() || value.isNull()) return toText(value);
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return formatFloat(pattern, value.toDouble());
    case QMetaType::QDate:
        return formatDateTime(pattern, value.toDate().startOfDay());
    case QMetaType::QDateTime:
        return formatDateTime(pattern, value.toDateTime());
    default:
        return toText(value);
    }
}

} // namespace jxc::printing
