#pragma once

namespace jxc {

// Registers the purchase bills under their class names (TfrmBOrder, TfrmBuy, TfrmBReturn) in
// FormRegistry.
void registerPurchaseForms();

} // namespace jxc
