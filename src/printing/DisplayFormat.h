#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace jxc::printing {

// Display formats of printed values, in the notation users of bills know.
class DisplayFormat {
public:
    // Number patterns: '0' a digit always shown, '#' a digit shown when significant, ',' thousands
    // separators, '.' the decimal point, 'quoted' or other text kept before and after the digits, and up
    // to three sections "positive;negative;zero". Rounds half away from zero on the decimal value.
    static QString formatFloat(const QString& pattern, double value);
    // Date patterns: yyyy yy mm dd hh nn (minutes) ss; "mm" right after "hh" also means minutes.
    static QString formatDateTime(const QString& pattern, const QDateTime& value);
    // A value as printed without a format: numbers in their shortest form, dates as yyyy-MM-dd.
    static QString toText(const QVariant& value);
    // Applies the pattern that fits the value's type (numbers or dates); other values print as toText.
    static QString format(const QVariant& value, const QString& pattern);
};

} // namespace jxc::printing
