/*
 * Checks values before they are stored. Text is screened for characters that would not survive
 * storage, for control characters and line breaks, and for length counted in code points. Doubles
 * and 64-bit integers are held to fixed bounds. fieldValueError picks the check from the field's
 * data type and names the field through fieldLabel. fieldLabel falls back to canonicalName, which
 * builds a lowercase-to-spelling map from the built-in schema step scripts once per process and
 * reuses it.
 */
#include "ValueLimits.h"

#include "Field.h"
#include "SchemaScript.h"
#include "SchemaSource.h"

#include <QHash>
#include <QRegularExpression>

#include <cmath>

namespace jxc {

int textLength(const QString& text) {
    int n = 0;
    // A surrogate pair counts once because its low half is skipped: "a" followed by a non-BMP
    // character is 3 UTF-16 units and gives 2.
    for (const QChar c : text)
        if (!c.isLowSurrogate()) ++n;
    return n;
}

bool isMultiLineText(const QString& fieldName, int size) {
    // A size of 0 or less means unbounded text. The suffix test ignores case, so "OrderMemo" and
    // "ordermemo" both allow line breaks.
    return size <= 0 || fieldName.endsWith(QLatin1String("Memo"), Qt::CaseInsensitive);
}

QString textEncodingError(const QString& label, const QString& text) {
    // Only a leading U+FEFF is refused; the same character later in the text passes this check.
    if (text.startsWith(QChar(QChar::ByteOrderMark)))
        return QStringLiteral("“%1”不能以字节顺序标记（U+feff）开头。").arg(label);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // Formats the offending unit as lowercase hex padded to four digits, e.g. 0xd800 gives
        // "d800".
        const auto code = [&c] { return QString::number(c.unicode(), 16).rightJustified(4, QLatin1Char('0')); };
        // A high half followed by a low half is a valid pair, and the low half is skipped. A lone
        // high half or a stray low half reaches isSurrogate and is refused.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            return QStringLiteral("“%1”含有无效的字符（不成对的代理项 U+%2）。").arg(label, code());
        else if (c.unicode() >= 0xfffe)
            return QStringLiteral("“%1”含有无效的字符（U+%2）。").arg(label, code());
    }
    return {};
}

QString textLimitError(const QString& label, const QString& text, int maxChars, bool multiLine) {
    // Encoding faults are reported before control characters or length.
    const QString encoding = textEncodingError(label, text);
    if (!encoding.isEmpty()) return encoding;
    int length = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // Catches the C0 controls, DEL, the C1 controls and the two Unicode separators. Tab is let
        // through, line breaks pass only when multiLine, and anything else here, NUL included, is
        // refused.
        if (u < 0x20 || (u >= 0x7f && u <= 0x9f) || u == 0x2028 || u == 0x2029) {
            if (u == '\t') {
            } else if (u == '\n' || u == '\r' || u == 0x2028 || u == 0x2029) {
                if (!multiLine) return QStringLiteral("“%1”只能是一行文字，不能含换行。").arg(label);
            } else {
                return QStringLiteral("“%1”含有不允许的控制字符（U+%2）。")
                    .arg(label)
                    .arg(uint(u), 4, 16, QLatin1Char('0'));
            }
        }
        // Counts code points the same way textLength does.
        if (!c.isLowSurrogate()) ++length;
    }
    // A maxChars of 0 or less means no limit. With maxChars 10 and 12 characters typed, the
    // message reports 10 and 12.
    if (maxChars > 0 && length > maxChars)
        return QStringLiteral("“%1”最多%2个字符，输入了%3个字符。").arg(label).arg(maxChars).arg(length);
    return {};
}

bool isFigureInRange(double value) {
    // NaN and infinities fail isfinite, and exactly ±1e12 is still accepted.
    return std::isfinite(value) && std::fabs(value) <= kMaxFigure;
}

QString figureLimitError(const QString& label, double value) {
    if (isFigureInRange(value)) return {};
    // A non-finite value gets its own message, since printing it against the bound says nothing
    // useful.
    if (!std::isfinite(value)) return QStringLiteral("“%1”不是有效的数值。").arg(label);
    // The limit is printed without decimals, as "1000000000000".
    return QStringLiteral("“%1”的数值%2超出了允许的范围（绝对值不超过%3）。")
        .arg(label, QString::number(value, 'g', 15), QString::number(kMaxFigure, 'f', 0));
}

QString integerLimitError(const QString& label, qint64 value) {
    // The bound is symmetric, so -2147483648 is refused even though it fits in a signed 32-bit
    // integer.
    if (value >= -kMaxInteger && value <= kMaxInteger) return {};
    return QStringLiteral("“%1”的数值%2超出了允许的范围（绝对值不超过%3）。")
        .arg(label)
        .arg(value)
        .arg(kMaxInteger);
}

QString canonicalName(const QString& name) {
    // Read once, on the first refusal: table names and column names of every step.
    static const QHash<QString, QString> spellings = [] {
        // Captures the identifier that follows CREATE TABLE.
        static const QRegularExpression table(QStringLiteral("CREATE\\s+TABLE\\s+([A-Za-z_][A-Za-z0-9_]*)"),
                                              QRegularExpression::CaseInsensitiveOption);
        // Captures an identifier that starts an indented line or follows ADD COLUMN, provided
        // whitespace and a letter or '{' come after it, as a column type does.
        static const QRegularExpression column(
            QStringLiteral("(?:^[ \\t]+|ADD\\s+COLUMN\\s+)([A-Za-z_][A-Za-z0-9_]*)\\s+[A-Za-z{]"),
            QRegularExpression::MultilineOption | QRegularExpression::CaseInsensitiveOption);
        QHash<QString, QString> out;
        for (const QString& file : SchemaSource::builtIn().stepFiles()) {
            SchemaScript script;
            // A step file that fails to load is skipped; its spellings are simply missing from the
            // map.
            if (!SchemaScript::load(file, script, nullptr)) continue;
            for (const QRegularExpression* re : {&table, &column})
                for (auto it = re->globalMatch(script.text()); it.hasNext();) {
                    const QString word = it.next().captured(1);
                    // Keys are lowercase. The first spelling found, in step-file order and table
                    // matches before column matches, is kept.
                    if (!out.contains(word.toLower())) out.insert(word.toLower(), word);
                }
        }
        return out;
    }();
    // A name containing any uppercase letter is returned unchanged. An all-lowercase name is
    // looked up, so "memo" becomes "Memo" if a script spelt it that way, and an unknown name stays
    // as given.
    return name != name.toLower() ? name : spellings.value(name, name);
}

QString fieldLabel(const Field& field) {
    const QString label = field.DisplayLabel();
    // A label equal to the field name means no caption was set, so the schema's spelling is used
    // instead.
    return label == field.FieldName() ? canonicalName(label) : label;
}

QString fieldValueError(const Field& field, const QVariant& converted) {
    // A null value passes every check.
    if (converted.isNull()) return {};
    switch (field.DataType()) {
    case FieldType::String:
        // The field's Size is both the character limit and, through isMultiLineText, the test for
        // whether line breaks are allowed.
        return textLimitError(fieldLabel(field), converted.toString(), field.Size(),
                              isMultiLineText(field.FieldName(), field.Size()));
    case FieldType::Float:
        return figureLimitError(fieldLabel(field), converted.toDouble());
    case FieldType::Integer:
        return integerLimitError(fieldLabel(field), converted.toLongLong());
    // Other data types have no limits here.
    default:
        return {};
    }
}

} // namespace jxc
