#pragma once

#include "db/Connection.h"

#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace jxc::test {

// The PostgreSQL instances need JXC_TEST_PGHOST (socket directory or host), JXC_TEST_PGPORT and
// JXC_TEST_PGUSER; scripts/test always sets them. Without them those instances are skipped.
bool postgresConfigured();

// Settings for a fresh, empty server of the given backend: a new temporary data directory, or this
// process's own PostgreSQL database emptied of every schema.
ConnectionSettings freshServer(Driver driver, QTemporaryDir& dataDir);

// Runs statements on the cluster's maintenance database (tests that act as the server's administrator).
bool runOnMaintenanceDatabase(const QStringList& statements, QString* error = nullptr);

// Creates this process's PostgreSQL database on first use and drops it when the tests end.
class PostgresTestEnvironment : public ::testing::Environment {
public:
    void TearDown() override;
};

std::string backendName(const ::testing::TestParamInfo<Driver>& info);

// A test that runs once per backend, with an open connection on msdb.
class BackendTest : public ::testing::TestWithParam<Driver> {
protected:
    void SetUp() override;
    void TearDown() override;
    Driver driver() const { return GetParam(); }
    // Another connection to the same server (a second desktop).
    std::unique_ptr<Connection> openSecondConnection();

    QTemporaryDir m_dir;
    ConnectionSettings m_settings;
    std::unique_ptr<Connection> m_conn;
};

} // namespace jxc::test

namespace jxc {
inline void PrintTo(Driver d, std::ostream* os) { *os << driverName(d).toStdString(); }
} // namespace jxc

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace jxc {
} // namespace jxc

#define JXC_INSTANTIATE_BACKENDS(Suite)                                                                    \
    INSTANTIATE_TEST_SUITE_P(, Suite, ::testing::Values(::jxc::Driver::SQLite, ::jxc::Driver::PostgreSQL),  \
                             ::jxc::test::backendName)
