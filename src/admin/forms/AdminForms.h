#pragma once

namespace jxc {

// Registers the operator list, the password change, the log viewer and the about box by class name.
void registerAdminForms();

} // namespace jxc
