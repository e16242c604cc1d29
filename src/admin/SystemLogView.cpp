#include "SystemLogView.h"

#include "db/Connection.h"
#include "db/DataSet.h"

namespace jxc {

bool OpenSystemLog(Connection& conn, DataSet& log, const QString& condition) {
    const QString where = condition.trimmed().isEmpty() ? QStringLiteral("1=1") : condition;
    log.setLockType(ltReadOnly);
    return log.open(conn, QStringLiteral("select a.* from M_SystemLog a where %1").arg(where)) &&
           log.setSort(QStringLiteral("OccurTime ASC"));
}

bool ClearSystemLog(Connection& conn) {
    return conn.exec(QStringLiteral("DELETE FROM M_SystemLog"));
}

} // namespace jxc
