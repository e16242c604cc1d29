#include "TableColumns.h"

#include "db/Connection.h"

namespace jxc {

// Matches the name against the connection's tables, ignoring case, and asks the backend for that
// table's columns.
QList<ColumnInfo> tableColumns(Connection& conn, const QString& table) {
    const QString wanted = table.trimmed();
    for (const QString& name : conn.getTableNames())
        if (name.compare(wanted, Qt::CaseInsensitive) == 0) return conn.backend().columns(name);
    return {};
}

} // namespace jxc
