#pragma once

namespace jxc {

// Registers the production bills under their class names (TfrmCombine, TfrmMMaterial, TfrmPPlan,
// TfrmDrawItem) in FormRegistry.
void registerProductionForms();

} // namespace jxc
