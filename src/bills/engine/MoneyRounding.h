#pragma once

class QString;

namespace jxc {

// Money moved into or out of an account: cents, half away from zero, on the decimal the user sees.
// The double is first read as its 15 significant digits (what it was typed or summed as, without the
// binary noise), so 10.475 held as 10.4749999... gives 10.48 as 28.625 gives 28.63. Every movement
// of a bank balance goes through this one function.
double roundMoney(double value);

// A money figure as whole cents (roundMoney's rounding): settled, returned and total amounts are
// compared in these, so a figure stored with a half cent (or a binary residue) is never a cent apart
// from what the lists show.
long long moneyCents(double value);

// A money figure as messages write it: rounded to cents, two decimals ("150.00").
QString moneyText(double value);

} // namespace jxc
