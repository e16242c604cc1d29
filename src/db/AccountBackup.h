#pragma once

#include "Progress.h"

#include <QString>

namespace jxc {

class Connection;

// The browse button's choice as the backup file name: ".dat" is added only when the name lacks it.
QString WithBackupSuffix(const QString& chosen);

// The file checks of backup and restore: an empty name ("请输入备份文件名！") or a directory that does
// not exist ("您输入的文件路径不存在！") is refused with its message. *trimmed gets the name to use.
bool CheckBackupFileName(const QString& fileName, QString* trimmed);

// Backs up the open set (the working state's DBName) into the file: the file checks, progress 20 and
// 100, then "帐套备份成功！" or "帐套备份不成功！" (the reason in conn.lastError()).
bool BackupAccountSet(Connection& conn, const QString& fileName, const ProgressFn& progress = {});

// Restores the open set from a backup: the question first, the file checks, then the set is left,
// restored as a whole (a bad file, a newer version or another client using the set leave it exactly as
// it was) and opened again. The restored parameter row is re-keyed to this set's AccSetID, so the set
// keeps its parameters even when the backup came from another set, and the working state follows.
// "帐套恢复成功！" or, after the restore's own message, "帐套恢复不成功！请确认没有人正在使用该帐套。".
bool RestoreAccountSet(Connection& conn, const QString& fileName, const ProgressFn& progress = {});

} // namespace jxc
