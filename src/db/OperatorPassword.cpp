/*
 * Writes and checks operator passwords in B_Operator through PasswordHash, so the value written is
 * always HashPassword's stored form and checking goes through PasswordMatches.
 */
#include "OperatorPassword.h"

#include "Connection.h"
#include "PasswordHash.h"

namespace jxc {

bool SetOperatorPassword(Connection& conn, const QString& code, const QString& password) {
    conn.clearError();
    QString stored;
    if (!HashPassword(password, stored)) {
        conn.setError(ErrorKind::Other, QStringLiteral("password hashing failed"));
        return false;
    }
    if (!conn.exec(QStringLiteral("UPDATE B_Operator SET Password = :p WHERE Code = :c"),
                   {{QStringLiteral("p"), stored}, {QStringLiteral("c"), code}}))
        return false;
    // An UPDATE that matches no row still succeeds on the server, so a missing operator shows only
    // here, as zero affected rows.
    if (conn.lastRowsAffected() == 0) {
        conn.setError(ErrorKind::Other, QStringLiteral("no operator with code ") + code);
        return false;
    }
    return true;
}

bool CheckOperatorPassword(Connection& conn, const QString& code, const QString& password) {
    conn.clearError();
    auto q = conn.query(QStringLiteral("SELECT Password FROM B_Operator WHERE Code = :c"),
                        {{QStringLiteral("c"), code}});
    // A missing operator leaves no error because the error was cleared on entry, while a failed
    // query leaves the Connection's error set.
    if (!q || !q->next()) return false;
    // A NULL was never a password anyone could type, so it matches nothing (not even "").
    const QVariant value = q->value(0);
    if (value.isNull()) return false;
    return PasswordMatches(value.toString(), password);
}

} // namespace jxc
