#pragma once

#include <QDateTime>
#include <QString>

namespace jxc {

class Connection;

// Small queries every layer above needs. Database errors give the neutral answer (false, an invalid
// date and time) with the reason left in conn.lastError(), which is cleared on entry.

// True when the operator exists and is a system manager (holds every right).
bool IsSystemManager(Connection& conn, const QString& operatorCode);
// The server's current date and time (the machine's own clock for the embedded database).
QDateTime GetServerDateTime(Connection& conn);

} // namespace jxc
