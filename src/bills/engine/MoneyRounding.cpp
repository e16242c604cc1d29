#include "MoneyRounding.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include <QString>

namespace jxc {

double roundMoney(double value) {
    if (!std::isfinite(value) || value == 0) return value == 0 ? 0.0 : value;
    // d.dddddddddddddde±x: the 15 significant digits of the value, as decimal text.
    char text[40];
    std::snprintf(text, sizeof text, "%.14e", std::fabs(value));
    const int exponent = std::atoi(text + 17);
    // Digits before the cut at the second decimal.
    const int kept = exponent + 3;
    if (kept >= 15) return value; // no decimal beyond cents at this precision
    if (kept < 0) return 0.0;
    const char digits[15] = {text[0],  text[2],  text[3],  text[4],  text[5],  text[6],  text[7], text[8],
                             text[9],  text[10], text[11], text[12], text[13], text[14], text[15]};
    std::int64_t cents = 0;
    for (int i = 0; i < kept; ++i)
        cents = cents * 10 + (digits[i] - '0');
    if (digits[kept] >= '5') ++cents;
    if (cents == 0) return 0.0;
    const double rounded = double(cents) / 100.0;
    return value < 0 ? -rounded : rounded;
}

} // namespace jxc

namespace jxc {

long long moneyCents(double value) {
    return std::llround(roundMoney(value) * 100);
}

QString moneyText(double value) {
    return QString::number(roundMoney(value), 'f', 2);
}

} // namespace jxc
