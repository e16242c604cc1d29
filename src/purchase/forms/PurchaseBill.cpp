/*
 * Shared base of the purchase bill forms. It sets up the trade bill with the supplier as its
 * partner, names the stock and recent-price menus, and takes the print spec from the purchase
 * templates by the bill's module code.
 */
#include "PurchaseBill.h"

#include "PurchaseTemplates.h"

namespace jxc {

// The partner description gives the name and id fields, the caption and the prompt shown when none
// is chosen.
TfrmPurchaseBill::TfrmPurchaseBill(const BillKind& kind, const QString& title, const QString& listClass,
                                   QWidget* parent)
    : TfrmTradeBill(kind, title, listClass,
                    {2, QStringLiteral("SupplierName"), QStringLiteral("SupplierId"), QStringLiteral("供 应 商："),
                     QStringLiteral("请选择供应商！"), 1},
                    parent) {
    // m_supplier is the base's partner editor, available only once the base is constructed.
    m_supplier = m_partner;
}

void TfrmPurchaseBill::addLookMenus() {
    TfrmTradeBill::addLookMenus(QStringLiteral("查看库存及成本"), QStringLiteral("查看最近进货价"));
}

printing::BillTemplateSpec TfrmPurchaseBill::billTemplateSpec() const {
    return purchaseTemplateSpec(billKind().moduleCode);
}

} // namespace jxc
