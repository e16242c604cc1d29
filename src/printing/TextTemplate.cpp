/*
 * Splits an object's text once into literal parts and bracketed expression parts, then evaluates
 * them against an ExpressionContext each time a band prints. Text after an unmatched '[' stays
 * literal. evaluate joins the parts and formats each value with the display format; evaluateValue
 * returns the raw value when the whole text is one expression.
 */
#include "TextTemplate.h"

#include "DisplayFormat.h"

namespace jxc::printing {

namespace {

// Index of the ']' that closes the '[' at open, or -1.
qsizetype matchingBracket(const QString& s, qsizetype open) {
    // Depth counts from the opening bracket itself, so for "[SUM([Amount])]" the outer ']' is
    // returned and the part text is "SUM([Amount])". Brackets inside quotes are ignored, and an
    // unclosed quote runs to the end, giving -1.
    int depth = 0;
    QChar quote;
    for (qsizetype i = open; i < s.size(); ++i) {
        const QChar c = s[i];
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
        } else if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u'[') {
            ++depth;
        } else if (c == u']' && --depth == 0) {
            return i;
        }
    }
    return -1;
}

} // namespace

TextTemplate::TextTemplate(const QString& text) {
    qsizetype pos = 0;
    while (pos < text.size()) {
        const qsizetype open = text.indexOf(u'[', pos);
        const qsizetype close = open < 0 ? -1 : matchingBracket(text, open);
        // An unmatched '[' turns the rest of the text into one literal, bracket included.
        if (open < 0 || close < 0) {
            m_parts.append(Part{false, text.mid(pos), nullptr, {}});
            break;
        }
        if (open > pos) m_parts.append(Part{false, text.mid(pos, open - pos), nullptr, {}});
        Part p{true, text.mid(open + 1, close - open - 1).trimmed(), nullptr, {}};
        try {
            p.expr = ExpressionParser::parse(p.text);
        } catch (const ExpressionError& e) {
            // "[Goods Name]": a name that is not an expression by itself.
            if (!p.text.contains(u'[') && !p.text.contains(u'(')) {
                auto name = std::make_shared<Expr>();
                name->kind = Expr::Kind::Name;
                name->text = p.text;
                p.expr = name;
            }
            p.parseError = e.message;
        }
        m_parts.append(std::move(p));
        pos = close + 1;
    }
}

QVariant TextTemplate::evaluatePart(const Part& p, ExpressionContext& ctx, QStringList& errors,
                                    bool* ok) const {
    *ok = false;
    if (!p.expr) {
        errors << p.parseError;
        return {};
    }
    try {
        QVariant v = ExpressionEvaluator::evaluate(*p.expr, ctx);
        *ok = true;
        return v;
    } catch (const ExpressionError& e) {
        errors << (p.parseError.isEmpty() ? QStringLiteral("[%1]: %2").arg(p.text, e.message) : p.parseError);
        return {};
    }
}

QString TextTemplate::evaluate(ExpressionContext& ctx, const QString& displayFormat,
                               QStringList& errors) const {
    QString out;
    for (const Part& p : m_parts) {
        if (!p.isExpression) {
            out += p.text;
            continue;
        }
        bool ok = false;
        const QVariant v = evaluatePart(p, ctx, errors, &ok);
        out += ok ? DisplayFormat::format(v, displayFormat) : kErrorMarker;
    }
    return out;
}

QVariant TextTemplate::evaluateValue(ExpressionContext& ctx, QStringList& errors, bool* ok) const {
    // Otherwise the parts print as a string with no display format, and ok is false if any part
    // added an error.
    if (isSingleExpression()) return evaluatePart(m_parts[0], ctx, errors, ok);
    *ok = true;
    const qsizetype before = errors.size();
    const QString text = evaluate(ctx, {}, errors);
    *ok = errors.size() == before;
    return text;
}

} // namespace jxc::printing
