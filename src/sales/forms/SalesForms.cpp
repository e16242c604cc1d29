/*
 * Registers the four sales bill form classes under their class names, so that FormRegistry can
 * create them by name.
 */
#include "SalesForms.h"

#include "uSOrder.h"
#include "uSReturn.h"
#include "uSale1.h"
#include "uSale2.h"

#include "framework/forms/FormRegistry.h"

namespace jxc {

void registerSalesForms() {
    registerFormClass<TfrmSOrder>(QStringLiteral("TfrmSOrder"));
    registerFormClass<TfrmSale1>(QStringLiteral("TfrmSale1"));
    registerFormClass<TfrmSale2>(QStringLiteral("TfrmSale2"));
    registerFormClass<TfrmSReturn>(QStringLiteral("TfrmSReturn"));
}

} // namespace jxc
