#pragma once

#include "printing/DefaultTemplates.h"

namespace jxc {

// The "标准样式" of the other stock in/out bill (module "frmStockInOut"): the company block, the title,
// the head's fields and the lines with their quantities. The system data ship it; a set without one
// gets it from here when the bill is first printed.
printing::BillTemplateSpec stockInOutTemplateSpec();

} // namespace jxc
