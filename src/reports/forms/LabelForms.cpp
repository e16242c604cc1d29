/*
 * Registers the two label forms, scale export and barcode printing, with the form registry under
 * their class names.
 */
#include "LabelForms.h"

#include "TfrmExportToEText.h"
#include "TfrmPrintBarCode.h"

#include "framework/forms/FormRegistry.h"

namespace jxc {

void registerLabelForms() {
    registerFormClass<TfrmExportToEText>(QStringLiteral("TfrmExportToEText"));
    registerFormClass<TfrmPrintBarCode>(QStringLiteral("TfrmPrintBarCode"));
}

} // namespace jxc
