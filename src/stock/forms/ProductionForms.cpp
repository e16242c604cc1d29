/*
 * Registers each of the four production bill form classes through registerFormClass under its own
 * class name, one call per class.
 */
#include "ProductionForms.h"

#include "uCombine.h"
#include "uDrawItem.h"
#include "uMMaterial.h"
#include "uPPlan.h"

#include "framework/forms/FormRegistry.h"

namespace jxc {

void registerProductionForms() {
    registerFormClass<TfrmCombine>(QStringLiteral("TfrmCombine"));
    registerFormClass<TfrmMMaterial>(QStringLiteral("TfrmMMaterial"));
    registerFormClass<TfrmPPlan>(QStringLiteral("TfrmPPlan"));
    registerFormClass<TfrmDrawItem>(QStringLiteral("TfrmDrawItem"));
}

} // namespace jxc
