/*
 * Creates, drops and sweeps the databases that restores and upgrades build under staging names.
 * Ownership is shown only by the set's exclusive lock: CreateStagingDatabase takes the lock before
 * the database exists and returns still holding it. ClearStaleStagingSets treats any staging set
 * whose lock it can take as abandoned and removes it, but never touches a registered set.
 */
#include "StagingSets.h"

#include "AccountRegistry.h"
#include "Backend.h"
#include "Connection.h"
#include "DatabaseNames.h"
#include "ServerOps.h"

#include <QRandomGenerator>
#include <QSet>

namespace jxc {

QString CreateStagingDatabase(Connection& conn, const QString& prefix) {
    // Up to five random names are tried, and only a name clash or a lock held elsewhere moves on
    // to the next one.
    for (int attempt = 0; attempt < 5; ++attempt) {
        // The generated 32-bit value becomes 8 zero-padded hex digits, e.g. prefix + "00a3f1c2".
        const QString name =
            prefix + QStringLiteral("%1").arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
        // The lock before the database: a sweep never sees the database without its owner's lock.
        if (!conn.lockSetExclusive(name)) continue;
        // The lock is already held here, so a database that exists under this name belongs to
        // someone else or is debris, and the name is given up.
        if (conn.backend().databaseExists(name)) {
            conn.unlockSetExclusive(name);
            continue;
        }
        // On success the exclusive lock stays held, and it is the caller's to release.
        if (CreateDatabase(conn, name)) return name;
        conn.unlockSetExclusive(name);
        // A reason CreateDatabase already recorded is kept; the generic message is set only when
        // none was left.
        if (!conn.lastError().isError())
            conn.setError(ErrorKind::Other, QStringLiteral("不能创建数据库“%1”").arg(name));
        return {};
    }
    conn.setError(ErrorKind::Other, QStringLiteral("不能创建临时数据库"));
    return {};
}

bool DropStagingDatabase(Connection& conn, const QString& name) {
    return conn.backend().removeStaging(physicalDatabaseName(name));
}

int ClearStaleStagingSets(Connection& conn) {
    if (!conn.isOpen()) return 0;
    QSet<QString> registered;
    AccountRegistry registry(conn);
    if (registry.exists()) {
        const auto rows = registry.list(true);
        if (!rows) return 0; // a registry that cannot be read tells nothing apart safely
        for (const AccountSetRow& row : *rows)
            registered.insert(physicalDatabaseName(row.dbName));
    }
    int dropped = 0;
    for (const QString& prefix : {kRestoreStagingPrefix, kUpgradeStagingPrefix}) {
        for (const QString& name : conn.backend().stagingNames(prefix)) {
            const QString phys = physicalDatabaseName(name);
            // A registered set keeps its database even when its name carries a staging prefix.
            if (registered.contains(phys) || !isValidDatabaseName(name)) continue;
            // Held: a restore or upgrade is still making it.
            if (!conn.lockSetExclusive(phys)) continue;
            if (conn.backend().removeStaging(phys)) ++dropped;
        }
    }
    // Lock and removal failures are expected for sets still in use, so the sweep leaves no error
    // behind and reports only the count.
    conn.clearError();
    return dropped;
}

} // namespace jxc
