#pragma once

namespace jxc {

// Registers the set-maintenance forms the menus open by class name: TfrmAccountInfo, TfrmClearData,
// TfrmBackupDB, TfrmRestoreDB.
void registerAccountForms();

} // namespace jxc
