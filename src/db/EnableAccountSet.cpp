/*
 * Enables the open set for a system manager. The registry row and the parameter row change in one
 * transaction, and then the working state follows.
 */
#include "EnableAccountSet.h"

#include "AccountRegistry.h"
#include "BasicQueries.h"
#include "Connection.h"
#include "Messages.h"
#include "WorkingState.h"

namespace jxc {

bool EnableAccountSet(Connection& conn) {
    WorkingState& ws = workingState();
    if (!IsSystemManager(conn, ws.operatorCode)) {
        ShowMsg(QStringLiteral("您没有授权使用该功能！ "));
        return false;
    }
    Transaction tx(conn);
    const bool ok = tx.isActive() && AccountRegistry(conn).setStatus(ws.accSetId, kEditionCode) &&
                    conn.exec(QStringLiteral("UPDATE S_AccountInfo SET Status = 1 WHERE AccountId = :id"),
                              {{QStringLiteral("id"), ws.accSetId}}) &&
                    tx.commit();
    if (!ok) {
        ShowMsg(QStringLiteral("启用帐套失败！ "));
        return false;
    }
    // Set only after the commit, so a failed transaction leaves the working state's status
    // unchanged.
    ws.accStatus = 1;
    return true;
}

} // namespace jxc
