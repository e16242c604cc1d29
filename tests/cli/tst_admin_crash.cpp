// A restore or an upgrade killed half way (SIGKILL, as a crash or a power cut ends it) leaves at most
// a staging set that nobody holds: the set restored into is as it was, no new set is registered or
// under its name, and the next run succeeds and clears what the killed one left.
#include "AdminFixture.h"
#include "db/AccountRegistry.h"
#include "db/Backend.h"
#include "db/DatabaseNames.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QThread>

namespace jxc::test {
namespace {

class AdminCrashTest : public AdminTest {
protected:
    // A set "d1" whose copy takes a while: a generated trade history.
    void makeBigSet() {
        AdminRun r = admin({"create-set", "一号", "d1"});
        ASSERT_EQ(r.status, 0) << r.err.toStdString();
        r = admin({"generate", "d1", "--seed", "7", "--goods", "200", "--clients", "30", "--days", "40",
                   "--sale-lines", "6000"});
        ASSERT_EQ(r.status, 0) << r.err.toStdString();
    }
    QStringList stagingSets(const QString& prefix) { return m_conn->backend().stagingNames(prefix); }
    // The staging database of `prefix` that exists, if any (on SQLite a lock file comes before it).
    QString existingStaging(const QString& prefix) {
        for (const QString& name : stagingSets(prefix))
            if (m_conn->backend().databaseExists(name)) return name;
        return {};
    }
    // Runs the admin tool as a process of its own and kills it once its staging database exists. The
    // staging database's name, empty when the process ended before one was seen.
    QString killOnceStaging(const QStringList& args, const QString& prefix) {
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(QStringLiteral(JXC_ADMIN_PATH), QStringList{"--config", m_config} + args);
        EXPECT_TRUE(process.waitForStarted(10000)) << process.errorString().toStdString();
        QString seen;
        const QDeadlineTimer deadline(120000);
        while (seen.isEmpty() && process.state() != QProcess::NotRunning && !deadline.hasExpired()) {
            seen = existingStaging(prefix);
            if (seen.isEmpty()) process.waitForFinished(5); // returns at once when the process ends
        }
        process.kill();
        process.waitForFinished(10000);
        if (seen.isEmpty())
            ADD_FAILURE() << "no staging set seen before the process ended: "
                          << process.readAll().toStdString();
        return seen;
    }
    // The killed process's server session ends once the server notices; its lock goes with it.
    void waitUntilReleased(const QString& name) {
        const QDeadlineTimer deadline(30000);
        bool free = false;
        while (!(free = m_conn->lockSetExclusive(name)) && !deadline.hasExpired())
            QThread::msleep(20);
        ASSERT_TRUE(free) << name.toStdString() << " is still held";
        m_conn->unlockSetExclusive(name);
    }
};

TEST_P(AdminCrashTest, AKilledRestoreLeavesTheSetAsItWasAndTheNextRestoreClearsItsCopy) {
    makeBigSet();
    ASSERT_TRUE(UseDatabase(*m_conn, "msdb"));
    const QString file = m_dir.filePath("d1.dat");
    AdminRun r = admin({"backup", "d1", file});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    ASSERT_TRUE(UseDatabase(*m_conn, "d1"));
    ASSERT_TRUE(m_conn->exec("UPDATE B_Operator SET Name = '备份之后' WHERE Code = '01'"));
    const QString mark = "SELECT count(*) FROM B_Operator WHERE Name = '备份之后'";
    ASSERT_TRUE(UseDatabase(*m_conn, "msdb"));

    const QString copy = killOnceStaging({"restore", "d1", file}, kRestoreStagingPrefix);
    ASSERT_FALSE(copy.isEmpty());
    EXPECT_TRUE(DatabaseExists(*m_conn, copy)) << "the killed restore's copy is left as a crash leaves it";
    waitUntilReleased(copy);
    ASSERT_TRUE(UseDatabase(*m_conn, "d1"));
    EXPECT_EQ(count(mark), 1) << "the set is as it was";
    ASSERT_TRUE(UseDatabase(*m_conn, "msdb"));

    r = admin({"restore", "d1", file});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(stagingSets(kRestoreStagingPrefix), QStringList()) << "the killed restore's copy is cleared";
    ASSERT_TRUE(UseDatabase(*m_conn, "d1"));
    EXPECT_EQ(count(mark), 0) << "restored";
}

TEST_P(AdminCrashTest, AKilledUpgradeLeavesNoNewSetAndRunsAgainUnderTheSameName) {
    makeBigSet();
    ASSERT_EQ(admin({"export-system", "d1"}).status, 0);
    ASSERT_TRUE(UseDatabase(*m_conn, "d1"));
    const int lines = count("SELECT count(*) FROM I_SaleDetail");
    ASSERT_TRUE(UseDatabase(*m_conn, "msdb"));

    const QString staging = killOnceStaging({"upgrade", "d1", "二号", "d2", "--yes"}, kUpgradeStagingPrefix);
    ASSERT_FALSE(staging.isEmpty());
    waitUntilReleased(staging);
    EXPECT_FALSE(AccountRegistry(*m_conn).findByDbName("d2").has_value()) << "registered half way";
    EXPECT_FALSE(DatabaseExists(*m_conn, "d2"));

    const AdminRun r = admin({"upgrade", "d1", "二号", "d2", "--yes"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "d2\n");
    EXPECT_EQ(stagingSets(kUpgradeStagingPrefix), QStringList()) << "the killed upgrade's set is cleared";
    ASSERT_TRUE(UseDatabase(*m_conn, "d2"));
    EXPECT_EQ(count("SELECT count(*) FROM I_SaleDetail"), lines);
}

JXC_INSTANTIATE_BACKENDS(AdminCrashTest);

} // namespace
} // namespace jxc::test
