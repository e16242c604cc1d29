#pragma once

namespace jxc {

// Registers the sales bills' forms (TfrmSOrder, TfrmSale1, TfrmSale2, TfrmSReturn) in FormRegistry.
void registerSalesForms();

} // namespace jxc
