#pragma once

namespace jxc {

// The scale export (opened from the goods list) and barcode label printing.
void registerLabelForms();

} // namespace jxc
