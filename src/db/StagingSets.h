#pragma once

#include <QString>

namespace jxc {

class Connection;

// A set being made (a restore's copy, an upgrade's new set) lives under a staging name until it is
// complete, and its maker holds the staging name's exclusive set lock for as long as it works on it:
// a staging set whose lock can be taken belongs to no running process (its maker crashed or was
// killed) and is debris.

// A new, empty staging database named `prefix` + random hex, its lock held by `conn` (released by
// DropStagingDatabase, or by Connection::unlockSetExclusive once it has replaced its target). Empty
// on failure, the reason in conn.lastError().
QString CreateStagingDatabase(Connection& conn, const QString& prefix);

// Drops a staging database made by CreateStagingDatabase on this connection and releases its lock.
bool DropStagingDatabase(Connection& conn, const QString& name);

// Drops every staging database, of restores and of upgrades, that no running process still uses (a
// registered set is never touched, whatever its name). The number dropped.
int ClearStaleStagingSets(Connection& conn);

} // namespace jxc
