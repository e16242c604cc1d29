#include "SystemLogView.h"

#include "db/Connection.h"
#include "db/DataSet.h"

namespace jxc {

bool OpenSystemLog(Connection& conn, DataSet& log, const QString& condition) {
    const QString where = condition.trimmed().isEmpty() ? QStringLiteral("1=1") : condition;
    log.setLockType(ltReadOnly);
    // Newest first, so the user's own entries are not buried under older ones. Entries of one second
    // keep the order they were written in reverse: the log has no key, and the rows come back in the
    // order they were stored.
    if (!log.open(conn, QStringLiteral("select a.*, row_number() over () as LogSeq from M_SystemLog a where %1")
                            .arg(where)) ||
        !log.setSort(QStringLiteral("OccurTime DESC, LogSeq DESC")))
        return false;
    log.First(); // the cursor on the newest entry (an empty log has none)
    return true;
}

bool ClearSystemLog(Connection& conn) {
    return conn.exec(QStringLiteral("DELETE FROM M_SystemLog"));
}

} // namespace jxc
