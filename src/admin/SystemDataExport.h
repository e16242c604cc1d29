#pragma once

#include <QString>

namespace jxc {

class Connection;

// "导出系统数据": the system tables and the version of the open set replace those of the reference data
// in the folder, in one transaction, so that the reference upgrades other sets. Shows the wait form and
// then "导出数据完成！" or "导出数据失败！" (the reason in *error).
bool ExportSystemData(Connection& conn, const QString& referenceFolder, QString* error = nullptr);

} // namespace jxc
