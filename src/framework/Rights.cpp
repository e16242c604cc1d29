/*
 * Reads an operator's rights on a module from S_UserRight joined with S_Right, and system managers
 * pass every check. resolveModuleRights works in three steps: the manager check, the base right
 * and then the further grants. GetModuleName reads S_Module.
 */
#include "Rights.h"

#include "ActionCatalogue.h"
#include "db/BasicQueries.h"
#include "db/Connection.h"

#include <QStringList>

namespace jxc {

ModuleRights resolveModuleRights(Connection& conn, const QString& operatorCode, const QString& moduleCode) {
    ModuleRights rights;
    if (operatorCode.isEmpty() || moduleCode.isEmpty()) return rights;
    rights.checked = true;

    // A manager check that failed must not pass as "not a manager", so the error is tested before
    // its result is used.
    const bool manager = IsSystemManager(conn, operatorCode);
    if (conn.lastError().isError()) {
        rights.failed = rights.noRight = true;
        return rights;
    }
    if (manager) {
        for (const QString& name : rightGuardedActions())
            rights.granted.insert(name);
        return rights;
    }

    const Params keys{{QStringLiteral("u"), operatorCode}, {QStringLiteral("m"), moduleCode}};
    const QVariant base = conn.scalar(QStringLiteral("SELECT 1 FROM S_UserRight a JOIN S_Right b ON "
                                                     "a.RightCode = b.RightCode WHERE a.UserCode = :u AND "
                                                     "a.ModuleCode = :m AND b.IsBase = 1 LIMIT 1"),
                                      keys);
    // On a failed read, scalar's result is also invalid, so the module is refused as well as
    // marked failed.
    if (conn.lastError().isError()) rights.failed = true;
    if (!base.isValid()) {
        rights.noRight = true;
        return rights;
    }

    auto q = conn.query(
        QStringLiteral("SELECT b.Active FROM S_UserRight a JOIN S_Right b ON a.RightCode = "
                       "b.RightCode WHERE a.UserCode = :u AND a.ModuleCode = :m AND b.IsBase <> 1"),
        keys);
    if (!q) {
        rights.failed = rights.noRight = true;
        return rights;
    }
    while (q->next()) {
        const QString active = q->value(0).toString();
        // Grants whose Active names no guarded action are skipped, so granted holds only guarded
        // names.
        if (rightGuardedActions().contains(active)) rights.granted.insert(active);
    }
    return rights;
}

bool HasModuleRight(Connection& conn, const QString& operatorCode, const QString& moduleCode) {
    if (IsSystemManager(conn, operatorCode)) return true;
    if (conn.lastError().isError()) return false;
    const QVariant found = conn.scalar(
        QStringLiteral("SELECT 1 FROM S_UserRight WHERE UserCode = :u AND ModuleCode = :m LIMIT 1"),
        {{QStringLiteral("u"), operatorCode}, {QStringLiteral("m"), moduleCode}});
    return found.isValid();
}

QString GetModuleName(Connection& conn, const QString& moduleCode) {
    if (moduleCode.isEmpty()) return {};
    // Clearing first lets a caller tell an unknown module (empty, no error) from a failed read
    // (empty with an error).
    conn.clearError();
    const QVariant name = conn.scalar(QStringLiteral("SELECT ModuleName FROM S_Module WHERE ModuleCode = :m"),
                                      {{QStringLiteral("m"), moduleCode}});
    return name.isValid() ? name.toString() : QString();
}

} // namespace jxc
