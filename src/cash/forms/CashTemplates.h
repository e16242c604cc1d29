#pragma once

#include "printing/DefaultTemplates.h"

#include <QStringList>

namespace jxc {

// The "标准样式" of the cash and bank bills (modules "frmExpense", "frmIncome", "frmBankInOut"): the
// company block, the title, the head's fields, the typed lines (a transfer has none) and the amount in
// words. The system data ship these templates; a set without one gets it from here when the bill is
// first printed.
printing::BillTemplateSpec cashTemplateSpec(const QString& moduleCode);
QStringList cashTemplateModules();

} // namespace jxc
