#include "AccountSetTest.h"

#include "db/AccountSchema.h"
#include "db/ServerOps.h"

namespace jxc::test {

void AccountSetTest::SetUp() {
    BackendTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_TRUE(createRegistry(*m_conn)) << error();
    ASSERT_TRUE(CreateDatabase(*m_conn, QStringLiteral("t1"))) << error();
    ASSERT_TRUE(
        m_conn->exec(QStringLiteral("INSERT INTO msdb.AccountSet (AccSetName, DBName, SQLPath, Status, "
                                    "IsPos, Preview) VALUES ('测试帐套', 't1', '', 1, 0, 1)")))
        << error();
    m_accSetId =
        m_conn->scalar(QStringLiteral("SELECT AccSetID FROM msdb.AccountSet WHERE DBName = 't1'")).toInt();
    ASSERT_TRUE(UseDatabase(*m_conn, QStringLiteral("t1"))) << error();
    ASSERT_TRUE(createAccountSchema(*m_conn)) << error();
    ASSERT_TRUE(loadSystemData(*m_conn)) << error();
}

void AccountSetTest::run(const QString& sql, const Params& params) {
    ASSERT_TRUE(m_conn->exec(sql, params)) << sql.toStdString() << ": " << error();
}

void AccountSetTest::addOperator(const QString& code, const QString& name, bool sysManager) {
    const int id = count(QStringLiteral("SELECT COALESCE(max(OperatorId), 0) + 1 FROM B_Operator"));
    run(QStringLiteral("INSERT INTO B_Operator (OperatorId, Code, Name, Password, SysManager) VALUES (:id, "
                       ":c, :n, '', :m)"),
        {{QStringLiteral("id"), id},
         {QStringLiteral("c"), code},
         {QStringLiteral("n"), name},
         {QStringLiteral("m"), sysManager ? 1 : 0}});
}

int AccountSetTest::count(const QString& sql, const Params& params) {
    return m_conn->scalar(sql, params).toInt();
}

} // namespace jxc::test
