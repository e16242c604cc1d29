/*
 * Registers the move bill, the check bill and the counting form through registerFormClass, each
 * under its own class name string.
 */
#include "StockCountForms.h"

#include "uCheck.h"
#include "uCheckStock.h"
#include "uMove.h"

#include "framework/forms/FormRegistry.h"

namespace jxc {

void registerStockCountForms() {
    registerFormClass<TfrmMove>(QStringLiteral("TfrmMove"));
    registerFormClass<TfrmCheck>(QStringLiteral("TfrmCheck"));
    registerFormClass<TfrmCheckStock>(QStringLiteral("TfrmCheckStock"));
}

} // namespace jxc
