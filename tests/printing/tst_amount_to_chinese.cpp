/*
 * Checks how amounts are written in Chinese words: DToCC, the currency form, against a table of
 * values, and AmountToChinese in plain mode. Each AmountCase is one test parameter, printed by its
 * number when it fails. The cases pin down the rules: 零 marks skipped places, 整 ends an amount
 * with no jiao or fen, 负 marks a negative, and values are rounded to fen.
 */
#include "printing/AmountToChinese.h"

#include <gtest/gtest.h>

using namespace jxc::printing;

namespace {

struct AmountCase {
    double value;
    const char* words;
};

// gtest finds PrintTo by argument-dependent lookup when it prints a parameter; without it, a
// failing case shows the struct's raw bytes.
void PrintTo(const AmountCase& c, std::ostream* os) {
    *os << c.value;
}

class CurrencyWords : public ::testing::TestWithParam<AmountCase> {};

TEST_P(CurrencyWords, MatchesTheTable) {
    // toStdString gives UTF-8, which matches the UTF-8 literals in the table.
    EXPECT_EQ(DToCC(GetParam().value).toStdString(), GetParam().words);
}

// The reference table, then the edge cases: groups of exactly 1000, zeros inside groups, amounts below
// one yuan, jiao without fen, rounding to two decimals, and the 亿 range.
INSTANTIATE_TEST_SUITE_P(Table, CurrencyWords,
                         ::testing::Values(AmountCase{0, "零元整"}, AmountCase{10, "拾元整"},
                                           AmountCase{100, "壹佰元整"}, AmountCase{1005, "壹仟零伍元整"},
                                           AmountCase{1500, "壹仟伍佰元整"},
                                           AmountCase{10015, "壹万零拾伍元整"},
                                           AmountCase{11000, "壹万壹仟元整"},
                                           AmountCase{100001000, "壹亿零壹仟元整"}, AmountCase{0.05, "伍分"},
                                           AmountCase{1.05, "壹元零伍分"}, AmountCase{12.5, "拾贰元伍角"},
                                           AmountCase{-3, "负叁元整"}));

// Rounding happens before any words are chosen: 2.999 becomes 3.00, "叁元整", 0.001 becomes zero, and
// 12.346 becomes 12.35. A leading ten drops its 壹 only at the start of the amount ("拾玖元整" for 19),
// but keeps it after a higher place ("壹佰壹拾元整" for 110).
INSTANTIATE_TEST_SUITE_P(
    EdgeCases, CurrencyWords,
    ::testing::Values(AmountCase{10001000, "壹仟万壹仟元整"}, AmountCase{11000000, "壹仟壹佰万元整"},
                      AmountCase{10000999, "壹仟万零玖佰玖拾玖元整"}, AmountCase{100000000, "壹亿元整"},
                      AmountCase{100010000, "壹亿零壹万元整"}, AmountCase{110000000, "壹亿壹仟万元整"},
                      AmountCase{100000005, "壹亿零伍元整"},
                      AmountCase{123456789.12, "壹亿贰仟叁佰肆拾伍万陆仟柒佰捌拾玖元壹角贰分"},
                      AmountCase{1010, "壹仟零壹拾元整"}, AmountCase{1001, "壹仟零壹元整"},
                      AmountCase{110, "壹佰壹拾元整"}, AmountCase{19, "拾玖元整"}, AmountCase{0.5, "伍角"},
                      AmountCase{0.55, "伍角伍分"}, AmountCase{10.5, "拾元伍角"},
                      AmountCase{10.05, "拾元零伍分"}, AmountCase{-0.05, "负伍分"},
                      AmountCase{0.001, "零元整"}, AmountCase{12.346, "拾贰元叁角伍分"},
                      AmountCase{2.999, "叁元整"}));

TEST(PlainWords, DigitsAfterThePointAreReadOneByOne) {
    // In plain mode each digit after the point is read on its own with no rounding, and nothing is
    // appended for yuan.
    EXPECT_EQ(AmountToChinese(12.345, AmountMode::Plain).toStdString(), "拾贰点叁肆伍");
    EXPECT_EQ(AmountToChinese(-105, AmountMode::Plain).toStdString(), "负壹佰零伍");
    EXPECT_EQ(AmountToChinese(0, AmountMode::Plain).toStdString(), "零");
}

TEST(CurrencyWords, ThirdDecimalFollowsTwoDecimalFormatting) {
    // 12.345 is stored just below 12.345, so two-decimal formatting gives 12.34 or 12.35; both are allowed.
    const std::string w = DToCC(12.345).toStdString();
    EXPECT_TRUE(w == "拾贰元叁角肆分" || w == "拾贰元叁角伍分") << w;
}

} // namespace
