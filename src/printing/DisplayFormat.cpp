/*
 * Turns printed values into text. format() chooses a number or date pattern by the value's type,
 * formatDateTime() walks a date pattern token by token, and toText() gives the plain text used
 * when there is no pattern, no value or a type without patterns. Number patterns are handed to the
 * shared jxc::formatFloat.
 */
#include "DisplayFormat.h"

#include "db/FieldFormat.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace jxc::printing {


QString DisplayFormat::formatFloat(const QString& pattern, double value) {
    // Without a pattern the number prints with up to 15 significant digits, so 0.1 + 0.2 prints
    // "0.3".
    if (pattern.isEmpty()) return toText(value);
    // The grids' formatter: a figure prints as the grid, its footer and the workbook show it.
    return jxc::formatFloat(pattern, value);
}

QString DisplayFormat::formatDateTime(const QString& pattern, const QDateTime& value) {
    QString out;
    const QString p = pattern;
    bool afterHour = false;
    // Tokens match without case and longer ones are tried first, so "yyyy" wins over "yy"; any
    // other character is copied as it is.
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
            // afterHour survives spaces and ':' only, so in "hh:mm" and "hh mm" the mm is minutes,
            // while in "hh.mm" the '.' clears it and mm is the month.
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
            // A quoted run is copied without its quotes up to the same quote character, or to the
            // end when unclosed, and it clears the hour context.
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
        // 'g' with 15 digits drops trailing zeros, so 2.50 prints "2.5" and 1e20 prints "1e+20".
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
    // With no pattern, or a null value, the pattern is ignored.
    if (pattern.isEmpty() || value.isNull()) return toText(value);
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    // Integer types take the number pattern too, converted to double first.
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return formatFloat(pattern, value.toDouble());
    case QMetaType::QDate:
        // A date is formatted as midnight of that day, so "hh:nn" on a date gives "00:00".
        return formatDateTime(pattern, value.toDate().startOfDay());
    case QMetaType::QDateTime:
        return formatDateTime(pattern, value.toDateTime());
    default:
        return toText(value);
    }
}

} // namespace jxc::printing
