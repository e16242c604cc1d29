#pragma once

#include <QString>

namespace jxc::printing {

enum class AmountMode {
    Currency, // 元/角/分, as printed on bills and cheques
    Plain     // digits only, "点" before the decimals
};

// Capital Chinese numerals of an amount. Magnitudes of 10^15 and more are not supported.
QString AmountToChinese(double value, AmountMode mode);

// The template function: the amount in capital numerals as money.
inline QString DToCC(double value) {
    return AmountToChinese(value, AmountMode::Currency);
}

} // namespace jxc::printing
