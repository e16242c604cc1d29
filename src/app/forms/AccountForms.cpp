/*
 * Makes the four set-maintenance forms creatable by class name through the form registry, so a
 * menu can open them by name only after registerAccountForms has run.
 */
#include "AccountForms.h"

#include "frmBackupDB.h"
#include "frmClearData.h"
#include "frmRestoreDB.h"
#include "uAccountInfo.h"

#include "framework/forms/FormRegistry.h"

namespace jxc {

void registerAccountForms() {
    registerFormClass<TfrmAccountInfo>(QStringLiteral("TfrmAccountInfo"));
    registerFormClass<TfrmClearData>(QStringLiteral("TfrmClearData"));
    registerFormClass<TfrmBackupDB>(QStringLiteral("TfrmBackupDB"));
    registerFormClass<TfrmRestoreDB>(QStringLiteral("TfrmRestoreDB"));
}

} // namespace jxc
