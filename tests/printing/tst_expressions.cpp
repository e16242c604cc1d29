/*
 * Tests the printing expression language through TextTemplate. Each bracketed expression in a text
 * is evaluated against a MapContext and replaced by its printed value, optionally through a
 * display format. MapContext looks names up case-insensitively in a map and answers COUNT and SUM
 * over a fixed list of amounts. DisplayFormat::formatFloat patterns are also checked directly. A
 * faulty bracket must print TextTemplate::kErrorMarker and add exactly one message, while the text
 * around it still prints.
 */
#include "printing/DisplayFormat.h"
#include "printing/ExpressionEvaluator.h"
#include "printing/TextTemplate.h"

#include <QDate>
#include <gtest/gtest.h>

using namespace jxc::printing;

namespace {

// Names from a map; aggregates over a fixed list of values of "Amount".
class MapContext : public ExpressionContext {
public:
    // "Empty" holds a null QVariant. The cases below expect it to act as nothing: [Empty + 1]
    // gives 1 and [Empty] prints an empty string.
    QVariantMap names{{"Qty", 3},
                      {"Price", 2.5},
                      {"Name", QStringLiteral("螺丝")},
                      {"Empty", QVariant()},
                      {"Date", QDate(2024, 3, 9)}};
    // The amounts total 10 + 20 + 45.5 = 75.5 over 3 entries, the values the SUM and COUNT case
    // expects.
    QList<double> amounts{10, 20, 45.5};
    // A linear scan with a case-insensitive compare, so "qty" finds "Qty". A name not in the map
    // throws ExpressionError, which TextTemplate must turn into the error marker ("[Nosuch]").
    QVariant name(const QString& n) override {
        for (auto it = names.cbegin(); it != names.cend(); ++it)
            if (it.key().compare(n, Qt::CaseInsensitive) == 0) return it.value();
        throw ExpressionError{QStringLiteral("unknown name %1").arg(n)};
    }
    // The argument expression is not looked at, so SUM of anything returns 75.5. Any function
    // other than COUNT or SUM throws.
    QVariant aggregate(const QString& f, const Expr* arg) override {
        if (f == u"COUNT") return double(amounts.size());
        double sum = 0;
        for (double a : amounts)
            sum += a;
        if (f == u"SUM") return sum;
        throw ExpressionError{QStringLiteral("not in this test")};
    }
};

// Each call builds a fresh context and discards the collected errors. An empty format means values
// print without a display format.
QString eval(const QString& text, const QString& format = {}) {
    MapContext ctx;
    QStringList errors;
    return TextTemplate(text).evaluate(ctx, format, errors);
}

// Traced examples: 3 * 2.5 = 7.5; 3 + 2 * (2.5 - 0.5) = 7; 7 div 2 = 3 and 7 mod 2 = 1. In the
// quote case, the doubled quote inside a string literal prints as one quote.
TEST(Expressions, EvaluateInsideText) {
    const std::pair<const char*, const char*> cases[] = {
        {"[Qty * Price]", "7.5"},
        {"[Qty + 2 * (Price - 0.5)]", "7"},
        {"[7 / 2] [7 div 2] [7 mod 2]", "3.5 3 1"},
        {"[-Qty + 1]", "-2"},
        {"品名：[Name]，数量 [Qty]", "品名：螺丝，数量 3"},
        {"[Name + '×' + Qty]", "螺丝×3"},
        {"[IIF(Qty > 2, 'many', 'few')] [IIF(qty <= 2 or Name = '螺丝', 'yes', 'no')]", "many yes"},
        {"[IIF(not (Qty <> 3) and Price >= 2.5, 1, 0)]", "1"},
        {"[Empty + 1]|[Empty]|", "1||"},
        {"[FormatFloat('#,##0.00', 1234567.891)]", "1,234,567.89"},
        {"[DToCC(Qty * Price)]", "柒元伍角"},
        {"合计：[SUM([Amount])] 笔数：[COUNT()]", "合计：75.5 笔数：3"},
        {"[FormatDateTime('yyyy年mm月dd日', Date)]", "2024年03月09日"},
        {"[Date]", "2024-03-09"},
        {"['it''s']", "it's"},
        {"no brackets", "no brackets"},
    };
    // Comparing std::string values makes gtest print both sides readably, and the streamed text
    // names the failing case.
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(eval(QString::fromUtf8(text)).toStdString(), expected) << text;
}

// The format is applied to each bracket's value separately. A numeric pattern leaves a string
// untouched ("螺丝"). A date pattern uses mm for the month, giving 2024/03/09.
TEST(Expressions, DisplayFormatAppliesToEachValue) {
    EXPECT_EQ(eval("[Price * 1000]", "#,##0.00").toStdString(), "2,500.00");
    EXPECT_EQ(eval("单价 [Price]", "0.000").toStdString(), "单价 2.500");
    EXPECT_EQ(eval("[Date]", "yyyy/mm/dd").toStdString(), "2024/03/09");
    EXPECT_EQ(eval("[Name]", "#,##0.00").toStdString(), "螺丝");
}

// The rounding cases expect halves to round up: 2.675 gives 2.68 and 999.995 carries into a new
// group, giving 1,000.00. The three-section pattern picks positive;negative;zero. -0.001 rounds to
// zero and prints with no minus sign.
TEST(Expressions, FormatFloatPatterns) {
    const std::tuple<const char*, double, const char*> cases[] = {
        {"#,##0.00", 0, "0.00"},
        {"#,##0.00", -1234.5, "-1,234.50"},
        {"#,##0.00", 2.675, "2.68"},
        {"#,##0.00", 999.995, "1,000.00"},
        {"0.##", 1.5, "1.5"},
        {"0.##", 2, "2"},
        {"#,##0", 1234567, "1,234,567"},
        {"000", 7, "007"},
        {"¥#,##0.00", 12, "¥12.00"},
        {"0.00元", 3, "3.00元"},
        {"0.00;(0.00);'零'", -4, "(4.00)"},
        {"0.00;(0.00);'零'", 0, "零"},
        {"#,##0.00", -0.001, "0.00"},
    };
    for (const auto& [pattern, value, expected] : cases)
        EXPECT_EQ(DisplayFormat::formatFloat(QString::fromUtf8(pattern), value).toStdString(), expected)
            << pattern << " " << value;
}

// Covered faults include a syntax error, an unknown name, division by zero, a string in
// arithmetic, an unknown function, a wrong argument count and an unclosed parenthesis.
TEST(Expressions, FaultsPrintAMarkerAndAreReported) {
    const char* bad[] = {"[Qty +]",      "[Nosuch]",    "[Qty / 0]", "[Name * 2]",
                         "[Unknown(1)]", "[IIF(1, 2)]", "[SUM(Qty]"};
    for (const char* text : bad) {
        MapContext ctx;
        QStringList errors;
        // " ok" is appended so each case also shows that the text after the faulty bracket still
        // prints.
        const QString out = TextTemplate(QString::fromUtf8(text) + " ok").evaluate(ctx, {}, errors);
        EXPECT_EQ(out, TextTemplate::kErrorMarker + " ok") << text;
        EXPECT_EQ(errors.size(), 1) << text;
    }
}

} // namespace
