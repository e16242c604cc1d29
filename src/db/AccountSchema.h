#pragma once

#include "Connection.h"
#include "SchemaSource.h"

#include <functional>

namespace jxc {

// Schema versions: a set on which steps 1 to N have run has version 1 + (N-1)/100 (1.00, 1.01, ...).
// The integer part is kept for a major upgrade, which copies a set into a new one.
double schemaVersionOfStep(int step);
// The number of steps a version stands for; 0 for versions below 1 (no schema recorded).
int schemaStepOfVersion(double version);

// The stages of an upgrade, reported as each begins (for the progress form).
enum class UpgradeStage { Structure, Views, SystemTables, Procedures };
using UpgradeStageFn = std::function<void(UpgradeStage)>;

// Creates and upgrades account sets from the schema and system-data scripts. Every operation works
// on the connection's current database, reports failure as false and leaves the reason, in the
// system's words, in the connection's lastError(). Inside a transaction of the caller the work joins
// it; otherwise each operation is one transaction of its own.
class AccountSchema {
public:
    explicit AccountSchema(SchemaSource source = SchemaSource::builtIn());

    // Number of steps in the sources; 0 when they cannot be read.
    int latestStep() const;
    double latestVersion() const { return schemaVersionOfStep(latestStep()); }

    // The registry table AccountSet in msdb, when it is missing (any database may be current).
    bool createRegistry(Connection& conn) const;
    // Steps 1 to upToStep (all when negative) in an empty set, S_Version recording the version. The
    // views need the latest structure and are made only when every step runs.
    bool createAccountSchema(Connection& conn, int upToStep = -1) const;
    // The system data a new set starts with (numbering, clearing levels, price levels, defaults).
    bool loadSystemData(Connection& conn) const;
    // Runs the steps an older set lacks, recreates the views, refreshes the system tables and
    // records the new version. A set newer than the program is refused.
    bool upgradeAccountSchema(Connection& conn, const UpgradeStageFn& onStage = {}) const;
    // Tables (and, for the latest version, views) for a set of the given version, without any rows:
    // the structure a restored backup's rows go into.
    bool createSchemaForRestore(Connection& conn, double setVersion) const;
    // Demo master data for the demo set (stores, goods, partners, employees, opening stock).
    bool loadDemoData(Connection& conn) const;

    // The version recorded in the current set: 0 without S_Version or its row, negative on failure.
    double recordedVersion(Connection& conn) const;
    // Registers the named statements (GoodsIsUsed ...) that "Exec Name ..." runs.
    bool registerProcedures(QString* error = nullptr) const;

private:
    bool runSchemaFile(Connection& conn, const QString& path) const;
    bool runDataFile(Connection& conn, const QString& path, bool refresh) const;
    bool runSteps(Connection& conn, const QStringList& steps, int from, int to) const;
    bool dropViews(Connection& conn) const;
    bool writeVersion(Connection& conn, int step) const;
    bool fail(Connection& conn, const QString& why) const;

    SchemaSource m_source;
};

// The same with the program's built-in sources.
bool createRegistry(Connection& conn);
bool createAccountSchema(Connection& conn, int upToStep = -1);
bool loadSystemData(Connection& conn);
bool upgradeAccountSchema(Connection& conn, const UpgradeStageFn& onStage = {});
bool loadDemoData(Connection& conn);
bool registerAccountProcedures();
double latestSchemaVersion();

} // namespace jxc
