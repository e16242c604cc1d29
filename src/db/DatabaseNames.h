#pragma once

#include <QString>

namespace jxc {

// Account-set database names reach DDL only after this check: ASCII letters, digits and underscore,
// a letter first, at most 63 characters, and not a reserved name (msdb, public, information_schema,
// pg_*, an SQL keyword).
bool isValidDatabaseName(const QString& name);
bool isReservedDatabaseName(const QString& name);

// Sets being made (a restore's copy, an upgrade's new set) live under these prefixes until complete
// (StagingSets.h); no set of a user's may take such a name.
inline const QString kRestoreStagingPrefix = QStringLiteral("jxcrestore_");
inline const QString kUpgradeStagingPrefix = QStringLiteral("jxcupgrade_");
bool isStagingDatabaseName(const QString& name);

// "msdb" and "[msdb]" name the registry.
bool isRegistryName(const QString& name);
// "[x]" -> "x".
QString stripBrackets(const QString& name);
// The schema / file name the database is stored under: names are unique without regard to case.
QString physicalDatabaseName(const QString& name);

} // namespace jxc
