/*
 * Runs jxc-admin in-process through runAdmin against a fresh server with a Connection.ini of its
 * own, capturing standard output and standard error in strings so each test can compare exact text
 * and the exit status (0 on success, 1 on refusal). The tests cover listing and creating account
 * sets, argument refusals, the read-only sql command, commands kept for the system manager, and
 * the operator option. Outside the fixture, they also check how AdminMessages answers questions
 * and where it places driver warnings. makeSet creates set d1 with the demo master data. Commands
 * that need that set to themselves run only after the fixture's own connection has switched back
 * to msdb.
 */
#include "AdminFixture.h"
#include "ScriptedMessages.h"
#include "cli/AdminCommands.h"
#include "cli/AdminMessages.h"
#include "cli/ReadOnlySql.h"
#include "db/ConnectionConfig.h"
#include "db/ServerOps.h"

#include <QDate>
#include <QDateTime>
#include <QFile>

using namespace jxc;
using namespace jxc::test;

namespace {

// The server starts with no sets, so the first listing prints nothing at all; the two sets created
// after it must then be listed in the order they were made.
TEST_P(AdminTest, CreateListAndRefuse) {
    AdminRun r = admin({"sets"});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "");
    r = admin({"create-set", "一号", "d1"});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "恭喜您! 创建帐套成功。\n");
    // The tab inside the second set's name checks that the listing escapes it as \t, so every row
    // keeps the same number of tab-separated columns.
    r = admin({"create-set", "二\t号", "d2"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    // d2 is changed directly in the registry. The listing must still show it, with its last column
    // reading 1 where d1 shows 0.
    ASSERT_TRUE(m_conn->exec("UPDATE msdb.AccountSet SET Preview = 0, IsPos = 1 WHERE DBName = 'd2'"));

    r = admin({"sets"});
    EXPECT_EQ(r.status, 0);
    const QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2) << r.out.toStdString();
    EXPECT_TRUE(lines.at(0).endsWith("\t一号\td1\t1\t0")) << lines.at(0).toStdString();
    EXPECT_TRUE(lines.at(1).endsWith("\t二\\t号\td2\t1\t1"))
        << "hidden sets too, escaped: " << lines.at(1).toStdString();
    // The first column is numeric, and the set created first must carry the smaller value.
    EXPECT_LT(lines.at(0).section('\t', 0, 0).toInt(), lines.at(1).section('\t', 0, 0).toInt());

    struct Case {
        QStringList args;
        QString err;
    };
    // Each refusal must exit with 1, write nothing to standard output, and begin standard error
    // with the given message. Matching only the start leaves room for anything printed after it.
    const QList<Case> refusals = {
        {{"create-set", "三号", "9x"}, "数据库名的第一个字符不能为数字!"},
        {{"create-set", "一号", "d3"}, "已存在相同的帐套名或者数据库名!"},
        {{"create-set", "三号"}, "命令 create-set 需要 2 个参数。"},
        {{"create-set", "三号", "d3", "--keep-basic"}, "命令 create-set 没有选项 --keep-basic。"},
        {{"frobnicate"}, "未知的命令 frobnicate。"},
        {{"backup", "nosuch", "x.dat"}, "未找到数据库名为“nosuch”的帐套。"},
    };
    for (const Case& c : refusals) {
        r = admin(c.args);
        EXPECT_EQ(r.status, 1) << c.args.join(' ').toStdString();
        EXPECT_TRUE(r.err.startsWith(c.err)) << r.err.toStdString();
        EXPECT_EQ(r.out, "");
    }
    // Neither the refused create-set runs nor the other refusals may have added a row to the
    // registry, so exactly the two sets remain.
    EXPECT_EQ(m_conn->scalar("SELECT count(*) FROM msdb.AccountSet").toInt(), 2);

    // Only the SQLite backend has a data directory that --data-dir can name in place of a config
    // file. runAdmin is called directly so that no --config is prepended, and the two sets must
    // appear as two lines.
    if (driver() == Driver::SQLite) { // the embedded data directory named directly
        AdminRun direct;
        QTextStream o(&direct.out), e(&direct.err);
        EXPECT_EQ(jxc::cli::runAdmin({"--data-dir", m_settings.dataDir, "sets"}, o, e), 0);
        o.flush();
        EXPECT_EQ(direct.out.count('\n'), 2) << direct.out.toStdString();
    }
    // admin() always prepends --config, so this call passes both options, which must be refused.
    r = admin({"--data-dir", m_dir.path(), "sets"});
    EXPECT_EQ(r.status, 1) << "--config and --data-dir together";

    // --help needs no connection, so runAdmin is called without the fixture's config; the help
    // text must describe the option that answers yes automatically.
    AdminRun help;
    QTextStream out(&help.out), err(&help.err);
    EXPECT_EQ(jxc::cli::runAdmin({"--help"}, out, err), 0);
    out.flush();
    EXPECT_NE(help.out.indexOf("自动回答“是”"), -1);
}

TEST_P(AdminTest, SqlPrintsOneReadOnlyStatement) {
    makeSet();
    // The name holds a tab, a newline and a backslash. Each must come out escaped, so one row
    // stays on one line, and the NULL Memo must print as an empty cell.
    ASSERT_TRUE(m_conn->exec("INSERT INTO B_Operator (OperatorId, Code, Name, Password, SysManager, Memo) "
                             "VALUES (5, '05', :name, '', 0, NULL)",
                             {{"name", "a\tb\nc\\d"}}));
    // A date column must print as yyyy-MM-dd and a datetime column as yyyy-MM-dd HH:mm:ss,
    // whatever type each backend returns.
    ASSERT_TRUE(m_conn->exec("UPDATE B_BillNo SET BillDate = :d, Num = 42 WHERE BillID = 'Buy'",
                             {{"d", QDate(2026, 3, 1)}}));
    ASSERT_TRUE(m_conn->exec("INSERT INTO M_SystemLog (OccurTime, ComputerName, UserName, ExPlain) "
                             "VALUES (:t, 'pc', '01', 'x')",
                             {{"t", QDateTime(QDate(2026, 3, 1), QTime(8, 5, 9))}}));
    // TaxRate 0.1 times 3 is 0.30000000000000004 in doubles, and the output must keep that full
    // shortest exact form rather than round it. Row 99 gives the query a single known row to
    // select.
    ASSERT_TRUE(m_conn->exec("UPDATE S_AccountInfo SET TaxRate = 0.1, CPriceRate = 3"));
    ASSERT_TRUE(
        m_conn->exec("INSERT INTO S_AccountInfo (AccountId, TaxRate, CPriceRate) VALUES (99, 0.1, 3)"));

    AdminRun r = admin({"sql", "d1",
                        "SELECT Code AS \"Code\", Name AS \"Name\", Memo AS \"Memo\" FROM B_Operator "
                        "WHERE Code = '05'"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    // The header row comes from the column aliases. The empty Memo cell makes the data row end in
    // a tab before its newline.
    EXPECT_EQ(r.out, "Code\tName\tMemo\n05\ta\\tb\\nc\\\\d\t\n");

    r = admin({"sql", "d1", "SELECT BillDate AS \"D\", Num AS \"N\" FROM B_BillNo WHERE BillID = 'Buy'"});
    EXPECT_EQ(r.out, "D\tN\n2026-03-01\t42\n") << r.err.toStdString();
    r = admin({"sql", "d1", "SELECT OccurTime AS \"T\" FROM M_SystemLog WHERE ComputerName = 'pc'"});
    EXPECT_EQ(r.out, "T\n2026-03-01 08:05:09\n") << r.err.toStdString();
    r = admin({"sql", "d1",
               "SELECT TaxRate AS \"R\", CPriceRate AS \"A\", TaxRate * 3 AS \"X\" FROM S_AccountInfo "
               "WHERE AccountId = 99"});
    EXPECT_EQ(r.out, "R\tA\tX\n0.1\t3\t0.30000000000000004\n") << r.err.toStdString();

    // Three ways of writing through the sql command are tried: a plain DELETE, a DELETE behind a
    // WITH clause, and a second statement after a SELECT. Each must fail with the query-failure
    // prefix and leave the operator count unchanged.
    const int operators = count("SELECT count(*) FROM B_Operator");
    for (const QString& write :
         {QString("DELETE FROM B_Operator"), QString("WITH x AS (SELECT 1 AS one) DELETE FROM B_Operator"),
          QString("SELECT 1; DELETE FROM B_Operator")}) {
        r = admin({"sql", "d1", write});
        EXPECT_EQ(r.status, 1) << write.toStdString();
        EXPECT_TRUE(r.err.startsWith("执行查询失败！原因：")) << r.err.toStdString();
        EXPECT_EQ(count("SELECT count(*) FROM B_Operator"), operators);
    }
}

// Operator 02 is not a system manager. clear, delete-set, restore and cleanup must refuse it even
// with --yes, while backup by the same operator must pass.
TEST_P(AdminTest, ManagerOnlyCommandsAndTheOperator) {
    makeSet();
    ASSERT_TRUE(m_conn->exec("INSERT INTO B_Operator (OperatorId, Code, Name, Password, SysManager) "
                             "VALUES (2, '02', '张三', '', 0)"));
    ASSERT_TRUE(m_conn->exec("UPDATE B_Client SET Receive = 12"));
    const int goods = count("SELECT count(*) FROM B_Goods");
    // The fixture's connection leaves d1 here, because the tool needs the set to itself for clear,
    // restore and delete-set.
    ASSERT_TRUE(UseDatabase(*m_conn, "msdb")); // the tool needs the set to itself

    for (const QStringList& args : {QStringList{"clear", "d1"}, QStringList{"delete-set", "d1"},
                                    QStringList{"restore", "d1", m_dir.filePath("x.dat")},
                                    QStringList{"cleanup", "d1", "2000-01-01", "2099-12-31", "Sale1", "--yes"}}) {
        const AdminRun r = admin(QStringList{"--operator", "02"} << args);
        EXPECT_EQ(r.status, 1) << args.join(' ').toStdString();
        EXPECT_TRUE(r.err.startsWith("只有系统管理员才能使用该功能！")) << r.err.toStdString();
    }
    // An operator code that has no row is refused before the command itself runs.
    AdminRun r = admin({"--operator", "77", "backup", "d1", m_dir.filePath("x.dat")});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.startsWith("操作员“77”不存在。")) << r.err.toStdString();

    const QString file = m_dir.filePath("d1.dat");
    r = admin({"--operator", "02", "backup", "d1", file});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "帐套备份成功！\n");
    EXPECT_TRUE(QFile::exists(file));

    // With --keep-basic, clear keeps the goods master but empties the stock rows and puts every
    // client's Receive back to zero, undoing the 12 set above.
    r = admin({"clear", "d1", "--keep-basic"});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "清除数据成功！\n");
    ASSERT_TRUE(UseDatabase(*m_conn, "d1"));
    EXPECT_EQ(count("SELECT count(*) FROM B_Goods"), goods);
    EXPECT_EQ(count("SELECT count(*) FROM D_Stock"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM B_Client WHERE Receive <> 0"), 0);
    ASSERT_TRUE(UseDatabase(*m_conn, "msdb"));

    // Restoring the backup taken before the clear brings back both the stock rows and the Receive
    // of 12.
    r = admin({"restore", "d1", file});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "帐套恢复成功！\n");
    ASSERT_TRUE(UseDatabase(*m_conn, "d1"));
    EXPECT_GT(count("SELECT count(*) FROM D_Stock"), 0);
    EXPECT_GT(count("SELECT count(*) FROM B_Client WHERE Receive = 12"), 0);
    ASSERT_TRUE(UseDatabase(*m_conn, "msdb"));

    r = admin({"delete-set", "d1"});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_FALSE(DatabaseExists(*m_conn, "d1"));
    EXPECT_EQ(admin({"sets"}).out, "");
}

TEST_P(AdminTest, QuestionsOutsideTheConfirmingCommandsAreAnsweredNo) {
    // The tool's own handler: a question asked by any other command is refused and shown.
    QString errText;
    QTextStream err(&errText);
    {
        // While this AdminMessages exists, Ask goes through it. Before setConfirmed(true) it
        // answers no and writes the question with the automatic-no prefix. Afterwards it answers
        // yes without writing, which is why the expected text holds only one line.
        jxc::cli::AdminMessages messages(err);
        EXPECT_FALSE(Ask("要继续吗？"));
        messages.setConfirmed(true);
        EXPECT_TRUE(Ask("要继续吗？"));
    }
    err.flush();
    EXPECT_EQ(errText, "问题（自动回答“否”）：要继续吗？\n");
}

// formatCell gives an empty cell for a null value and a null string. Doubles print in shortest
// round-trip form, switching to exponent form at 1e21. Booleans print as 1, byte arrays as 0x
// followed by hex, and a carriage return is escaped like tab and newline.
TEST(AdminCells, ValuesPrintInTheirShortestExactForm) {
    using jxc::cli::formatCell;
    EXPECT_EQ(formatCell(QVariant()), "");
    EXPECT_EQ(formatCell(QVariant(QMetaType(QMetaType::QString))), "");
    EXPECT_EQ(formatCell(2.5), "2.5");
    EXPECT_EQ(formatCell(1e21), "1e+21");
    EXPECT_EQ(formatCell(qlonglong(-7)), "-7");
    EXPECT_EQ(formatCell(true), "1");
    EXPECT_EQ(formatCell(QByteArray("\x01\xff", 2)), "0x01ff");
    EXPECT_EQ(formatCell(QString("x\ry")), "x\\ry");
}

JXC_INSTANTIATE_BACKENDS(AdminTest);

} // namespace

// What a database driver writes as a warning while a command runs comes after the command's own
// messages, on standard error, whichever stream the messages go to.
TEST(AdminMessagesTest, DriverWarningsComeAfterTheMessageThatExplains) {
    // Both outcomes are checked. A warning raised before the message and one raised after flush
    // must both follow the message on standard error. When the command failed, the message goes to
    // err as well; when it succeeded, it goes to out, so out followed by err reads the same.
    for (const bool failed : {true, false}) {
        QString outText, errText;
        QTextStream out(&outText), err(&errText);
        {
            cli::AdminMessages messages(err);
            qWarning("Unable to free statement: ERROR:  current transaction is aborted");
            messages.add("还原数据库失败！原因：表B_Goods（GoodsId=1）：重复的键");
            messages.flush(failed ? err : out);
            qWarning("a later warning");
        }
        out.flush();
        err.flush();
        SCOPED_TRACE(failed ? "failed" : "succeeded");
        EXPECT_EQ(failed ? errText : QString(outText + errText),
                  "还原数据库失败！原因：表B_Goods（GoodsId=1）：重复的键\n"
                  "Unable to free statement: ERROR:  current transaction is aborted\n"
                  "a later warning\n");
        EXPECT_EQ(outText.isEmpty(), failed);
    }
}
