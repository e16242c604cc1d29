#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace jxc {

class Connection;

// An operator as the login lists show it (never the password column).
struct OperatorEntry {
    QString code;
    QString name;
    bool sysManager = false;
};

// The operators of the current set ordered by code; only its system managers when asked (the
// administrator's login before deleting a set). nullopt on failure, the reason in conn.lastError().
std::optional<QList<OperatorEntry>> ListOperators(Connection& conn, bool systemManagersOnly = false);

// The system managers of the set `dbName`, for the administrator's login; msdb is current afterwards.
std::optional<QList<OperatorEntry>> SystemManagersOf(Connection& conn, const QString& dbName);

// The login dialog's OK on the current set: checks the password by the operator's code; on success the
// working state's operator becomes (code, name); else "输入的密码不正确！ " and nothing changes.
bool LoginAs(Connection& conn, const QString& code, const QString& name, const QString& password);

// The administrator's login before a set is deleted: `code` must be a system manager of the set
// `dbName` and the password theirs ("输入的密码不正确！ " otherwise). The working state is not touched;
// the current database is msdb afterwards.
bool AdminLogin(Connection& conn, const QString& dbName, const QString& code, const QString& password);

} // namespace jxc
