/*
 * Two small lookups on a Connection. Each clears the last error on entry, so when a query fails,
 * the caller finds that query's own reason and gets the neutral answer.
 */
#include "BasicQueries.h"

#include "Connection.h"

namespace jxc {

bool IsSystemManager(Connection& conn, const QString& operatorCode) {
    conn.clearError();
    const QVariant found =
        conn.scalar(QStringLiteral("SELECT 1 FROM B_Operator WHERE Code = :c AND SysManager = 1"),
                    {{QStringLiteral("c"), operatorCode}});
    // A missing row gives an invalid QVariant, and so does a failed query, so both count as "not a
    // manager". Only lastError() tells the two apart.
    return found.isValid() && !found.isNull();
}

QDateTime GetServerDateTime(Connection& conn) {
    conn.clearError();
    const QVariant now = conn.scalar(QStringLiteral("SELECT Now() AS SeverDateTime"));
    if (!now.isValid() || now.isNull()) return {};
    if (now.typeId() == QMetaType::QDateTime) return now.toDateTime();
    // SQLite answers with the text "YYYY-MM-DD HH:MM:SS".
    return QDateTime::fromString(now.toString().left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

} // namespace jxc
