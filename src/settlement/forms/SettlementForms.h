#pragma once

namespace jxc {

// Registers TfrmPay and TfrmCharge in FormRegistry.
void registerSettlementForms();

} // namespace jxc
