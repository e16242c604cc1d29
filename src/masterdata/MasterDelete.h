#pragma once

#include <QString>
#include <QVariant>

#include <functional>

namespace jxc {

class Connection;

enum class DeleteOutcome { Deleted, Declined, Refused };

// The list's delete of one master row: asks "你真的要删除该资料吗？", writes the log entry "删除" + the
// module name (before the attempt, kept whatever happens), then deletes the row by its key (bound) in
// one transaction, after the optional step `before` in the same transaction. A row the database still
// protects (other rows refer to it) is refused with "该资料已发生了业务关系,不能删除。".
DeleteOutcome DeleteMasterRow(Connection& conn, const QString& table, const QString& keyField,
                              const QVariant& keyValue, const QString& moduleName,
                              const std::function<bool()>& before = {});

} // namespace jxc
