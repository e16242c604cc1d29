#pragma once

#include "bills/trade/forms/TradeBill.h"

namespace jxc {

// What the four sales bills share: the client as the partner (recent prices of sales), the search
// through the bill's list and the sales bills' printed template.
class TfrmSalesBill : public TfrmTradeBill {
    Q_OBJECT
public:
    TfrmSalesBill(const BillKind& kind, const QString& title, const QString& listClass, QWidget* parent = nullptr);

    LookupEdit* dbeClientName() const { return m_partner; }
    // The head's client, 0 when none is chosen.
    int clientId() const { return partnerId(); }

protected:
    printing::BillTemplateSpec billTemplateSpec() const override;
    // "请先输入客户！" and the refusal while not editing; true when a source bill may be picked up.
    bool mayPickUp(const QString& notEditing);
};

} // namespace jxc
