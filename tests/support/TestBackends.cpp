/*
 * Gives each test a fresh server. SQLite gets a temporary data directory. PostgreSQL gets one
 * database per process, dropped and recreated from template0 over a short-lived connection to the
 * maintenance database. BackendTest opens the test's connection in SetUp and drops it in TearDown,
 * and the environment drops the database when the process ends. g_pgDatabaseCreated records that
 * the first creation succeeded, which sends later calls to the recreate branch and lets teardown
 * drop the database.
 */
#include "TestBackends.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace jxc::test {

namespace {

bool g_pgDatabaseCreated = false;

// The process id keeps parallel test processes apart; pid 4321 gives jxc_t4321.
QString pgDatabaseName() { return QStringLiteral("jxc_t%1").arg(QCoreApplication::applicationPid()); }

// Runs statements on the cluster's maintenance database "postgres".
bool onMaintenanceDb(const QStringList& statements, QString* error = nullptr) {
    // A unique connection name keeps repeated calls from reusing Qt's named connection.
    const QString name = QStringLiteral("jxc_test_admin_") + QUuid::createUuid().toString(QUuid::Id128);
    bool ok = true;
    {
        // The inner scope destroys this handle before removeDatabase, which Qt needs so that no
        // handle still refers to the removed connection.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        db.setHostName(qEnvironmentVariable("JXC_TEST_PGHOST"));
        db.setPort(qEnvironmentVariableIntValue("JXC_TEST_PGPORT"));
        db.setUserName(qEnvironmentVariable("JXC_TEST_PGUSER"));
        db.setDatabaseName(QStringLiteral("postgres"));
        ok = db.open();
        if (!ok && error) *error = db.lastError().text();
        // Stops at the first failure; ok is then false and error holds that statement's text.
        for (const QString& sql : statements) {
            if (!ok) break;
            QSqlQuery q(db);
            ok = q.exec(sql);
            if (!ok && error) *error = q.lastError().text();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

} // namespace

bool runOnMaintenanceDatabase(const QStringList& statements, QString* error) { return onMaintenanceDb(statements, error); }

bool postgresConfigured() {
    return !qEnvironmentVariableIsEmpty("JXC_TEST_PGHOST") && !qEnvironmentVariableIsEmpty("JXC_TEST_PGPORT");
}

ConnectionSettings freshServer(Driver driver, QTemporaryDir& dataDir) {
    ConnectionSettings s;
    s.driver = driver;
    s.commandTimeoutSeconds = 30;
    if (driver == Driver::SQLite) {
        s.dataDir = dataDir.path();
        return s;
    }
    s.serverName = qEnvironmentVariable("JXC_TEST_PGHOST");
    s.port = qEnvironmentVariableIntValue("JXC_TEST_PGPORT");
    s.loginName = qEnvironmentVariable("JXC_TEST_PGUSER");
    s.database = pgDatabaseName();
    // Quoted as an identifier for the DROP and CREATE statements.
    const QString quoted = QLatin1Char('"') + s.database + QLatin1Char('"');
    QString error;
    if (!g_pgDatabaseCreated) {
        // Each test process has its own database, so parallel test processes never meet.
        g_pgDatabaseCreated = onMaintenanceDb({QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(quoted),
                                               QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8' "
                                                              "LC_COLLATE 'C' LC_CTYPE 'C'")
                                                   .arg(quoted)},
                                              &error);
        // On failure the flag stays false, so the next call takes this branch again and retries.
        if (!g_pgDatabaseCreated) ADD_FAILURE() << "cannot create the PostgreSQL test database: " << error.toStdString();
    } else {
        // A fresh server for this test: recreate the database (cheap from template0 with fsync off).
        onMaintenanceDb({QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(quoted),
                         QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8' "
                                        "LC_COLLATE 'C' LC_CTYPE 'C'")
                             .arg(quoted)},
                        &error);
    }
    return s;
}

void PostgresTestEnvironment::TearDown() {
    // Drops only after a successful creation; the name is quoted the same way as in freshServer.
    if (g_pgDatabaseCreated)
        onMaintenanceDb({QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(pgDatabaseName())});
}

std::string backendName(const ::testing::TestParamInfo<Driver>& info) {
    return driverName(info.param).toStdString();
}

void BackendTest::SetUp() {
    // Only host and port are checked here, yet the user is still read from JXC_TEST_PGUSER.
    if (driver() == Driver::PostgreSQL && !postgresConfigured())
        GTEST_SKIP() << "PostgreSQL not configured (set JXC_TEST_PGHOST, JXC_TEST_PGPORT, JXC_TEST_PGUSER; "
                        "scripts/test does)";
    ASSERT_TRUE(m_dir.isValid());
    m_settings = freshServer(driver(), m_dir);
    m_conn = std::make_unique<Connection>();
    ASSERT_TRUE(m_conn->open(m_settings)) << m_conn->lastError().description.toStdString();
}

void BackendTest::TearDown() { m_conn.reset(); }

// Uses the same settings, so it reaches the same database or data directory; an open failure is
// only an expectation, and the unopened connection is still returned.
std::unique_ptr<Connection> BackendTest::openSecondConnection() {
    auto c = std::make_unique<Connection>();
    EXPECT_TRUE(c->open(m_settings)) << c->lastError().description.toStdString();
    return c;
}

} // namespace jxc::test
