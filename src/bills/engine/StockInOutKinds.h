#pragma once

namespace jxc {

class Connection;
struct BillKind;

// The other stock in/out bill: one store's goods in or out by the direction of its in/out type.
const BillKind& stockInOutKind();
// The client purchase registration: a record of who bought which goods; it moves nothing.
const BillKind& clientBuyKind();

// The direction of an in/out type as the type says now: 1 in, 0 out, -1 neither (no such type).
int SIOTypeDirection(Connection& conn, int typeId);

} // namespace jxc
