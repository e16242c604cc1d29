#pragma once

#include "printing/DefaultTemplates.h"

namespace jxc {

// The "标准样式" of the purchase bills (module "frmBOrder", "frmBuy", "frmBReturn"): the company
// block, the title, the head's fields, the lines, totals and the amount in words. The system data ship
// these templates; a set without one gets it from here when the bill is first printed.
printing::BillTemplateSpec purchaseTemplateSpec(const QString& moduleCode);
// The modules the specs exist for.
QStringList purchaseTemplateModules();

} // namespace jxc
