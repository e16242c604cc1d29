/*
 * Compiles filter text into a tree of Node objects and evaluates that tree once per row. Lexer
 * turns the text into Tokens ending in an End token. Parser descends by precedence (OR, AND, NOT,
 * then parenthesised groups and single conditions) and resolves field names to indexes through the
 * caller's fieldIndex, so evaluation only fetches values by index. FilterExpression::parse runs
 * the two in order and keeps the root. matches calls Node::eval, which reads values through the
 * row callback, orders them with compareValues and matches patterns with likeMatch.
 */
#include "FilterExpression.h"

#include "FieldCompare.h"
#include "SqlFunctions.h"

#include <QDate>
#include <QList>

#include <vector>

namespace jxc {

namespace {

// text carries a name, unquoted text or operator; value carries the parsed number or date.
struct Token {
    enum Kind { End, Name, Text, Number, Date, Op, LParen, RParen, Comma } kind = End;
    QString text;
    QVariant value;
};

class Lexer {
public:
    explicit Lexer(const QString& s) : m_s(s) {}

    // Every successful run ends with an End token, which the parser relies on to stop. On failure
    // error holds the message and out may hold a partial list.
    bool run(QList<Token>& out, QString& error) {
        while (true) {
            skipBlanks();
            if (m_i >= m_s.size()) {
                out << Token{};
                return true;
            }
            const QChar c = m_s.at(m_i);
            Token t;
            if (c == QLatin1Char('\'')) {
                if (!quoted(QLatin1Char('\''), t.text)) return fail(error, QStringLiteral("引号不匹配"));
                t.kind = Token::Text;
            } else if (c == QLatin1Char('[')) {
                // The first ']' ends a bracketed name, with no escape, so "[a b]" is the name "a
                // b".
                const int end = int(m_s.indexOf(QLatin1Char(']'), m_i));
                if (end < 0) return fail(error, QStringLiteral("方括号不匹配"));
                t.kind = Token::Name;
                t.text = m_s.mid(m_i + 1, end - m_i - 1);
                m_i = end + 1;
            } else if (c == QLatin1Char('"')) {
                if (!quoted(QLatin1Char('"'), t.text)) return fail(error, QStringLiteral("引号不匹配"));
                t.kind = Token::Name;
            } else if (c == QLatin1Char('#')) {
                // The text between the two '#' marks goes through toDateTime; a result that is not
                // a valid date-time is an error.
                const int end = int(m_s.indexOf(QLatin1Char('#'), m_i + 1));
                if (end < 0) return fail(error, QStringLiteral("日期常量不完整"));
                t.kind = Token::Date;
                t.value = toDateTime(m_s.mid(m_i + 1, end - m_i - 1));
                if (!t.value.toDateTime().isValid()) return fail(error, QStringLiteral("日期常量无效"));
                m_i = end + 1;
            } else if (c.isDigit() ||
                       (c == QLatin1Char('.') && m_i + 1 < m_s.size() && m_s.at(m_i + 1).isDigit())) {
                const int start = m_i;
                // Digits and dots are taken greedily. "1.5" becomes a double and "15" a long long.
                // "1.2.3" or an integer too big for long long fails to convert and is reported.
                while (m_i < m_s.size() && (m_s.at(m_i).isDigit() || m_s.at(m_i) == QLatin1Char('.')))
                    ++m_i;
                t.kind = Token::Number;
                t.text = m_s.mid(start, m_i - start);
                bool ok = false;
                if (t.text.contains(QLatin1Char('.')))
                    t.value = t.text.toDouble(&ok);
                else
                    t.value = t.text.toLongLong(&ok);
                if (!ok) return fail(error, QStringLiteral("数字“%1”无效").arg(t.text));
            } else if (c.isLetter() || c == QLatin1Char('_')) {
                const int start = m_i;
                while (m_i < m_s.size() &&
                       (m_s.at(m_i).isLetterOrNumber() || m_s.at(m_i) == QLatin1Char('_')))
                    ++m_i;
                t.kind = Token::Name;
                t.text = m_s.mid(start, m_i - start);
            } else if (c == QLatin1Char('(')) {
                t.kind = Token::LParen;
                ++m_i;
            } else if (c == QLatin1Char(')')) {
                t.kind = Token::RParen;
                ++m_i;
            } else if (c == QLatin1Char(',')) {
                t.kind = Token::Comma;
                ++m_i;
            } else {
                // Two-character operators are tried before their one-character prefixes, so "<="
                // is not read as "<" followed by "=". "-" is lexed only so the parser can negate a
                // following number.
                static const char* const ops[] = {"<>", "!=", "<=", ">=", "=", "<", ">", "-"};
                bool found = false;
                for (const char* op : ops) {
                    const QLatin1String o(op);
                    if (QStringView(m_s).mid(m_i).startsWith(o)) {
                        t.kind = Token::Op;
                        t.text = o;
                        m_i += int(o.size());
                        found = true;
                        break;
                    }
                }
                if (!found) return fail(error, QStringLiteral("无法识别的字符“%1”").arg(c));
            }
            out << t;
        }
    }

private:
    void skipBlanks() {
        while (m_i < m_s.size() && m_s.at(m_i).isSpace())
            ++m_i;
    }
    // A doubled quote inside the quotes stands for one quote character, so 'it''s' reads as it's.
    // Returns false when the text ends before the closing quote.
    bool quoted(QChar q, QString& text) {
        ++m_i;
        while (m_i < m_s.size()) {
            const QChar c = m_s.at(m_i++);
            if (c == q) {
                if (m_i < m_s.size() && m_s.at(m_i) == q) {
                    text += q;
                    ++m_i;
                    continue;
                }
                return true;
            }
            text += c;
        }
        return false;
    }
    static bool fail(QString& error, const QString& message) {
        error = message;
        return false;
    }

    // Holds a reference, so the string must outlive the Lexer, as it does within parse.
    const QString& m_s;
    int m_i = 0;
};

// Dates are turned into text by dateText and dateTimeText, so LIKE matches a date's text form.
QString textOf(const QVariant& v) {
    if (v.typeId() == QMetaType::QDate) return dateText(v.toDate());
    if (v.typeId() == QMetaType::QDateTime) return dateTimeText(v.toDateTime());
    return v.toString();
}

} // namespace

// kind decides which members are used. And and Or use left and right, Not uses left, and the
// others use operands. Compare reads op, IsNull, Like and In read negate, and Constant reads
// constant.
struct FilterExpression::Node {
    enum Kind { And, Or, Not, Compare, IsNull, Like, In, Constant } kind;
    QString op;
    bool negate = false;
    // True by default, so the Constant node parse builds for blank text matches every row.
    bool constant = true;
    // Operands: a field index >= 0, or a literal.
    struct Operand {
        int field = -1;
        QVariant literal;
    };
    std::vector<Operand> operands;
    std::unique_ptr<Node> left;
    std::unique_ptr<Node> right;

    static QVariant valueOf(const Operand& o, const std::function<QVariant(int)>& row) {
        return o.field >= 0 ? row(o.field) : o.literal;
    }

    // && and || short-circuit, so the right subtree is not evaluated once the left decides.
    bool eval(const std::function<QVariant(int)>& row) const {
        switch (kind) {
        case Constant:
            return constant;
        case And:
            return left->eval(row) && right->eval(row);
        case Or:
            return left->eval(row) || right->eval(row);
        case Not:
            return !left->eval(row);
        case IsNull:
            // Comparing with negate flips the outcome for IS NOT NULL.
            return valueOf(operands[0], row).isNull() != negate;
        case Like: {
            const QVariant v = valueOf(operands[0], row);
            const QVariant p = valueOf(operands[1], row);
            // A null on either side gives false, for NOT LIKE as well as LIKE.
            if (v.isNull() || p.isNull()) return false;
            return likeMatch(textOf(v), textOf(p)) != negate;
        }
        case In: {
            const QVariant v = valueOf(operands[0], row);
            // A null value fails both IN and NOT IN. Null list items never match.
            if (v.isNull()) return false;
            bool found = false;
            for (size_t i = 1; i < operands.size() && !found; ++i) {
                const QVariant item = valueOf(operands[i], row);
                found = !item.isNull() && compareValues(v, item) == 0;
            }
            return found != negate;
        }
        case Compare: {
            const QVariant a = valueOf(operands[0], row);
            const QVariant b = valueOf(operands[1], row);
            // Any comparison with a null is false, <> included.
            if (a.isNull() || b.isNull()) return false;
            const int c = compareValues(a, b);
            if (op == QLatin1String("=")) return c == 0;
            if (op == QLatin1String("<>") || op == QLatin1String("!=")) return c != 0;
            if (op == QLatin1String("<")) return c < 0;
            if (op == QLatin1String("<=")) return c <= 0;
            if (op == QLatin1String(">")) return c > 0;
            // The only operator left here is ">=": the lexer produces no others, and
            // parseCondition rejects "-".
            return c >= 0;
        }
        }
        return false;
    }
};

namespace {

using Node = FilterExpression::Node;

class Parser {
public:
    Parser(const QList<Token>& tokens, const std::function<int(const QString&)>& fieldIndex)
        : m_t(tokens), m_fieldIndex(fieldIndex) {}

    // Any error recorded during the descent discards the tree even if a node came back. Leftover
    // tokens such as the b in "a = 1 b" also count as an error.
    std::unique_ptr<Node> run(QString& error) {
        auto n = parseOr();
        if (n && peek().kind != Token::End)
            setError(QStringLiteral("表达式在“%1”处有多余内容").arg(peek().text));
        error = m_error;
        return m_error.isEmpty() ? std::move(n) : nullptr;
    }

private:
    // Never runs past the list: each advance happens only after checking a token that is not End,
    // and parseOperand stops at End.
    const Token& peek() const { return m_t.at(m_pos); }
    bool keyword(const char* word) const {
        return peek().kind == Token::Name &&
               peek().text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }
    bool accept(const char* word) {
        if (!keyword(word)) return false;
        ++m_pos;
        return true;
    }
    // Keeps only the first message, so failures reported while unwinding do not hide the original
    // cause.
    std::unique_ptr<Node> setError(const QString& message) {
        if (m_error.isEmpty()) m_error = message;
        return nullptr;
    }
    static std::unique_ptr<Node> make(Node::Kind kind) {
        auto n = std::make_unique<Node>();
        n->kind = kind;
        return n;
    }
    // A null side means an error is already recorded, so the null is passed on.
    std::unique_ptr<Node> binary(Node::Kind kind, std::unique_ptr<Node> l, std::unique_ptr<Node> r) {
        if (!l || !r) return nullptr;
        auto n = make(kind);
        n->left = std::move(l);
        n->right = std::move(r);
        return n;
    }

    // OR binds loosest and groups left to right, so "a=1 or b=2 and c=3" means a=1 OR (b=2 AND
    // c=3).
    std::unique_ptr<Node> parseOr() {
        auto n = parseAnd();
        while (n && accept("or"))
            n = binary(Node::Or, std::move(n), parseAnd());
        return n;
    }
    std::unique_ptr<Node> parseAnd() {
        auto n = parseNot();
        while (n && accept("and"))
            n = binary(Node::And, std::move(n), parseNot());
        return n;
    }
    // Recurses, so "not not x = 1" nests two Not nodes.
    std::unique_ptr<Node> parseNot() {
        if (accept("not")) {
            auto inner = parseNot();
            if (!inner) return nullptr;
            auto n = make(Node::Not);
            n->left = std::move(inner);
            return n;
        }
        return parsePrimary();
    }
    // Parentheses group conditions only; a parenthesised group cannot be an operand of a
    // comparison.
    std::unique_ptr<Node> parsePrimary() {
        if (peek().kind == Token::LParen) {
            ++m_pos;
            auto n = parseOr();
            if (!n) return nullptr;
            if (peek().kind != Token::RParen) return setError(QStringLiteral("缺少右括号"));
            ++m_pos;
            return n;
        }
        return parseCondition();
    }

    // Consumes the token before inspecting it, so the error message names the token that failed.
    bool parseOperand(Node::Operand& o) {
        const Token t = peek();
        if (t.kind == Token::End) return setError(QStringLiteral("表达式不完整")), false;
        ++m_pos;
        switch (t.kind) {
        case Token::Text:
            o.literal = t.text;
            return true;
        case Token::Number:
        case Token::Date:
            o.literal = t.value;
            return true;
        case Token::Op:
            // "-" directly before a number yields the negated literal, keeping its integer or
            // double type. "-" before anything else is an error.
            if (t.text == QLatin1String("-") && peek().kind == Token::Number) {
                const QVariant v = m_t.at(m_pos++).value;
                o.literal =
                    v.typeId() == QMetaType::Double ? QVariant(-v.toDouble()) : QVariant(-v.toLongLong());
                return true;
            }
            break;
        case Token::Name:
            // Bracketed and double-quoted names are Name tokens too, so these words become
            // literals in those forms as well.
            if (t.text.compare(QLatin1String("null"), Qt::CaseInsensitive) == 0) {
                o.literal = QVariant();
                return true;
            }
            if (t.text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ||
                t.text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) {
                // TRUE and FALSE become the integers 1 and 0, matching how compareValues reads
                // Bool values.
                o.literal = t.text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ? 1 : 0;
                return true;
            }
            // Field names are resolved now, so a misspelt field fails the parse instead of each
            // row.
            o.field = m_fieldIndex(t.text);
            if (o.field < 0) return setError(QStringLiteral("字段“%1”不存在").arg(t.text)), false;
            return true;
        default:
            break;
        }
        setError(QStringLiteral("表达式在“%1”处有错误").arg(t.text));
        return false;
    }

    // After the left operand comes IS [NOT] NULL, [NOT] LIKE, [NOT] IN (...) or a comparison
    // operator with a right operand.
    std::unique_ptr<Node> parseCondition() {
        Node::Operand lhs;
        if (!parseOperand(lhs)) return nullptr;
        if (accept("is")) {
            auto n = make(Node::IsNull);
            n->negate = accept("not");
            if (!accept("null")) return setError(QStringLiteral("IS 后应为 NULL"));
            n->operands.push_back(lhs);
            return n;
        }
        const bool negate = accept("not");
        if (accept("like")) {
            auto n = make(Node::Like);
            n->negate = negate;
            Node::Operand pattern;
            if (!parseOperand(pattern)) return nullptr;
            n->operands = {lhs, pattern};
            return n;
        }
        if (accept("in")) {
            auto n = make(Node::In);
            n->negate = negate;
            n->operands.push_back(lhs);
            if (peek().kind != Token::LParen) return setError(QStringLiteral("IN 后应为括号"));
            ++m_pos;
            // The list needs at least one item: "x in ()" fails because ')' is not an operand.
            while (true) {
                Node::Operand item;
                if (!parseOperand(item)) return nullptr;
                n->operands.push_back(item);
                if (peek().kind == Token::Comma) {
                    ++m_pos;
                    continue;
                }
                if (peek().kind != Token::RParen) return setError(QStringLiteral("缺少右括号"));
                ++m_pos;
                return n;
            }
        }
        if (negate) return setError(QStringLiteral("NOT 后应为 LIKE 或 IN"));
        if (peek().kind != Token::Op || peek().text == QLatin1String("-"))
            return setError(QStringLiteral("缺少比较运算符"));
        const QString op = m_t.at(m_pos++).text;
        Node::Operand rhs;
        if (!parseOperand(rhs)) return nullptr;
        // Only a literal can be the null literal; a field operand always has field >= 0.
        const bool lhsNull = lhs.field < 0 && lhs.literal.isNull();
        const bool rhsNull = rhs.field < 0 && rhs.literal.isNull();
        // "x <> NULL" becomes IsNull with negate true, matching rows where x is not null. When
        // both sides are NULL, the right-hand null literal is tested and is always null.
        if (lhsNull || rhsNull) {
            // "x = NULL" and "x <> NULL" read as IS [NOT] NULL.
            if (op != QLatin1String("=") && op != QLatin1String("<>") && op != QLatin1String("!="))
                return setError(QStringLiteral("NULL 只能用 = 或 <> 比较"));
            auto n = make(Node::IsNull);
            n->negate = op != QLatin1String("=");
            n->operands.push_back(lhsNull ? rhs : lhs);
            return n;
        }
        auto n = make(Node::Compare);
        n->op = op;
        n->operands = {lhs, rhs};
        return n;
    }

    const QList<Token>& m_t;
    const std::function<int(const QString&)>& m_fieldIndex;
    int m_pos = 0;
    QString m_error;
};

} // namespace

FilterExpression::FilterExpression() = default;
FilterExpression::~FilterExpression() = default;

bool FilterExpression::parse(const QString& text, const std::function<int(const QString&)>& fieldIndex,
                             QString* error) {
    // Cleared first, so a failed parse leaves no previous tree and matches returns false.
    m_root.reset();
    QString message;
    if (text.trimmed().isEmpty()) {
        m_root = std::make_unique<Node>();
        m_root->kind = Node::Constant;
        return true;
    }
    QList<Token> tokens;
    // The parser runs only when lexing succeeded; message then comes from whichever stage failed.
    if (Lexer(text).run(tokens, message)) m_root = Parser(tokens, fieldIndex).run(message);
    if (!m_root && error) *error = QStringLiteral("过滤条件“%1”错误：%2").arg(text, message);
    return m_root != nullptr;
}

bool FilterExpression::matches(const std::function<QVariant(int)>& valueOf) const {
    // False when no tree was compiled.
    return m_root && m_root->eval(valueOf);
}

// On a mismatch after a wildcard, the wildcard is retried swallowing one more character. For text
// "abcb" and pattern "%b", 'b' first fails at 'a' and then at 'c'. It matches the final 'b', which
// exhausts both and returns true.
bool likeMatch(const QString& text, const QString& pattern) {
    // Greedy match with one backtrack point, as for glob patterns.
    int t = 0;
    int p = 0;
    int star = -1;
    int mark = 0;
    auto any = [](QChar c) { return c == QLatin1Char('%') || c == QLatin1Char('*'); };
    auto one = [](QChar c) { return c == QLatin1Char('_') || c == QLatin1Char('?'); };
    while (t < text.size()) {
        if (p < pattern.size() && !any(pattern.at(p)) &&
            (one(pattern.at(p)) || pattern.at(p).toCaseFolded() == text.at(t).toCaseFolded())) {
            ++t;
            ++p;
        } else if (p < pattern.size() && any(pattern.at(p))) {
            star = p++;
            mark = t;
        } else if (star >= 0) {
            p = star + 1;
            t = ++mark;
        } else {
            return false;
        }
    }
    // Trailing wildcards match the empty remainder, so "ab" matches "ab%".
    while (p < pattern.size() && any(pattern.at(p)))
        ++p;
    return p == pattern.size();
}

} // namespace jxc
