/*
 * Registers the payment and receipt forms under their class names so the form registry can create
 * them.
 */
#include "SettlementForms.h"

#include "uCharge.h"
#include "uPay.h"

#include "framework/forms/FormRegistry.h"

namespace jxc {

void registerSettlementForms() {
    registerFormClass<TfrmPay>(QStringLiteral("TfrmPay"));
    registerFormClass<TfrmCharge>(QStringLiteral("TfrmCharge"));
}

} // namespace jxc
