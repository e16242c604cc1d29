/*
 * Lists operators and logs them in against B_Operator. SystemManagersOf and AdminLogin switch the
 * connection to the named database for their checks and always switch back to msdb afterwards.
 * LoginAs checks on the current database and records the operator in workingState. Every login
 * failure shows the same wrong-password message.
 */
#include "OperatorLogin.h"

#include "BasicQueries.h"
#include "Connection.h"
#include "Messages.h"
#include "OperatorPassword.h"
#include "ServerOps.h"
#include "WorkingState.h"

namespace jxc {

namespace {
const QString kWrongPassword = QStringLiteral("输入的密码不正确！ ");
}

// Clears the error first, so after nullopt the connection's error comes from this query.
std::optional<QList<OperatorEntry>> ListOperators(Connection& conn, bool systemManagersOnly) {
    conn.clearError();
    auto q = conn.query(QStringLiteral("SELECT Code, Name, SysManager FROM B_Operator ") +
                        (systemManagersOnly ? QStringLiteral("WHERE SysManager = 1 ") : QString()) +
                        QStringLiteral("ORDER BY Code"));
    if (!q) return std::nullopt;
    QList<OperatorEntry> list;
    while (q->next())
        list << OperatorEntry{q->value(0).toString(), q->value(1).toString(), q->value(2).toInt() != 0};
    return list;
}

std::optional<QList<OperatorEntry>> SystemManagersOf(Connection& conn, const QString& dbName) {
    std::optional<QList<OperatorEntry>> list;
    if (UseDatabase(conn, dbName)) list = ListOperators(conn, true);
    // The error is saved before the switch back to msdb and restored only when listing failed, so
    // the caller reads the error from dbName.
    const DbError error = conn.lastError();
    UseDatabase(conn, QStringLiteral("msdb"));
    if (!list) conn.setError(error.kind, error.description);
    return list;
}

bool LoginAs(Connection& conn, const QString& code, const QString& name, const QString& password) {
    // An empty code is rejected without checking the password.
    if (code.isEmpty() || !CheckOperatorPassword(conn, code, password)) {
        ShowMsg(kWrongPassword);
        return false;
    }
    workingState().operatorCode = code;
    workingState().operatorName = name;
    return true;
}

bool AdminLogin(Connection& conn, const QString& dbName, const QString& code, const QString& password) {
    // Stops at the first failing step, yet msdb is restored whichever step failed.
    bool ok = UseDatabase(conn, dbName) && IsSystemManager(conn, code) &&
              CheckOperatorPassword(conn, code, password);
    UseDatabase(conn, QStringLiteral("msdb"));
    if (!ok) ShowMsg(kWrongPassword);
    return ok;
}

} // namespace jxc
