#pragma once

#include "Connection.h"

#include <functional>

namespace jxc {

// Backs up the set `databaseName` into `filePath` (overwritten only when the backup completed).
// Reports failure as false without a message, like the other server operations.
bool BackupDatabase(Connection& conn, const QString& databaseName, const QString& filePath);

// Restores a backup into the set `databaseName` (new or existing). The rows go into a temporary set
// first, which replaces the target only when it is complete and checked: a failed restore, a corrupt or
// foreign file, or a set in use by another client leaves the target exactly as it was. Tells the user
// why on failure ("还原数据库失败！原因：..."); a file whose checksums do not match is refused, and one made
// before backups carried checksums is restored after a warning that it could not be verified. Copies
// left behind by restores that crashed are cleared first (StagingSets.h). The data directory argument is accepted for the callers'
// sake; the backend knows where its sets live.
bool RestoreDatabase(Connection& conn, const QString& backupFile, const QString& databaseName,
                     const QString& dataDirectory = QString());

// Makes the tables of a restored set from the program's own schema sources for the backup's version.
// Without one, tables are made from the column descriptions in the backup.
using RestoreSchemaBuilder = std::function<bool(Connection& target, double setVersion)>;
void setRestoreSchemaBuilder(RestoreSchemaBuilder builder);
// Backups of sets newer than this are refused (negative: no limit).
void setNewestRestorableVersion(double version);

} // namespace jxc
