#pragma once

namespace jxc {

struct BillKind;

// The POS bill as the back office shows it: read only (the front desk writes it through
// PosBillWriter), so the kind has no checks, no effects and no red reversal.
const BillKind& posBillKind();

} // namespace jxc
