#pragma once

#include "SettlementBill.h"

namespace jxc {

// "收款单": money received from a client in one of the five receipt styles, collecting its credit
// sales (opened from a credit sale's "收款" with "SaleBillNo" set). Its grid holds only its lines.
class TfrmCharge : public TfrmSettlementBill {
    Q_OBJECT
public:
    explicit TfrmCharge(QWidget* parent = nullptr);

protected:
    bool padsBlankLines() const override { return false; }
};

} // namespace jxc
