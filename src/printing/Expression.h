#pragma once

#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

namespace jxc::printing {

// A parsed expression of the template language.
struct Expr {
    enum class Kind { Literal, Name, Unary, Binary, Call };
    Kind kind = Kind::Literal;
    QVariant value; // literal
    QString text;   // name, operator ("+", "<=", "AND"...) or upper-case function name
    std::vector<std::unique_ptr<Expr>> args;
};

struct ExpressionError {
    QString message;
};

// Grammar, loosest first: OR, AND, NOT, comparisons (= <> < > <= >=), + -, * / MOD DIV, unary minus,
// then numbers, 'strings' or "strings", names (Qty, 单价, PAGE#, Company.Tel or [Any Name]), calls
// f(a, b) and parentheses. Keywords and function names ignore case.
class ExpressionParser {
public:
    // Throws ExpressionError with the position of the fault.
    static std::unique_ptr<Expr> parse(const QString& source);
};

} // namespace jxc::printing
