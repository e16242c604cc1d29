#pragma once

namespace jxc {

// Registers the stock move and the check bill forms under their class names (TfrmMove, TfrmCheck,
// TfrmCheckStock) in FormRegistry.
void registerStockCountForms();

} // namespace jxc
