#pragma once

#include "printing/DefaultTemplates.h"

namespace jxc {

// The "标准样式" of the production bills (modules "frmCombine", "frmDisassembly", "frmMMaterial",
// "frmPPlan", "frmDrawItem"). The system data ship these templates; a set without one gets it from
// here when the bill is first printed.
printing::BillTemplateSpec productionTemplateSpec(const QString& moduleCode);
QStringList productionTemplateModules();

} // namespace jxc
