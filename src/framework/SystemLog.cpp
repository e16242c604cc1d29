#include "SystemLog.h"

#include "ComputerName.h"
#include "db/BasicQueries.h"
#include "db/Connection.h"
#include "db/WorkingState.h"

namespace jxc {

bool WriteSystemLog(Connection& conn, const QString& text) {
    conn.clearError();
    const QDateTime now = GetServerDateTime(conn);
    if (!now.isValid()) {
        if (!conn.lastError().isError())
            conn.setError(ErrorKind::Other, QStringLiteral("服务器时间无法读取"));
        return false;
    }
    // The server's time goes in as a value: PostgreSQL's own Now() carries a time zone DayDiff does not take.
    if (!conn.exec(QStringLiteral("DELETE FROM M_SystemLog WHERE DayDiff(OccurTime, :now) > 30"),
                   {{QStringLiteral("now"), now}}))
        return false;
    return conn.exec(QStringLiteral("INSERT INTO M_SystemLog (OccurTime, ComputerName, UserName, ExPlain) "
                                    "VALUES (:t, :c, :u, :x)"),
                     {{QStringLiteral("t"), now},
                      {QStringLiteral("c"), GetComputerNameText()},
                      {QStringLiteral("u"), workingState().operatorName},
                      {QStringLiteral("x"), text}});
}

} // namespace jxc
