#pragma once

#include "printing/DefaultTemplates.h"

namespace jxc {

// The "标准样式" of the stock move ("frmMove") and the check bill ("frmCheck"): the company block,
// the title, the head's fields, the lines valued at cost, totals and the amount in words. The system
// data ship these templates; a set without one gets it from here when the bill is first printed.
printing::BillTemplateSpec stockCountTemplateSpec(const QString& moduleCode);
QStringList stockCountTemplateModules();

} // namespace jxc
