// The system log: entries with the server's time, this computer and the operator; a 30-day window.
#include "AccountSetTest.h"

#include "db/BasicQueries.h"
#include "db/WorkingState.h"
#include "framework/ComputerName.h"
#include "framework/SystemLog.h"

using namespace jxc;
using jxc::test::AccountSetTest;

// An empty or whitespace-only name gives the literal "Unkown", spelled as the code returns it. Any
// other name is returned as given.
TEST(ComputerName, UnknownWhenTheSystemGivesNone) {
    EXPECT_EQ(computerNameOrUnknown(""), QString("Unkown"));
    EXPECT_EQ(computerNameOrUnknown("  "), QString("Unkown"));
    EXPECT_EQ(computerNameOrUnknown("desk-7"), QString("desk-7"));
    EXPECT_FALSE(GetComputerNameText().isEmpty());
}

class SystemLogTest : public AccountSetTest {};
JXC_INSTANTIATE_BACKENDS(SystemLogTest);

// Entries are seeded at 29, 30, 31 and 45 days before the server time. Writing a new entry keeps
// those 29 and 30 days old and deletes those 31 and 45 days old.
TEST_P(SystemLogTest, WritesTheEntryAndPurgesOlderThan30Days) {
    WorkingStateGuard guard;
    workingState().operatorName = "张三";
    // The server's clock is the reference, so the window and the timestamp check do not depend on
    // this computer's clock.
    const QDateTime now = GetServerDateTime(*m_conn);
    ASSERT_TRUE(now.isValid()) << error();
    for (int days : {29, 30, 31, 45})
        run("INSERT INTO M_SystemLog (OccurTime, ComputerName, UserName, ExPlain) VALUES (:t, 'pc', 'u', :x)",
            {{"t", now.addDays(-days)}, {"x", QString("old%1").arg(days)}});

    ASSERT_TRUE(WriteSystemLog(*m_conn, "进入进货开单")) << error();

    EXPECT_EQ(count("SELECT COUNT(*) FROM M_SystemLog WHERE ExPlain IN ('old29', 'old30')"), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM M_SystemLog WHERE ExPlain IN ('old31', 'old45')"), 0);
    auto q = m_conn->query("SELECT OccurTime, ComputerName, UserName FROM M_SystemLog WHERE ExPlain = :x",
                           {{"x", "进入进货开单"}});
    ASSERT_TRUE(q && q->next()) << error();
    EXPECT_EQ(q->value(1).toString(), GetComputerNameText());
    EXPECT_EQ(q->value(2).toString(), QString("张三"));
    const QDateTime written = q->value(0).toDateTime();
    // The written time is allowed to differ from the server time read above by up to 60 seconds.
    EXPECT_LE(qAbs(written.secsTo(now)), 60) << written.toString().toStdString();
    EXPECT_FALSE(q->next());
}

// When the table is gone, the write returns false and the error stays on the connection.
TEST_P(SystemLogTest, ADatabaseErrorIsReported) {
    run("DROP TABLE M_SystemLog");
    EXPECT_FALSE(WriteSystemLog(*m_conn, "x"));
    EXPECT_TRUE(m_conn->lastError().isError());
}
