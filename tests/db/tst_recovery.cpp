/*
 * Drives a Connection through a lost server session, on PostgreSQL only, where one session can be
 * ended from another. SetUp makes the Books set with one row and opens a second connection.
 * killFirstConnection uses that second connection to end the first connection's server process by
 * its pid. The cases check a recovered call, a loss that cannot be recovered and so reaches the
 * lost-connection handler set on the Connection class, and an ordinary error that must not count
 * as a loss. TearDown clears that handler and renames the database back if a case renamed it away.
 */
#include "ScriptedMessages.h"
#include "TestBackends.h"
#include "db/ServerOps.h"

using namespace jxc;
using namespace jxc::test;

// A lost connection is recovered at the call that met it: reconnect, select the open set again.
class RecoveryTest : public BackendTest {
protected:
    void SetUp() override {
        BackendTest::SetUp();
        if (IsSkipped()) return;
        ASSERT_TRUE(CreateDatabase(*m_conn, "Books"));
        ASSERT_TRUE(UseDatabase(*m_conn, "Books"));
        ASSERT_TRUE(m_conn->exec("CREATE TABLE T (A INTEGER)"));
        ASSERT_TRUE(m_conn->exec("INSERT INTO T VALUES (7)"));
        m_admin = openSecondConnection();
    }
    void TearDown() override {
        // The handler is set on the class, not on m_conn, so it is cleared here before the counter
        // the lambda captured goes out of scope.
        Connection::setConnectionLostHandler(nullptr);
        // A case that renamed the database away sets m_renamed; renaming it back lets the base
        // TearDown find it.
        if (m_renamed)
            runOnMaintenanceDatabase({QString("ALTER DATABASE \"%1_gone\" RENAME TO \"%1\"").arg(m_settings.database)});
        BackendTest::TearDown();
    }
    void killFirstConnection() {
        const QVariant pid = m_conn->scalar("SELECT pg_backend_pid()");
        ASSERT_TRUE(m_admin->exec("SELECT pg_terminate_backend(:p)", {{"p", pid}}));
    }
    std::unique_ptr<Connection> m_admin;
    bool m_renamed = false;
};
// An embedded database has no server connection to lose.
INSTANTIATE_TEST_SUITE_P(, RecoveryTest, ::testing::Values(Driver::PostgreSQL), backendName);

TEST_P(RecoveryTest, ReconnectsAndReselectsTheSet) {
    int fatal = 0;
    Connection::setConnectionLostHandler([&] { ++fatal; });
    ASSERT_TRUE(m_conn->beginTrans());
    killFirstConnection();
    EXPECT_FALSE(m_conn->exec("INSERT INTO T VALUES (8)"));
    EXPECT_EQ(m_conn->lastError().kind, ErrorKind::LostConnection);
    EXPECT_EQ(m_conn->lastError().number, kErrLostConnection);
    EXPECT_FALSE(m_conn->inTransaction()) << "the transaction died with the connection";
    EXPECT_EQ(fatal, 0);
    EXPECT_EQ(m_conn->currentDatabase(), "Books");
    // One row: the INSERT of 8 died with the session, and the reconnected session has the Books
    // set selected.
    EXPECT_EQ(m_conn->scalar("SELECT count(*) FROM T").toInt(), 1) << "the set is selected again";
    auto other = openSecondConnection();
    EXPECT_FALSE(other->lockSetExclusive("Books")) << "the shared lock is held again";
}

TEST_P(RecoveryTest, UnrecoverableLossCallsTheFatalHandler) {
    int fatal = 0;
    Connection::setConnectionLostHandler([&] { ++fatal; });
    // The server ends every session and the database goes away: reconnecting cannot succeed.
    m_admin.reset();
    QString error;
    // PostgreSQL refuses to rename a database while sessions use it, so every session on it is
    // ended first, from the maintenance database.
    m_renamed = runOnMaintenanceDatabase(
        {QString("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = '%1'").arg(m_settings.database),
         QString("ALTER DATABASE \"%1\" RENAME TO \"%1_gone\"").arg(m_settings.database)},
        &error);
    ASSERT_TRUE(m_renamed) << error.toStdString();
    EXPECT_FALSE(m_conn->exec("SELECT 1"));
    EXPECT_EQ(fatal, 1);
}

TEST_P(RecoveryTest, OrdinaryErrorsAreNotTakenForALostConnection) {
    int fatal = 0;
    Connection::setConnectionLostHandler([&] { ++fatal; });
    ASSERT_TRUE(m_conn->beginTrans());
    EXPECT_FALSE(m_conn->exec("SELECT * FROM Missing"));
    EXPECT_EQ(m_conn->lastError().kind, ErrorKind::Other);
    // In PostgreSQL a failed statement aborts the open transaction, so even SELECT 1 fails until
    // rollback, and that is not a lost connection.
    EXPECT_FALSE(m_conn->exec("SELECT 1")) << "aborted transaction";
    EXPECT_EQ(m_conn->lastError().kind, ErrorKind::Other);
    EXPECT_TRUE(m_conn->rollbackTrans());
    EXPECT_EQ(m_conn->scalar("SELECT A FROM T").toInt(), 7);
    EXPECT_EQ(fatal, 0);
}
