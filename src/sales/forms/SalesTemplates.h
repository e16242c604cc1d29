#pragma once

#include "printing/DefaultTemplates.h"

namespace jxc {

// The "标准样式" of the sales bills (modules "frmSOrder", "frmSale1", "frmSale2", "frmSReturn"), laid out
// as the purchase bills' are. The system data ship these templates; a set without one gets it from here
// when the bill is first printed.
printing::BillTemplateSpec salesTemplateSpec(const QString& moduleCode);
QStringList salesTemplateModules();

} // namespace jxc
