/*
 * Spells a number in capital Chinese numerals, either as money (元, 角, 分, 整) or plainly, with 点
 * followed by the decimals read digit by digit. AmountToChinese splits off the sign and the
 * fraction. integerWords reads the integer in four-digit groups under 亿 and 万, and groupWords
 * reads each group. Higher groups are read by calling AmountToChinese again in Plain mode, so
 * these functions recurse.
 */
#include "AmountToChinese.h"

namespace jxc::printing {

using namespace Qt::StringLiterals;

namespace {

const QString kDigits[] = {u"零"_s, u"壹"_s, u"贰"_s, u"叁"_s, u"肆"_s, u"伍"_s,
                           u"陆"_s, u"柒"_s, u"捌"_s, u"玖"_s, u"拾"_s};

QString digitWord(QChar c) {
    return kDigits[c.digitValue()];
}

// Words of a group of at most four digits.
QString groupWords(const QString& group) {
    // Padded to four digits: 1005 reads 壹仟零伍, 0010 reads 拾, 1200 reads 壹仟贰佰. The trailing-zero
    // checks below drop any 零 that would end the group.
    const QString g = group.rightJustified(4, u'0');
    const int d1 = g[0].digitValue(), d2 = g[1].digitValue(), d3 = g[2].digitValue(), d4 = g[3].digitValue();
    const QString thousands = d1 != 0 ? QString(digitWord(g[0]) + u"仟"_s) : QString();
    QString hundreds = d2 != 0 ? QString(digitWord(g[1]) + u"佰"_s) : (d1 != 0 ? u"零"_s : QString());
    QString tens;
    if (d3 != 0)
        tens = (d1 == 0 && d2 == 0 && d3 == 1) ? u"拾"_s : QString(digitWord(g[2]) + u"拾"_s);
    else if (d2 != 0)
        tens = u"零"_s;
    QString units = d4 != 0 ? digitWord(g[3]) : QString();
    if (g.endsWith(u"000"_s)) hundreds.clear();
    if (g.endsWith(u"00"_s)) tens.clear();
    if (g.endsWith(u'0')) units.clear();
    return thousands + hundreds + tens + units;
}

QString plainWords(const QString& digits) {
    return AmountToChinese(digits.toDouble(), AmountMode::Plain);
}

// The 万 or unit group after a higher part: groups below 1000 are read with a leading 零.
QString trailingGroup(const QString& digits) {
    const int value = digits.toInt();
    if (value == 0) return {};
    // After 万, 0500 reads 零伍佰, giving 壹万零伍佰; 1500 reads 壹仟伍佰 with no 零.
    return value < 1000 ? QString(u"零"_s + plainWords(digits)) : plainWords(digits);
}

QString integerWords(const QString& i) {
    if (i == u"0"_s) return u"零"_s;
    const qsizetype n = i.size();
    if (n > 8) {
        const QString m = i.mid(n - 8, 4), u = i.right(4);
        QString w = plainWords(i.left(n - 8)) + u"亿"_s;
        if (m.toInt() != 0)
            w += trailingGroup(m) + u"万"_s;
        else if (u.toInt() >= 1000)
            w += u"零"_s;
        return w + trailingGroup(u);
    }
    if (n > 4) return plainWords(i.left(n - 4)) + u"万"_s + trailingGroup(i.right(4));
    return groupWords(i);
}

} // namespace

QString AmountToChinese(double value, AmountMode mode) {
    QString sign;
    if (value < 0) {
        sign = u"负"_s;
        value = -value;
    }
    QString s = QString::number(value, 'g', 15);
    QString intPart = s, frac;
    if (const qsizetype dot = s.indexOf(u'.'); dot >= 0) {
        if (mode == AmountMode::Currency && s.size() - dot - 1 > 2) {
            // Money keeps two decimals, rounded: 1.006 becomes 1.01, and 2.999 becomes 3.00, whose
            // all-zero fraction then reads 叁元整.
            s = QString::number(value, 'f', 2).trimmed();
        }
        const qsizetype p = s.indexOf(u'.');
        intPart = s.left(p);
        frac = s.mid(p + 1);
        bool allZero = true;
        for (QChar c : frac)
            allZero = allZero && c == u'0';
        if (allZero) frac.clear();
    }
    const QString w = integerWords(intPart);
    if (mode == AmountMode::Plain) {
        if (frac.isEmpty()) return sign + w;
        QString d;
        for (QChar c : frac)
            d += digitWord(c);
        return sign + w + u"点"_s + d;
    }
    if (frac.isEmpty()) return sign + w + u"元整"_s;
    // 1.5 is read as 1.50, giving 壹元伍角.
    if (frac.size() == 1) frac += u'0';
    QString jiao;
    if (frac[0] != u'0')
        jiao = digitWord(frac[0]) + u"角"_s;
    else if (w != u"零"_s)
        jiao = u"零"_s;
    const QString fen = frac[1] != u'0' ? QString(digitWord(frac[1]) + u"分"_s) : QString();
    if (w == u"零"_s) return sign + jiao + fen;
    return sign + w + u"元"_s + jiao + fen;
}

} // namespace jxc::printing
