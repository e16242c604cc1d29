#pragma once

#include "Connection.h"

namespace jxc {

// The server operations every account-set function is built on. They report failure as false;
// ExecuteScriptFile and RestoreDatabase also tell the user why.

// Opens the connection (wait form shown) and, when databaseName is given, selects it.
bool OpenServerConnection(Connection& conn, const ConnectionSettings& settings, const QString& databaseName);
// Opens and closes a temporary connection (connection time-out 35 s).
bool TestServerConnection(const ConnectionSettings& settings, const QString& databaseName);
// Runs a script whose batches are separated by lines reading "GO" (any case, nothing else on the line).
bool ExecuteScriptFile(Connection& conn, const QString& filePath);
// The batches of a script text by the GO rule; empty batches are left out.
QStringList SplitScriptBatches(const QString& text);
bool CreateDatabase(Connection& conn, const QString& name);
bool DropDatabase(Connection& conn, const QString& name);
bool UseDatabase(Connection& conn, const QString& name);
bool DatabaseExists(Connection& conn, const QString& name);
// The embedded data directory (with a trailing "/"), or the server's name on PostgreSQL.
QString GetMasterDataPath(Connection& conn);

} // namespace jxc
