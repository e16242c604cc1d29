/*
 * Hooks account-set support into restore: a backup's tables are built from this program's schema,
 * restorable versions are capped at its latest version, and then the procedures are registered.
 */
#include "AccountSupport.h"

#include "AccountSchema.h"
#include "BackupRestore.h"

namespace jxc {

bool initAccountSupport() {
    setRestoreSchemaBuilder([](Connection& target, double setVersion) {
        return AccountSchema().createSchemaForRestore(target, setVersion);
    });
    setNewestRestorableVersion(latestSchemaVersion());
    return registerAccountProcedures();
}

} // namespace jxc
