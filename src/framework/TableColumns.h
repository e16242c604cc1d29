#pragma once

#include "db/Backend.h"

#include <QList>
#include <QString>

namespace jxc {

class Connection;

// The catalogue's columns of a table of the current set, the table named in any letter case (the
// catalogue of PostgreSQL holds unquoted names in lower case). Empty when there is no such table or on
// a database error (then conn.lastError() says why).
QList<ColumnInfo> tableColumns(Connection& conn, const QString& table);

} // namespace jxc
