#pragma once

#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

namespace jxc {

// The filter expressions the system writes, compiled once and evaluated per row; no SQL involved.
// Comparisons (=, <>, !=, <, <=, >, >=) between fields and literals ('text', numbers, #YYYY-MM-DD#,
// NULL, TRUE, FALSE); "x IS [NOT] NULL" ("x = NULL" means the same); "x [NOT] LIKE 'a%b_'" ('*' as '%'
// too); "x [NOT] IN (1, 2)"; NOT, AND, OR and parentheses. Text compares and matches without regard to
// case; a comparison with a null is false. Field names may be bracketed: [单号].
class FilterExpression {
public:
    FilterExpression();
    ~FilterExpression();

    // fieldIndex maps a name to its index, -1 when unknown. False (with a message) on an error.
    bool parse(const QString& text, const std::function<int(const QString&)>& fieldIndex, QString* error);
    // valueOf gives the candidate row's value of a field index.
    bool matches(const std::function<QVariant(int)>& valueOf) const;

    struct Node;

private:
    std::unique_ptr<Node> m_root;
};

// SQL LIKE: '%' (or '*') any run, '_' (or '?') one character; ignores case.
bool likeMatch(const QString& text, const QString& pattern);

} // namespace jxc
