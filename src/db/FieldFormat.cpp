/*
 * Renders a double through a sectioned display format. splitSections splits the format at
 * semicolons outside quotes, and formatFloat picks the positive, negative or zero section.
 * parsePattern turns a section into a Pattern: literal prefix and suffix plus placeholder counts.
 * digits then builds the number text from the rounded magnitude. The sign is written only when no
 * negative section is used.
 */
#include "FieldFormat.h"

#include "SqlFunctions.h"

#include <QStringList>

#include <cmath>

namespace jxc {

namespace {

// Always returns at least one section. Quote characters are kept in the section, and a ';' inside
// quotes does not split it. So "0;(0)" gives two sections and "0;" gives a second, empty one.
QStringList splitSections(const QString& format) {
    QStringList sections{QString()};
    QChar quote;
    for (const QChar c : format) {
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (c == QLatin1Char(';')) {
            sections << QString();
            continue;
        }
        sections.last() += c;
    }
    return sections;
}

// intZeros counts '0' before the point, which is the minimum number of integer digits. decPlaces
// counts all placeholders after the point, which is the number of digits rounded to. decZeros is
// the position of the last '0' after the point, which is the minimum number of fraction digits
// kept.
struct Pattern {
    QString prefix;
    QString suffix;
    bool hasDigits = false;
    bool thousands = false;
    int intZeros = 0;
    int decZeros = 0;
    int decPlaces = 0;
};

bool isPlaceholder(QChar c) {
    return c == QLatin1Char('0') || c == QLatin1Char('#');
}

// Placeholders inside quotes are literal text and never count as digits.
Pattern parsePattern(const QString& section) {
    Pattern p;
    int first = -1;
    int last = -1;
    QChar quote;
    for (int i = 0; i < section.size(); ++i) {
        const QChar c = section.at(i);
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
            continue;
        }
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (isPlaceholder(c)) {
            if (first < 0) first = i;
            last = i;
        }
    }
    // Copies the text between from and to with the quote marks removed.
    auto literal = [&](int from, int to) {
        QString out;
        QChar q;
        for (int i = from; i < to; ++i) {
            const QChar c = section.at(i);
            if (!q.isNull()) {
                if (c == q)
                    q = QChar();
                else
                    out += c;
            } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
                q = c;
            } else {
                out += c;
            }
        }
        return out;
    };
    // A section with no placeholder is all literal, and formatFloat then returns just that text.
    if (first < 0) {
        p.prefix = literal(0, int(section.size()));
        return p;
    }
    p.hasDigits = true;
    p.prefix = literal(0, first);
    p.suffix = literal(last + 1, int(section.size()));
    bool afterPoint = false;
    // Only the span from the first to the last placeholder is scanned. A ',' or '.' outside that
    // span belongs to the prefix or suffix. For example, "#,##0.0#" gives thousands true, intZeros
    // 1, decPlaces 2 and decZeros 1.
    for (int i = first; i <= last; ++i) {
        const QChar c = section.at(i);
        if (c == QLatin1Char('.')) {
            afterPoint = true;
        } else if (c == QLatin1Char(',')) {
            if (!afterPoint) p.thousands = true;
        } else if (isPlaceholder(c)) {
            if (afterPoint) {
                ++p.decPlaces;
                if (c == QLatin1Char('0')) p.decZeros = p.decPlaces;
            } else if (c == QLatin1Char('0')) {
                ++p.intZeros;
            }
        }
    }
    return p;
}

// With "#,##0.0#" and 1234.5: fixed is "1234.50", and frac is trimmed to "5" because it may shrink
// to one digit. intPart "1234" becomes "1,234", so the result is "1,234.5".
QString digits(const Pattern& p, double magnitude) {
    const QString fixed = QString::number(magnitude, 'f', p.decPlaces);
    const int point = int(fixed.indexOf(QLatin1Char('.')));
    QString intPart = point < 0 ? fixed : fixed.left(point);
    QString frac = point < 0 ? QString() : fixed.mid(point + 1);
    while (frac.size() > p.decZeros && frac.endsWith(QLatin1Char('0')))
        frac.chop(1);
    // A lone zero integer part disappears when no '0' forces it, so "#.##" turns 0.5 into ".5".
    if (intPart == QLatin1String("0") && p.intZeros == 0) intPart.clear();
    while (intPart.size() < p.intZeros)
        intPart.prepend(QLatin1Char('0'));
    // Commas are inserted from the right every three digits: "1234567" gives "1234,567" and then
    // "1,234,567".
    if (p.thousands)
        for (int i = int(intPart.size()) - 3; i > 0; i -= 3)
            intPart.insert(i, QLatin1Char(','));
    return frac.isEmpty() ? intPart : intPart + QLatin1Char('.') + frac;
}

} // namespace

QString formatFloat(const QString& format, double value) {
    // NaN and infinities skip the pattern entirely.
    if (!std::isfinite(value)) return QString::number(value);
    if (format.isEmpty()) return QString::number(value, 'g', 15);
    const QStringList sections = splitSections(format);
    // An empty negative section, as in "0;;-", counts as absent. The positive section is then used
    // with a leading "-".
    const bool useNegativeSection = value < 0 && sections.size() > 1 && !sections.at(1).isEmpty();
    Pattern p = parsePattern(sections.at(useNegativeSection ? 1 : 0));
    // Rounding happens before the zero test. So -0.004 with "0.00;;zero" rounds to 0, takes the
    // zero section and gets no sign.
    double magnitude = roundTo(std::fabs(value), p.decPlaces);
    if (magnitude == 0.0 && sections.size() > 2 && !sections.at(2).isEmpty()) {
        p = parsePattern(sections.at(2));
        if (!p.hasDigits) return p.prefix;
        return p.prefix + digits(p, 0.0) + p.suffix;
    }
    if (!p.hasDigits) return p.prefix;
    const QString sign =
        value < 0 && !useNegativeSection && magnitude != 0.0 ? QStringLiteral("-") : QString();
    return sign + p.prefix + digits(p, magnitude) + p.suffix;
}

} // namespace jxc
