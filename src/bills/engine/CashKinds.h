#pragma once

namespace jxc {

struct BillKind;

// The cash and bank bills: an expense paid out of one account and other income received into one,
// both split into lines by income/expense type, and a transfer between two accounts (a head alone).
const BillKind& expenseKind();
const BillKind& incomeKind();
const BillKind& bankInOutKind();

} // namespace jxc
