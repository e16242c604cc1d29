/*
 * Evaluates a parsed expression tree recursively. evaluate() dispatches on the node kind; names
 * and aggregates are handed to the ExpressionContext, while operators and the built-in functions
 * are computed here on QVariant values. Every failure, from a wrong argument count to a
 * non-numeric text used as a number, is thrown as ExpressionError.
 */
#include "ExpressionEvaluator.h"

#include "AmountToChinese.h"
#include "DisplayFormat.h"

#include <QDateTime>

#include <cmath>

namespace jxc::printing {

namespace {

[[noreturn]] void fail(const QString& message) {
    throw ExpressionError{message};
}

bool isText(const QVariant& v) {
    return v.typeId() == QMetaType::QString;
}
bool isDateLike(const QVariant& v) {
    return v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime;
}

// Text is true when non-empty, so the text "0" is true while the number 0 is false; an empty
// QVariant reads as 0 and is false.
bool toBool(const QVariant& v) {
    if (v.typeId() == QMetaType::Bool) return v.toBool();
    if (isText(v)) return !v.toString().isEmpty();
    return ExpressionEvaluator::toNumber(v) != 0;
}

int compare(const QVariant& a, const QVariant& b) {
    if (isDateLike(a) && isDateLike(b)) {
        const QDateTime x = a.toDateTime(), y = b.toDateTime();
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    // Texts compare as numbers when both sides read as numbers, so "10" > "9"; otherwise they
    // compare as text, so "abc" < "b". A number against a non-numeric text also compares as text.
    if (isText(a) || isText(b)) {
        bool okA = false, okB = false;
        const double x = a.toString().toDouble(&okA), y = b.toString().toDouble(&okB);
        if (!(okA && okB)) return DisplayFormat::toText(a).compare(DisplayFormat::toText(b));
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    const double x = ExpressionEvaluator::toNumber(a), y = ExpressionEvaluator::toNumber(b);
    return x < y ? -1 : (y < x ? 1 : 0);
}

void expectArgs(const Expr& e, int count) {
    if (int(e.args.size()) != count)
        fail(QStringLiteral("%1 takes %2 argument(s), not %3").arg(e.text).arg(count).arg(e.args.size()));
}

QVariant call(const Expr& e, ExpressionContext& ctx) {
    const QString& f = e.text;
    // The aggregate's argument is passed unevaluated, so the context can evaluate it once per row;
    // only COUNT may be called without one.
    if (ExpressionEvaluator::isAggregate(f)) {
        if (e.args.size() > 1 || (e.args.empty() && f != u"COUNT"))
            fail(QStringLiteral("%1 takes one argument").arg(f));
        return ctx.aggregate(f, e.args.empty() ? nullptr : e.args[0].get());
    }
    // Arguments are evaluated only when asked for, so IIF evaluates just the branch it returns.
    auto arg = [&](int i) { return ExpressionEvaluator::evaluate(*e.args[i], ctx); };
    if (f == u"IIF") {
        expectArgs(e, 3);
        return toBool(arg(0)) ? arg(1) : arg(2);
    }
    if (f == u"DTOCC") {
        expectArgs(e, 1);
        return DToCC(ExpressionEvaluator::toNumber(arg(0)));
    }
    if (f == u"FORMATFLOAT") {
        expectArgs(e, 2);
        return DisplayFormat::formatFloat(arg(0).toString(), ExpressionEvaluator::toNumber(arg(1)));
    }
    if (f == u"FORMATDATETIME") {
        expectArgs(e, 2);
        const QVariant d = arg(1);
        if (!isDateLike(d)) fail(QStringLiteral("FORMATDATETIME needs a date"));
        return DisplayFormat::formatDateTime(arg(0).toString(), d.toDateTime());
    }
    if (f == u"ROUND") {
        // ROUND takes one or two arguments. The second is the number of decimals and may be
        // negative: ROUND(1234, -2) scales by 0.01 and gives 1200. std::round rounds halves away
        // from zero.
        if (e.args.size() != 1) expectArgs(e, 2);
        const double scale = e.args.size() == 2 ? std::pow(10.0, ExpressionEvaluator::toNumber(arg(1))) : 1.0;
        return std::round(ExpressionEvaluator::toNumber(arg(0)) * scale) / scale;
    }
    fail(QStringLiteral("unknown function %1").arg(f));
}

QVariant binary(const Expr& e, ExpressionContext& ctx) {
    const QString& op = e.text;
    // AND and OR short-circuit, so the right side is not evaluated once the left decides, for
    // example a zero test guarding a division.
    if (op == u"AND")
        return toBool(ExpressionEvaluator::evaluate(*e.args[0], ctx)) &&
               toBool(ExpressionEvaluator::evaluate(*e.args[1], ctx));
    if (op == u"OR")
        return toBool(ExpressionEvaluator::evaluate(*e.args[0], ctx)) ||
               toBool(ExpressionEvaluator::evaluate(*e.args[1], ctx));
    const QVariant a = ExpressionEvaluator::evaluate(*e.args[0], ctx);
    const QVariant b = ExpressionEvaluator::evaluate(*e.args[1], ctx);
    if (op == u"=") return compare(a, b) == 0;
    if (op == u"<>") return compare(a, b) != 0;
    if (op == u"<") return compare(a, b) < 0;
    if (op == u">") return compare(a, b) > 0;
    if (op == u"<=") return compare(a, b) <= 0;
    if (op == u">=") return compare(a, b) >= 0;
    // Text joins with +; everything else is arithmetic.
    if (op == u"+" && (isText(a) || isText(b)))
        return QString(DisplayFormat::toText(a) + DisplayFormat::toText(b));
    const double x = ExpressionEvaluator::toNumber(a), y = ExpressionEvaluator::toNumber(b);
    if (op == u"+") return x + y;
    if (op == u"-") return x - y;
    if (op == u"*") return x * y;
    // The zero check comes after +, - and *, so only /, DIV and MOD fail on a zero divisor.
    if (y == 0) fail(QStringLiteral("division by zero"));
    if (op == u"/") return x / y;
    // DIV and MOD truncate toward zero: 7 DIV 2 is 3, -7 DIV 2 is -3, 7.5 MOD 2 is 1 and -7 MOD 2
    // is -1.
    if (op == u"DIV") return std::trunc(x / y);
    if (op == u"MOD") return std::fmod(std::trunc(x), std::trunc(y));
    fail(QStringLiteral("unknown operator %1").arg(op));
}

} // namespace

// Text is trimmed before reading, so " 12.5 " is 12.5 and "12a" throws; other types use QVariant's
// own conversion and throw when it fails.
double ExpressionEvaluator::toNumber(const QVariant& v) {
    if (v.isNull()) return 0;
    if (isText(v)) {
        bool ok = false;
        const double d = v.toString().trimmed().toDouble(&ok);
        if (!ok) fail(QStringLiteral("'%1' is not a number").arg(v.toString()));
        return d;
    }
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok) fail(QStringLiteral("'%1' is not a number").arg(DisplayFormat::toText(v)));
    return d;
}

// Function names arrive upper-cased from the parser, so this comparison is exact.
bool ExpressionEvaluator::isAggregate(const QString& f) {
    return f == u"SUM" || f == u"COUNT" || f == u"AVG" || f == u"MIN" || f == u"MAX";
}

QVariant ExpressionEvaluator::evaluate(const Expr& e, ExpressionContext& ctx) {
    switch (e.kind) {
    case Expr::Kind::Literal:
        return e.value;
    case Expr::Kind::Name:
        return ctx.name(e.text);
    case Expr::Kind::Unary: {
        const QVariant a = evaluate(*e.args[0], ctx);
        // Unary plus still converts to a number, so +'abc' throws while +'3' gives 3.
        if (e.text == u"NOT") return !toBool(a);
        return e.text == u"-" ? -toNumber(a) : toNumber(a);
    }
    case Expr::Kind::Binary:
        return binary(e, ctx);
    case Expr::Kind::Call:
        return call(e, ctx);
    }
    return {};
}

} // namespace jxc::printing
