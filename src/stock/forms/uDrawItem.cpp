/*
 * Sets up the material-draw bill on the production base: a store and a department lookup, the
 * employee and memo editors, and the head's tab order. When the employee field changes,
 * FillDrawDepartment writes the department into the document while the head lookups are muted, and
 * the mute ends with the handler.
 */
#include "uDrawItem.h"

#include "ProductionTemplates.h"

#include "bills/engine/ProductionKinds.h"
#include "bills/forms/LookupEdit.h"
#include "stock/ProductionRules.h"

namespace jxc {

TfrmDrawItem::TfrmDrawItem(QWidget* parent)
    : TfrmProductionBill(materialDrawKind(), QStringLiteral("领 料 单"), QStringLiteral("TfrmDrawItemList"),
                         false, parent) {
    setObjectName(QStringLiteral("TfrmDrawItem"));
    setWindowTitle(QStringLiteral("领料单"));
    DetailViewID = QStringLiteral("frmDrawDetail");
    m_store = addLookupEditor(QStringLiteral("领料仓库："), 3, QStringLiteral("StoreName"), 0, 2);
    m_dpt = addLookupEditor(QStringLiteral("领料部门："), 11, QStringLiteral("DptName"), 1, 0);
    placeEmploy(QStringLiteral("领料人："), 1, 1);
    placeMemo(2, 0, 3);
    onHeadChange(QStringLiteral("EmployId"), [this](Field&) {
        // The department is written as it stands, not looked up again.
        HeadLookups::Mute mute(*headLookups());
        FillDrawDepartment(*document());
    });
    setHeadTabOrder({m_store, m_dpt, m_employ, m_memo});
}

// Shares productionTemplateSpec with the other production forms, keyed by this bill kind's module
// code.
printing::BillTemplateSpec TfrmDrawItem::billTemplateSpec() const {
    return productionTemplateSpec(billKind().moduleCode);
}

} // namespace jxc
