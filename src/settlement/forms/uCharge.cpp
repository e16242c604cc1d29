/*
 * Sets up the receipt form as a settlement bill of the receipt kind, its preset bill number read
 * from "SaleBillNo".
 */
#include "uCharge.h"

#include "bills/engine/SettlementKinds.h"

namespace jxc {

TfrmCharge::TfrmCharge(QWidget* parent)
    : TfrmSettlementBill(receiptKind(), QStringLiteral("收 款 单"), QStringLiteral("TfrmChargeBillList"),
                         "SaleBillNo", parent) {
    setObjectName(QStringLiteral("TfrmCharge"));
}

} // namespace jxc
