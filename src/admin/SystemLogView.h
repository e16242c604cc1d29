#pragma once

#include <QString>

namespace jxc {

class Connection;
class DataSet;

// The module code of the log viewer (its query fields and rights).
inline const QString kSystemLogModule = QStringLiteral("frmSystemLog");

// The entries of the system log that meet the condition (program-built SQL; empty means all), the
// newest first.
bool OpenSystemLog(Connection& conn, DataSet& log, const QString& condition);
// "清除日志": every entry goes at once.
bool ClearSystemLog(Connection& conn);

} // namespace jxc
