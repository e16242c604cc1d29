/*
 * Turns expression text into an Expr tree by recursive descent. Parser keeps the source, a read
 * position and one lookahead token; the constructor reads the first token, and each parse function
 * inspects m_tok and calls next() to consume it. The functions nest from loosest to tightest
 * binding, parseOr down to parsePrimary, each calling the next tighter one for its operands, and
 * parseAll requires the whole input to be used. Both the lexer and the parser throw
 * ExpressionError carrying the 1-based position of the current token.
 */
#include "Expression.h"

namespace jxc::printing {

namespace {

// One lexical token; pos is the index where it starts, used in error messages.
struct Token {
    enum class Type { Number, String, Name, BracketName, Op, End };
    Type type = Type::End;
    QString text;
    double number = 0;
    qsizetype pos = 0;
};

bool isNameStart(QChar c) {
    return c.isLetter() || c == u'_';
}
bool isNamePart(QChar c) {
    // '.' and '#' inside a name let Company.Tel and PAGE# read as one name; a name cannot start
    // with a digit or with either of these.
    return c.isLetterOrNumber() || c == u'_' || c == u'.' || c == u'#';
}

class Parser {
public:
    explicit Parser(const QString& s) : m_s(s) { next(); }

    std::unique_ptr<Expr> parseAll() {
        auto e = parseOr();
        // Leftover input is an error: "a = b = c" stops after "a = b" and fails at the second '='.
        if (m_tok.type != Token::Type::End) fail(QStringLiteral("unexpected '%1'").arg(m_tok.text));
        return e;
    }

private:
    [[noreturn]] void fail(const QString& what) const {
        // Reports m_tok.pos + 1, the 1-based start of the current token, which next() sets before
        // scanning, so lexer errors point at the token being read.
        throw ExpressionError{
            QStringLiteral("%1 at position %2 in \"%3\"").arg(what).arg(m_tok.pos + 1).arg(m_s)};
    }

    void next() {
        while (m_pos < m_s.size() && m_s[m_pos].isSpace())
            ++m_pos;
        m_tok = Token{};
        m_tok.pos = m_pos;
        if (m_pos >= m_s.size()) return;
        const QChar c = m_s[m_pos];
        // A leading '.' counts only before a digit, so ".5" is a number while a lone '.' is an
        // unexpected character.
        if (c.isDigit() || (c == u'.' && m_pos + 1 < m_s.size() && m_s[m_pos + 1].isDigit())) {
            const qsizetype start = m_pos;
            // Digits and dots are taken greedily and the whole run must convert, so "1.2.3" fails
            // as a bad number.
            while (m_pos < m_s.size() && (m_s[m_pos].isDigit() || m_s[m_pos] == u'.'))
                ++m_pos;
            m_tok.type = Token::Type::Number;
            m_tok.text = m_s.mid(start, m_pos - start);
            bool ok = false;
            m_tok.number = m_tok.text.toDouble(&ok);
            if (!ok) fail(QStringLiteral("bad number '%1'").arg(m_tok.text));
        } else if (c == u'\'' || c == u'"') {
            // A doubled quote inside stands for the quote itself.
            QString text;
            // Either quote may open a string and only the same one closes it: 'say "hi"' keeps the
            // inner double quotes, and 'it''s' reads as it's.
            ++m_pos;
            for (;;) {
                if (m_pos >= m_s.size()) fail(QStringLiteral("unterminated string"));
                if (m_s[m_pos] == c) {
                    if (m_pos + 1 < m_s.size() && m_s[m_pos + 1] == c) {
                        text += c;
                        m_pos += 2;
                        continue;
                    }
                    ++m_pos;
                    break;
                }
                text += m_s[m_pos++];
            }
            m_tok.type = Token::Type::String;
            m_tok.text = text;
        } else if (c == u'[') {
            // A bracketed name runs to the first ']' and is trimmed, so "[ Unit Price ]" names
            // Unit Price and the name itself cannot contain ']'.
            const qsizetype close = m_s.indexOf(u']', m_pos);
            if (close < 0) fail(QStringLiteral("missing ']'"));
            m_tok.type = Token::Type::BracketName;
            m_tok.text = m_s.mid(m_pos + 1, close - m_pos - 1).trimmed();
            m_pos = close + 1;
        } else if (isNameStart(c)) {
            const qsizetype start = m_pos;
            while (m_pos < m_s.size() && isNamePart(m_s[m_pos]))
                ++m_pos;
            m_tok.type = Token::Type::Name;
            m_tok.text = m_s.mid(start, m_pos - start);
        } else {
            static const QStringList twoChar = {QStringLiteral("<>"), QStringLiteral("<="),
                                                QStringLiteral(">=")};
            const QString two = m_s.mid(m_pos, 2);
            m_tok.type = Token::Type::Op;
            // Two-character operators are tried first so that "<=" is not read as '<' followed by
            // '='.
            if (twoChar.contains(two)) {
                m_tok.text = two;
                m_pos += 2;
            } else if (QStringLiteral("+-*/()=<>,").contains(c)) {
                m_tok.text = c;
                ++m_pos;
            } else {
                // The character is stored before failing so the message can quote it.
                m_tok.text = c;
                fail(QStringLiteral("unexpected '%1'").arg(c));
            }
        }
    }

    bool isOp(const char* op) const {
        return m_tok.type == Token::Type::Op && m_tok.text == QLatin1String(op);
    }
    // Keywords are ordinary Name tokens compared without case, so and, AND and And all match; a
    // bracketed [and] is a BracketName and stays a name.
    bool isKeyword(const char* kw) const {
        return m_tok.type == Token::Type::Name &&
               m_tok.text.compare(QLatin1String(kw), Qt::CaseInsensitive) == 0;
    }
    void expectOp(const char* op) {
        if (!isOp(op)) fail(QStringLiteral("expected '%1'").arg(QLatin1String(op)));
        next();
    }

    static std::unique_ptr<Expr> binary(QString op, std::unique_ptr<Expr> l, std::unique_ptr<Expr> r) {
        auto e = std::make_unique<Expr>();
        e->kind = Expr::Kind::Binary;
        e->text = std::move(op);
        e->args.push_back(std::move(l));
        e->args.push_back(std::move(r));
        return e;
    }
    static std::unique_ptr<Expr> unary(QString op, std::unique_ptr<Expr> a) {
        auto e = std::make_unique<Expr>();
        e->kind = Expr::Kind::Unary;
        e->text = std::move(op);
        e->args.push_back(std::move(a));
        return e;
    }

    std::unique_ptr<Expr> parseOr() {
        auto l = parseAnd();
        while (isKeyword("or")) {
            next();
            l = binary(QStringLiteral("OR"), std::move(l), parseAnd());
        }
        return l;
    }
    std::unique_ptr<Expr> parseAnd() {
        auto l = parseNot();
        while (isKeyword("and")) {
            next();
            l = binary(QStringLiteral("AND"), std::move(l), parseNot());
        }
        return l;
    }
    std::unique_ptr<Expr> parseNot() {
        if (isKeyword("not")) {
            next();
            return unary(QStringLiteral("NOT"), parseNot());
        }
        return parseComparison();
    }
    std::unique_ptr<Expr> parseComparison() {
        auto l = parseAdditive();
        // Only one comparison is parsed; the order of this list does not matter because the lexer
        // already produced "<>", "<=" and ">=" as single tokens.
        for (const char* op : {"=", "<>", "<=", ">=", "<", ">"}) {
            if (isOp(op)) {
                next();
                return binary(QLatin1String(op), std::move(l), parseAdditive());
            }
        }
        return l;
    }
    std::unique_ptr<Expr> parseAdditive() {
        auto l = parseMultiplicative();
        while (isOp("+") || isOp("-")) {
            const QString op = m_tok.text;
            next();
            l = binary(op, std::move(l), parseMultiplicative());
        }
        return l;
    }
    std::unique_ptr<Expr> parseMultiplicative() {
        auto l = parseUnary();
        while (isOp("*") || isOp("/") || isKeyword("mod") || isKeyword("div")) {
            // MOD and DIV are upper-cased so the evaluator sees the same text however they were
            // written.
            const QString op = m_tok.text.toUpper();
            next();
            l = binary(op, std::move(l), parseUnary());
        }
        return l;
    }
    std::unique_ptr<Expr> parseUnary() {
        // Unary signs recurse, so "--3" is minus minus 3, and they bind tighter than * and /.
        if (isOp("-") || isOp("+")) {
            const QString op = m_tok.text;
            next();
            return unary(op, parseUnary());
        }
        return parsePrimary();
    }
    std::unique_ptr<Expr> parsePrimary() {
        auto e = std::make_unique<Expr>();
        switch (m_tok.type) {
        case Token::Type::Number:
            // Number literals are stored as double, so integers written in an expression also
            // evaluate as doubles.
            e->value = m_tok.number;
            next();
            return e;
        case Token::Type::String:
            e->value = m_tok.text;
            next();
            return e;
        case Token::Type::BracketName:
            e->kind = Expr::Kind::Name;
            e->text = m_tok.text;
            next();
            return e;
        case Token::Type::Name: {
            const QString name = m_tok.text;
            next();
            if (!isOp("(")) {
                e->kind = Expr::Kind::Name;
                e->text = name;
                return e;
            }
            next();
            e->kind = Expr::Kind::Call;
            // Only a name directly followed by '(' is a call; its name is upper-cased for the
            // evaluator, each argument is a full expression parsed from parseOr, and "f()" gives
            // no arguments.
            e->text = name.toUpper();
            if (!isOp(")")) {
                e->args.push_back(parseOr());
                while (isOp(",")) {
                    next();
                    e->args.push_back(parseOr());
                }
            }
            expectOp(")");
            return e;
        }
        case Token::Type::Op:
            if (isOp("(")) {
                next();
                // Parentheses make no node of their own; the inner tree is returned as it is.
                auto inner = parseOr();
                expectOp(")");
                return inner;
            }
            // An operator other than '(' cannot start an operand, as in "* 3"; fail does not
            // return.
            fail(QStringLiteral("unexpected '%1'").arg(m_tok.text));
        case Token::Type::End:
            break;
        }
        fail(QStringLiteral("unexpected end of expression"));
    }

    // A reference to the caller's text; parse() uses the Parser only within the call, while its
    // argument is still alive.
    const QString& m_s;
    qsizetype m_pos = 0;
    Token m_tok;
};

} // namespace

// A new Parser is built per call, so no state carries over between parses.
std::unique_ptr<Expr> ExpressionParser::parse(const QString& source) {
    return Parser(source).parseAll();
}

} // namespace jxc::printing
