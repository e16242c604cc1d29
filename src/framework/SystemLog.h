#pragma once

#include <QString>

namespace jxc {

class Connection;

// Writes one entry of the system log (M_SystemLog) with the server's time, this computer's name and the
// logged-in operator's name, after deleting the entries more than 30 days older than the server's date.
// False on a database error, the reason in conn.lastError().
bool WriteSystemLog(Connection& conn, const QString& text);

} // namespace jxc
