#pragma once

#include "ExpressionEvaluator.h"

#include <QStringList>

namespace jxc::printing {

// The text of an object: literal text with [expressions] in it, parsed once and printed per band.
// "合计：[SUM([Amount])]" has a literal and one expression; brackets nest, quotes inside are skipped.
class TextTemplate {
public:
    explicit TextTemplate(const QString& text);

    // Each failing expression prints as kErrorMarker and adds a message to errors.
    QString evaluate(ExpressionContext& ctx, const QString& displayFormat, QStringList& errors) const;
    // The value of a text that is a single expression (a barcode's data, a picture's bytes).
    bool isSingleExpression() const { return m_parts.size() == 1 && m_parts[0].isExpression; }
    QVariant evaluateValue(ExpressionContext& ctx, QStringList& errors, bool* ok) const;

    static inline const QString kErrorMarker = QStringLiteral("#ERR");

private:
    struct Part {
        bool isExpression = false;
        QString text; // literal, or the expression's source
        std::shared_ptr<const Expr> expr;
        QString parseError;
    };
    QVariant evaluatePart(const Part& p, ExpressionContext& ctx, QStringList& errors, bool* ok) const;
    QList<Part> m_parts;
};

} // namespace jxc::printing
