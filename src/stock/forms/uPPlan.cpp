/*
 * Sets up the production-plan bill on the production base with only a self code, the planning
 * employee and the memo in its head, and prints through the same template helper as the other
 * production forms.
 */
#include "uPPlan.h"

#include "ProductionTemplates.h"

#include "bills/engine/ProductionKinds.h"
#include "bills/forms/LookupEdit.h"

#include <QLineEdit>

namespace jxc {

TfrmPPlan::TfrmPPlan(QWidget* parent)
    : TfrmProductionBill(productionPlanKind(), QStringLiteral("生产计划单"), QStringLiteral("TfrmPPlanList"),
                         true, parent) {
    setObjectName(QStringLiteral("TfrmPPlan"));
    setWindowTitle(QStringLiteral("生产计划单"));
    auto* selfCode = new QLineEdit(pnlHead());
    selfCode->setObjectName(QStringLiteral("dbeSelfCode"));
    addHeadEditor(QStringLiteral("自编号："), selfCode, QStringLiteral("SelfCode"), 0, 2);
    placeEmploy(QStringLiteral("计 划 人："), 1, 0);
    placeMemo(1, 1, 2);
    setHeadTabOrder({selfCode, m_employ, m_memo});
}

printing::BillTemplateSpec TfrmPPlan::billTemplateSpec() const {
    return productionTemplateSpec(billKind().moduleCode);
}

} // namespace jxc
