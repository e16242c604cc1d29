/*
 * Sets the client as the trade partner for all sales bills, chooses their print template by module
 * code, and provides the common guard used before picking up a source bill.
 */
#include "SalesBill.h"

#include "SalesTemplates.h"

#include "bills/forms/BillGrid.h"
#include "db/Messages.h"

namespace jxc {

TfrmSalesBill::TfrmSalesBill(const BillKind& kind, const QString& title, const QString& listClass,
                             QWidget* parent)
    : TfrmTradeBill(kind, title, listClass,
                    {1, QStringLiteral("ClientName"), QStringLiteral("ClientId"), QStringLiteral("客　　户："),
                     QStringLiteral("请选择客户！"), 2},
                    parent) {}

printing::BillTemplateSpec TfrmSalesBill::billTemplateSpec() const {
    // The template depends only on the bill kind's module code.
    return salesTemplateSpec(billKind().moduleCode);
}

bool TfrmSalesBill::mayPickUp(const QString& notEditing) {
    if (!document()) return false;
    // A read-only grid means the bill isn't being edited; each caller supplies its own refusal
    // text.
    if (gdDetail()->isReadOnly()) {
        ShowMsg(notEditing);
        return false;
    }
    // clientId is 0 when no client is chosen in the head.
    if (clientId() == 0) {
        ShowMsg(QStringLiteral("请先输入客户！"));
        return false;
    }
    return true;
}

} // namespace jxc
