/*
 * Builds each test's account set on top of the connection that BackendTest opened. The registry
 * comes first, then database t1 is created and registered, then made current before its schema and
 * system data load, so every later helper runs against t1. run and count wrap exec and scalar and
 * report the statement or the connection's last error.
 */
#include "AccountSetTest.h"

#include "db/AccountSchema.h"
#include "db/ServerOps.h"

namespace jxc::test {

void AccountSetTest::SetUp() {
    BackendTest::SetUp();
    // Returns early when the base setup skipped (PostgreSQL not configured) or failed, because
    // m_conn may then be null or unopened.
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_TRUE(createRegistry(*m_conn)) << error();
    ASSERT_TRUE(CreateDatabase(*m_conn, QStringLiteral("t1"))) << error();
    ASSERT_TRUE(
        m_conn->exec(QStringLiteral("INSERT INTO msdb.AccountSet (AccSetName, DBName, SQLPath, Status, "
                                    "IsPos, Preview) VALUES ('测试帐套', 't1', '', 1, 0, 1)")))
        << error();
    // The insert supplies no AccSetID, so the generated id is read back by DBName.
    m_accSetId =
        m_conn->scalar(QStringLiteral("SELECT AccSetID FROM msdb.AccountSet WHERE DBName = 't1'")).toInt();
    // Switching to t1 must come before the schema and system data so their tables land in t1.
    ASSERT_TRUE(UseDatabase(*m_conn, QStringLiteral("t1"))) << error();
    ASSERT_TRUE(createAccountSchema(*m_conn)) << error();
    ASSERT_TRUE(loadSystemData(*m_conn)) << error();
}

void AccountSetTest::run(const QString& sql, const Params& params) {
    ASSERT_TRUE(m_conn->exec(sql, params)) << sql.toStdString() << ": " << error();
}

void AccountSetTest::addOperator(const QString& code, const QString& name, bool sysManager) {
    // The next id is one past the highest existing OperatorId, or 1 on an empty table; a highest
    // id of 2 gives 3.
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

void AccountSetTest::addBillMasterData() {
    run(QStringLiteral("insert into B_Store(StoreId,Code,Name) values(1,'01','主仓库'),(2,'02','分仓库')"));
    run(QStringLiteral(
        "insert into B_Supplier(SupplierId,Code,Name) values(1,'S01','供应商甲'),(2,'S02','供应商乙')"));
    run(QStringLiteral("insert into B_Employ(EmployID,Code,Name,IsExeMan) values(1,'E01','业务员甲',1)"));
    run(QStringLiteral(
        "insert into B_Goods(GoodsId,Code,Name,Unit1,CPrice,SPrice1,IsStock) values"
        "(1,'G01','螺丝','个',0,12,1),(2,'G02','螺母','个',0,5,1),(3,'G03','垫片','片',2.346,1,1)"));
}

} // namespace jxc::test
