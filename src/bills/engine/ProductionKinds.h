#pragma once

#include <QString>

namespace jxc {

struct BillKind;

// The production bills: assembly and disassembly (one table, two modules), assembly models,
// production plans and material draws.
const BillKind& assemblyKind();    // "frmCombine", IsCombine 1
const BillKind& disassemblyKind(); // "frmDisassembly", IsCombine 0
const BillKind& assemblyModelKind();
const BillKind& productionPlanKind();
const BillKind& materialDrawKind();

// The assembly kind of a head's IsCombine (1 assembly, anything else disassembly).
const BillKind& combineKindOf(int isCombine);

// The finished goods' unit cost of an assembly or disassembly: the components' total over the
// finished quantity; 0 when there is no quantity.
double combineUnitCost(double amount, double quantity);

// The production kind with this numbering kind; nullptr when none ("Combine" gives the assembly).
const BillKind* findProductionKind(const QString& numberKind);

} // namespace jxc
