#pragma once

#include "SettlementBill.h"

namespace jxc {

// "付款单": money paid to a supplier in one of the five payment styles, settling its purchases (opened
// from a purchase's "付款" with "BuyBillNo" set).
class TfrmPay : public TfrmSettlementBill {
    Q_OBJECT
public:
    explicit TfrmPay(QWidget* parent = nullptr);
};

} // namespace jxc
