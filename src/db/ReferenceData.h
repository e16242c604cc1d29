#pragma once

#include "AccountSchema.h"
#include "Connection.h"

namespace jxc {

// The reference data of upgrades: an SQLite file "sysdb.db" (S_Version and the system tables, in a set's
// own structure) kept in a folder "Upgrade" where the user may write: the embedded data directory, or
// beside the Connection.ini of a server. The export of system data writes it; the version check and
// the upgrade into a new set read it.
class ReferenceData {
public:
    explicit ReferenceData(QString folder, AccountSchema schema = AccountSchema());

    // The folder for a server: "Upgrade" in the data directory for the embedded database, else beside
    // the configuration file (the user's data directory when there is none).
    static QString folderFor(const ConnectionSettings& settings, const QString& configPath);

    // Opens the file: made from the program's system data when missing, and brought up to the
    // program's version (its own rows kept as an upgrade keeps a set's) when older. False with the
    // reason in error(); a file that could not be made is not left behind.
    bool open();
    Connection& connection() { return m_conn; }
    const QString& folder() const { return m_folder; }
    // The recorded version; negative on failure.
    double version();
    QString error() const { return m_error; }

private:
    bool fail();
    bool create();

    QString m_folder;
    AccountSchema m_schema;
    Connection m_conn;
    QString m_error;
};

} // namespace jxc
