#pragma once

#include "Expression.h"

namespace jxc::printing {

// What an expression can see: names (fields, variables, [PAGE#]...) and aggregates over the rows of the
// band being printed. Both throw ExpressionError for what they cannot answer.
class ExpressionContext {
public:
    virtual ~ExpressionContext() = default;
    virtual QVariant name(const QString& name) = 0;
    // function is SUM, COUNT, AVG, MIN or MAX; arg may be null (COUNT()).
    virtual QVariant aggregate(const QString& function, const Expr* arg) = 0;
};

class ExpressionEvaluator {
public:
    // Throws ExpressionError.
    static QVariant evaluate(const Expr& e, ExpressionContext& ctx);
    static bool isAggregate(const QString& upperName);
    // A value as a number: null is 0, texts must be numeric. Throws ExpressionError otherwise.
    static double toNumber(const QVariant& v);
};

} // namespace jxc::printing
