#pragma once

namespace jxc {

struct BillKind;

// The sales bills: the sales order, the credit sale, the cash sale and the sales return.
const BillKind& salesOrderKind();
const BillKind& creditSaleKind();
const BillKind& cashSaleKind();
const BillKind& salesReturnKind();

} // namespace jxc
