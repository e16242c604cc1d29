#pragma once

#include <QString>

namespace jxc {

struct BillKind;

// The purchasing bills: the purchase order, the purchase and the purchase return.
const BillKind& purchaseOrderKind();
const BillKind& purchaseKind();
const BillKind& purchaseReturnKind();

// The kind with this numbering kind ("BOrder", "Buy", "BReturn", ...); nullptr when there is none.
const BillKind* findBillKind(const QString& numberKind);

} // namespace jxc
