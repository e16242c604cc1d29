/*
 * Sets up the payment form as a settlement bill of the payment kind, its preset bill number read
 * from "BuyBillNo".
 */
#include "uPay.h"

#include "bills/engine/SettlementKinds.h"

namespace jxc {

TfrmPay::TfrmPay(QWidget* parent)
    : TfrmSettlementBill(paymentKind(), QStringLiteral("付 款 单"), QStringLiteral("TfrmPayBillList"),
                         "BuyBillNo", parent) {
    setObjectName(QStringLiteral("TfrmPay"));
}

} // namespace jxc
