#pragma once

#include "StockCostBill.h"

namespace jxc {

class LookupEdit;

// "仓库调拨单": goods moved from one store to another, valued at cost. No red reversal.
class TfrmMove : public TfrmStockCostBill {
    Q_OBJECT
public:
    explicit TfrmMove(QWidget* parent = nullptr);

    LookupEdit* dbeOutStoreName() const { return m_outStore; }
    LookupEdit* dbeInStoreName() const { return m_inStore; }

    void acNewExecute() override;

private:
    LookupEdit* m_outStore;
    LookupEdit* m_inStore;
};

} // namespace jxc
