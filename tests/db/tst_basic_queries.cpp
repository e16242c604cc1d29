/*
 * Runs the basic queries against each backend with an account-set fixture: the system-manager
 * check by operator code only, and the server clock compared with the local one.
 */
#include "AccountSetTest.h"

#include "db/BasicQueries.h"

using namespace jxc;
using jxc::test::AccountSetTest;

class BasicQueriesTest : public AccountSetTest {};
JXC_INSTANTIATE_BACKENDS(BasicQueriesTest);

TEST_P(BasicQueriesTest, SystemManagerByCodeOnly) {
    addOperator("02", "张三");
    EXPECT_TRUE(IsSystemManager(*m_conn, "01"));
    EXPECT_FALSE(IsSystemManager(*m_conn, "02"));
    EXPECT_FALSE(IsSystemManager(*m_conn, "99"));
    // A quoted OR clause passed as the code must match no operator.
    EXPECT_FALSE(IsSystemManager(*m_conn, "01' OR '1'='1"));
}

TEST_P(BasicQueriesTest, ServerClockIsNearTheLocalClock) {
    const QDateTime server = GetServerDateTime(*m_conn);
    ASSERT_TRUE(server.isValid()) << error();
    // The two clocks may differ by under two minutes either way.
    EXPECT_LT(qAbs(server.secsTo(QDateTime::currentDateTime())), 120);
}
