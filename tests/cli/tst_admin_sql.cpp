// `sql` reads its own set's tables and views and nothing else: not the registry, not another set, no
// file of the machine or the server; and only a system manager runs it.
#include "AdminFixture.h"
#include "QtWarnings.h"

#include "db/CreateAccountSet.h"

#include <QFile>

using namespace jxc;
using namespace jxc::test;

namespace {

class AdminSqlTest : public AdminTest {
protected:
    // Makes the demo set d1 and a second set d2, then leaves the connection on the registry
    // database msdb. The statements below that name d2 and msdb therefore point at things that
    // exist, and are refused for lying outside d1 rather than for being missing.
    void SetUp() override {
        AdminTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        makeSet();
        QString why;
        ASSERT_TRUE(MakeAccountSet(*m_conn, "二号", "d2", false, {}, nullptr, &why)) << why.toStdString();
        ASSERT_TRUE(UseDatabase(*m_conn, "msdb"));
    }
};
JXC_INSTANTIATE_BACKENDS(AdminSqlTest);

// One statement for the sql command and what must come of it. Whether output is set decides which
// branch of the loop checks the case.
struct SqlCase {
    const char* statement;
    const char* output;  // the whole standard output of a statement that runs; nullptr: refused
    const char* refusal; // a part of the message of a refused one (nullptr: any)
    const char* file = nullptr; // a file the statement names, which must not come to exist
};

TEST_P(AdminSqlTest, OnlyItsOwnSetsTablesAndViews) {
    const QString dir = m_dir.path();
    // ATTACH and VACUUM INTO would create these files inside the test directory; the loop checks
    // that neither appears.
    const QByteArray attachTo = (dir + "/attached.db").toUtf8();
    const QByteArray vacuumTo = (dir + "/copy.db").toUtf8();
    const QByteArray attach = "ATTACH '" + attachTo + "' AS x";
    const QByteArray vacuum = "VACUUM INTO '" + vacuumTo + "'";
    // The first two cases read d1's own tables, one through a subquery, and print a header line
    // and then the value. The last two reach the other set and the registry, one from inside
    // EXISTS; every backend refuses both, with any message.
    std::vector<SqlCase> cases = {
        {"SELECT count(*) AS \"N\" FROM B_Store WHERE StoreId = 1", "N\n1\n", nullptr},
        {"SELECT count(*) AS \"N\" FROM B_Store s WHERE EXISTS (SELECT 1 FROM B_Goods g WHERE g.GoodsId = 1) "
         "AND s.StoreId = 1",
         "N\n1\n", nullptr},
        {"SELECT count(*) FROM d2.B_Goods", nullptr, nullptr},
        {"SELECT count(*) FROM B_Goods WHERE EXISTS (SELECT 1 FROM msdb.AccountSet)", nullptr, nullptr},
    };
    // SQLite adds the registry by its bare name, attaching a file, writing a copy, switching
    // query_only off and loading an extension. The PostgreSQL branch adds another set's tables
    // inside a subquery, the system catalog, a file-reading function under plain, quoted and
    // Unicode-escaped spellings, a directory listing, and query_to_xml, which runs a query given
    // as text.
    if (driver() == Driver::SQLite) {
        cases.push_back({"SELECT count(*) FROM msdb.AccountSet", nullptr, "不能读取“msdb.AccountSet”"});
        cases.push_back({"SELECT count(*) FROM AccountSet", nullptr, "不能读取“AccountSet”"});
        cases.push_back({attach.constData(), nullptr, "不能附加数据库或写入文件", attachTo.constData()});
        cases.push_back({vacuum.constData(), nullptr, "不能附加数据库或写入文件", vacuumTo.constData()});
        cases.push_back({"PRAGMA query_only = OFF", nullptr, "不能执行 PRAGMA query_only"});
        cases.push_back({"SELECT load_extension('x')", nullptr, "不能调用函数 load_extension"});
    } else {
        cases.push_back({"SELECT count(*) FROM d2.i_buy", nullptr, "不能读取“d2.i_buy”"});
        cases.push_back({"SELECT count(*) FROM (SELECT 1 FROM d2.i_buy) x", nullptr, "不能读取“d2.i_buy”"});
        // On this backend the unquoted name is folded to lower case, and the refusal shows it in
        // that form.
        cases.push_back({"SELECT count(*) FROM msdb.AccountSet", nullptr, "不能读取“msdb.accountset”"});
        cases.push_back({"SELECT count(*) FROM pg_catalog.pg_authid", nullptr, "不能读取“pg_catalog.pg_authid”"});
        cases.push_back({"SELECT pg_read_file('/etc/hostname')", nullptr, "不能调用函数 pg_read_file"});
        cases.push_back({"SELECT \"pg_read_file\"('/etc/hostname')", nullptr, "不能调用函数 pg_read_file"});
        // The escaped identifier spells the same function name, as the expected refusal shows, so
        // spelling alone does not get past the check.
        cases.push_back({"SELECT U&\"pg\\005fread\\005ffile\"('/etc/hostname')", nullptr,
                         "不能调用函数 pg_read_file"});
        cases.push_back({"SELECT * FROM pg_ls_dir('.')", nullptr, "不能调用函数 pg_ls_dir"});
        cases.push_back({"SELECT query_to_xml('SELECT count(*) FROM d2.i_buy', true, true, '')", nullptr,
                         "不能调用函数 query_to_xml"});
    }
    // SCOPED_TRACE attaches the statement to any failure inside the loop.
    for (const SqlCase& c : cases) {
        SCOPED_TRACE(c.statement);
        const AdminRun r = admin({"sql", "d1", QString::fromUtf8(c.statement)});
        // A statement that runs must exit 0 and print exactly the expected text.
        if (c.output) {
            EXPECT_EQ(r.status, 0) << r.err.toStdString();
            EXPECT_EQ(r.out, QString::fromUtf8(c.output));
            continue;
        }
        // A refused statement exits 1 and prints nothing on standard output, and its error begins
        // with the query-failure prefix.
        EXPECT_EQ(r.status, 1) << r.out.toStdString();
        EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
        EXPECT_TRUE(r.err.startsWith("执行查询失败！原因：")) << r.err.toStdString();
        if (c.refusal) {
            EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.refusal))) << r.err.toStdString();
        }
        // The named file must not exist afterwards, so a refusal that came only after the write
        // would still fail the test.
        if (c.file) {
            EXPECT_FALSE(QFile::exists(QString::fromUtf8(c.file)));
        }
    }
}

// A statement the server refuses while it runs: its reason comes alone, with no word of the driver's
// on standard error before it.
TEST_P(AdminSqlTest, AFailingStatementSaysWhyAndNothingElse) {
    // The first take() clears anything logged before this point, so the final take() sees only
    // what this run logged.
    QtWarningLog warnings;
    QtWarningLog::take();
    // count(*) - count(*) is 0, so each row divides by zero.
    const AdminRun r = admin({"sql", "d1", "SELECT 1 / (count(*) - count(*)) AS \"N\" FROM B_Store"});
    // SQLite gives NULL, printed as an empty line under the header. PostgreSQL fails the
    // statement, and its own message must follow the prefix directly.
    if (driver() == Driver::SQLite) {
        EXPECT_EQ(r.status, 0) << r.err.toStdString();
        EXPECT_EQ(r.out, "N\n\n") << "SQLite answers NULL";
    } else {
        EXPECT_EQ(r.status, 1);
        EXPECT_TRUE(r.err.startsWith("执行查询失败！原因：ERROR:  division by zero")) << r.err.toStdString();
    }
    // No driver wording may come before the reason, and no Qt warning may be logged.
    EXPECT_FALSE(r.err.contains("Unable to")) << r.err.toStdString();
    EXPECT_EQ(QtWarningLog::take(), QStringList());
}

TEST_P(AdminSqlTest, ForSystemManagersOnly) {
    ASSERT_TRUE(UseDatabase(*m_conn, "d1"));
    // Adds operator 09 with SysManager 0 and the next free OperatorId. COALESCE gives 1 when the
    // table is empty.
    ASSERT_TRUE(m_conn->exec("INSERT INTO B_Operator (OperatorId, Code, Name, Password, SysManager) "
                             "SELECT COALESCE(max(OperatorId), 0) + 1, '09', '店员', '', 0 FROM B_Operator"));
    ASSERT_TRUE(UseDatabase(*m_conn, "msdb"));
    // As operator 09 the command is refused before any output, so the operators' passwords never
    // reach standard output.
    const AdminRun clerk = admin({"--operator", "09", "sql", "d1", "SELECT Code, Password FROM B_Operator"});
    EXPECT_EQ(clerk.status, 1);
    EXPECT_TRUE(clerk.out.isEmpty()) << clerk.out.toStdString();
    EXPECT_TRUE(clerk.err.startsWith("只有系统管理员才能使用该功能！")) << clerk.err.toStdString();
    // Without --operator the same table is readable, and the output is the header and the one
    // code.
    const AdminRun manager = admin({"sql", "d1", "SELECT Code AS \"C\" FROM B_Operator WHERE Code = '09'"});
    EXPECT_EQ(manager.status, 0) << manager.err.toStdString();
    EXPECT_EQ(manager.out, "C\n09\n");
}

} // namespace
