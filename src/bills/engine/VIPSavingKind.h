#pragma once

namespace jxc {

struct BillKind;

// The top-up of a stored-value card: a head alone (card, amount, handling employee) whose amount moves
// the card's balance; a negative amount takes money off the card. No red reversal.
const BillKind& vipSavingKind();

} // namespace jxc
