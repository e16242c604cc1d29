#pragma once

#include "printing/DefaultTemplates.h"

namespace jxc {

// The "标准样式" of the payment ("frmPay") and the receipt ("frmCharge"): the company block, the title,
// the head's fields, the allocation lines with their totals and the amount in words. The system data
// ship these templates; a set without one gets it from here when the bill is first printed.
printing::BillTemplateSpec settlementTemplateSpec(const QString& moduleCode);
QStringList settlementTemplateModules();

} // namespace jxc
