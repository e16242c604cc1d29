/*
 * Registers the three purchase bill form types with the form registry, each under its class name.
 */
#include "PurchaseForms.h"

#include "uBOrder.h"
#include "uBReturn.h"
#include "uBuy.h"

#include "framework/forms/FormRegistry.h"

namespace jxc {

void registerPurchaseForms() {
    registerFormClass<TfrmBOrder>(QStringLiteral("TfrmBOrder"));
    registerFormClass<TfrmBuy>(QStringLiteral("TfrmBuy"));
    registerFormClass<TfrmBReturn>(QStringLiteral("TfrmBReturn"));
}

} // namespace jxc
