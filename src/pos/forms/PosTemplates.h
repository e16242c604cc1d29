#pragma once

#include "printing/DefaultTemplates.h"

namespace jxc {

// The "标准样式" of the POS bill (module "frmPosBill"): the company block, the title, the head's fields
// and the lines. The system data ship it; a set without one gets it from here when first printed.
printing::BillTemplateSpec posBillTemplateSpec();

} // namespace jxc
