/*
 * Deletes an account set in two steps around an administrator login. The first step decides from
 * whether the set's database still exists. The second confirms with the user, drops the database,
 * removes the registry row and then clears leftover staging sets.
 */
#include "DeleteAccountSet.h"

#include "Connection.h"
#include "Messages.h"
#include "ServerOps.h"
#include "StagingSets.h"

namespace jxc {

DeleteStart BeginDeleteAccountSet(Connection& conn, const AccountSetRow& set) {
    // Cleared first so that a false from DatabaseExists can be told apart from a failed check.
    conn.clearError();
    const bool exists = DatabaseExists(conn, set.dbName);
    if (conn.lastError().isError()) return DeleteStart::Failed;
    if (exists) return DeleteStart::NeedsAdminLogin;
    return AccountRegistry(conn).removeByName(set.accSetName) ? DeleteStart::RowRemoved : DeleteStart::Failed;
}

bool FinishDeleteAccountSet(Connection& conn, const AccountSetRow& set) {
    UseDatabase(conn, QStringLiteral("msdb"));
    if (!Ask(QStringLiteral("你真的要删除 [ %1 ] 吗？").arg(set.accSetName))) return false;
    if (!conn.isRegistryCurrent() || !DropDatabase(conn, set.dbName)) {
        ShowMsg(QStringLiteral("删除帐套失败! 失败原因：可能有人在使用该帐套。"));
        return false;
    }
    if (!AccountRegistry(conn).removeByName(set.accSetName)) {
        ShowMsg(QStringLiteral("删除帐套失败! 失败原因：") + conn.lastError().description);
        return false;
    }
    // Whoever tidies up sets tidies up what crashed restores and upgrades left as well.
    ClearStaleStagingSets(conn);
    return true;
}

} // namespace jxc
