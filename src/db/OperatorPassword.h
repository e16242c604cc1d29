#pragma once

#include <QString>

namespace jxc {

class Connection;

// B_Operator.Password holds "" for an empty password, else a salted argon2id string. These two
// functions are the only ones that touch the column.

// False when the operator does not exist or the database refused; the reason is in conn.lastError().
bool SetOperatorPassword(Connection& conn, const QString& code, const QString& password);
// True when the operator exists and the password is theirs. A database error gives false with the
// reason in conn.lastError() (cleared on entry, so callers can tell it from a wrong password).
bool CheckOperatorPassword(Connection& conn, const QString& code, const QString& password);

} // namespace jxc
