/*
 * Deletes one master row after the operator confirms. The attempt is logged first, then the
 * optional `before` step and the delete run in one transaction. Any failure, including a table or
 * key name that is not a plain identifier, is shown as a refusal.
 */
#include "MasterDelete.h"

#include "db/Connection.h"
#include "db/Messages.h"
#include "framework/CommonUtils.h"
#include "framework/SystemLog.h"

namespace jxc {

DeleteOutcome DeleteMasterRow(Connection& conn, const QString& table, const QString& keyField,
                              const QVariant& keyValue, const QString& moduleName,
                              const std::function<bool()>& before) {
    // Declining returns before anything is logged or changed.
    if (!Ask(QStringLiteral("你真的要删除该资料吗？"))) return DeleteOutcome::Declined;
    WriteSystemLog(conn, QStringLiteral("删除") + moduleName);
    bool ok = isSqlName(table) && isSqlName(keyField);
    if (ok) {
        Transaction trans(conn);
        // The short-circuit order matters: the delete runs only in an active transaction after
        // `before` succeeds, and commit is reached only after the delete succeeds.
        ok = trans.isActive() && (!before || before()) &&
             conn.exec(QStringLiteral("delete from %1 where %2=:KeyValue").arg(table, keyField),
                       {{QStringLiteral("KeyValue"), keyValue}}) &&
             trans.commit();
    }
    if (!ok) {
        ShowMsg(QStringLiteral("该资料已发生了业务关系,不能删除。"));
        return DeleteOutcome::Refused;
    }
    return DeleteOutcome::Deleted;
}

} // namespace jxc
