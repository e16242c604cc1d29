#pragma once

#include "bills/trade/forms/TradeBill.h"

namespace jxc {

// What the three purchase bills share: the supplier as the partner, the purchase captions of the
// stock and recent-price displays, and the purchase bills' printed template.
class TfrmPurchaseBill : public TfrmTradeBill {
    Q_OBJECT
public:
    TfrmPurchaseBill(const BillKind& kind, const QString& title, const QString& listClass,
                     QWidget* parent = nullptr);

    LookupEdit* dbeSupplierName() const { return m_supplier; }
    // The head's supplier, 0 when none is chosen.
    int supplierId() const { return partnerId(); }

protected:
    printing::BillTemplateSpec billTemplateSpec() const override;
    // The menus of the stock and price displays (order and purchase).
    void addLookMenus();

    LookupEdit* m_supplier;
};

} // namespace jxc
