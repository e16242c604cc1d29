/*
 * Backs up and restores the open account set's database, with progress reports and messages for
 * the user. A restore switches to msdb, restores the set, and always switches back to the set.
 * After a successful restore it re-keys the S_AccountInfo parameter row to this set's id and
 * reloads the parameters into the working state.
 */
#include "AccountBackup.h"

#include "AccountParams.h"
#include "BackupRestore.h"
#include "Connection.h"
#include "Messages.h"
#include "ServerOps.h"
#include "WorkingState.h"

#include <QDir>
#include <QFileInfo>

namespace jxc {

namespace {

// The restored parameter row becomes this set's own: the row already keyed to it, else the backup's
// (lowest) row re-keyed; any other rows go.
bool rekeyAccountInfo(Connection& conn, int accSetId) {
    const Params id{{QStringLiteral("id"), accSetId}};
    Transaction tx(conn);
    if (!tx.isActive()) return false;
    // Checks whether a row already carries this set's id; an invalid result means the query
    // failed.
    const QVariant own =
        conn.scalar(QStringLiteral("SELECT count(*) FROM S_AccountInfo WHERE AccountId = :id"), id);
    if (!own.isValid()) return false;
    // With no own row, the row with the lowest AccountId is re-keyed to this set.
    if (own.toInt() == 0 &&
        !conn.exec(QStringLiteral("UPDATE S_AccountInfo SET AccountId = :id "
                                  "WHERE AccountId = (SELECT min(AccountId) FROM S_AccountInfo)"),
                   id))
        return false;
    // Every row but this set's is deleted. The commit only runs once the delete has succeeded.
    return conn.exec(QStringLiteral("DELETE FROM S_AccountInfo WHERE AccountId <> :id"), id) && tx.commit();
}

} // namespace

QString WithBackupSuffix(const QString& chosen) {
    // An empty name is returned as is, "x.DAT" stays unchanged, and "x" becomes "x.dat".
    if (chosen.isEmpty() || chosen.endsWith(QStringLiteral(".dat"), Qt::CaseInsensitive)) return chosen;
    return chosen + QStringLiteral(".dat");
}

bool CheckBackupFileName(const QString& fileName, QString* trimmed) {
    const QString name = fileName.trimmed();
    if (trimmed) *trimmed = name;
    if (name.isEmpty()) {
        ShowMsg(QStringLiteral("请输入备份文件名！"));
        return false;
    }
    if (!QFileInfo(name).absoluteDir().exists()) {
        ShowMsg(QStringLiteral("您输入的文件路径不存在！"));
        return false;
    }
    return true;
}

bool BackupAccountSet(Connection& conn, const QString& fileName, const ProgressFn& progress) {
    QString file;
    if (!CheckBackupFileName(fileName, &file)) return false;
    reportProgress(progress, 20);
    const bool ok = BackupDatabase(conn, workingState().dbName, file);
    reportProgress(progress, 100);
    ShowMsg(ok ? QStringLiteral("帐套备份成功！") : QStringLiteral("帐套备份不成功！"));
    return ok;
}

bool RestoreAccountSet(Connection& conn, const QString& fileName, const ProgressFn& progress) {
    if (!Ask(QStringLiteral("提示：恢复数据会覆盖现有帐套的数据。\n你真的要恢复数据吗？"))) return false;
    QString file;
    if (!CheckBackupFileName(fileName, &file)) return false;
    const WorkingState ws = workingState();
    reportProgress(progress, 20);
    bool ok =
        UseDatabase(conn, QStringLiteral("[msdb]")) && RestoreDatabase(conn, file, ws.dbName, ws.sqlPath);
    // Captured before switching back, since that call may replace the connection's last error.
    const QString reason = conn.lastError().description;
    // Back on the set in every case: it is the open set, restored or as it was.
    const bool reopened = UseDatabase(conn, ws.dbName);
    // Re-keying and reloading run only after a successful restore; a failed restore only switches
    // back.
    if (ok) ok = reopened && rekeyAccountInfo(conn, ws.accSetId) && LoadAccountParams(conn, ws.accSetId);
    reportProgress(progress, 100);
    if (!ok) {
        // Puts the restore's own reason back on the connection for callers to read.
        if (!reason.isEmpty()) conn.setError(ErrorKind::Other, reason);
        ShowMsg(QStringLiteral("帐套恢复不成功！请确认没有人正在使用该帐套。"));
        return false;
    }
    ShowMsg(QStringLiteral("帐套恢复成功！"));
    return true;
}

} // namespace jxc
