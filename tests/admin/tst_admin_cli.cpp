/*
 * Runs the administration command line through jxc::cli::runAdmin and checks its exit status, its
 * output and its error text. The tests cover listing operators, setting a password from standard
 * input, and exporting a set and upgrading it into a new one. adminWithInput adds the fixture's
 * config file to the arguments and feeds its own text as standard input.
 */
#include "../cli/AdminFixture.h"
#include "db/AccountSchema.h"
#include "db/OperatorPassword.h"

#include <QFile>

using namespace jxc;
using namespace jxc::test;

namespace {

class AdminToolTest : public AdminTest {
protected:
    AdminRun adminWithInput(QStringList args, QString input) {
        // Prepending in this order puts --config first: {"set-password", "d1", "09"} becomes
        // {"--config", m_config, "set-password", "d1", "09"}.
        args.prepend(m_config);
        args.prepend("--config");
        AdminRun r;
        QTextStream in(&input), out(&r.out), err(&r.err);
        r.status = jxc::cli::runAdmin(args, in, out, err);
        // Both streams are flushed before returning so r.out and r.err hold everything runAdmin
        // wrote.
        out.flush();
        err.flush();
        return r;
    }
    void addClerk() {
        // Adds the non-manager operator 09 with an empty password. Its id is one past the largest,
        // or 1 in an empty table through COALESCE.
        ASSERT_TRUE(
            m_conn->exec("INSERT INTO B_Operator (OperatorId, Code, Name, Password, SysManager) "
                         "SELECT COALESCE(max(OperatorId), 0) + 1, '09', '店员', '', 0 FROM B_Operator"));
    }
};

TEST_P(AdminToolTest, OperatorsAreListedToSystemManagersWithoutPasswords) {
    makeSet();
    addClerk();
    ASSERT_TRUE(SetOperatorPassword(*m_conn, "09", "secret"));
    const AdminRun r = admin({"operators", "d1"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("09\t店员\t0\n")) << r.out.toStdString();
    const QString manager = m_conn->scalar("SELECT Code FROM B_Operator WHERE SysManager = 1").toString();
    EXPECT_TRUE(r.out.contains(manager + "\t")) << r.out.toStdString();
    EXPECT_FALSE(r.out.contains("argon2")) << r.out.toStdString();

    // Run as clerk 09, the listing is refused with status 1, nothing on standard output and the
    // refusal on standard error.
    const AdminRun refused = admin({"--operator", "09", "operators", "d1"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_TRUE(refused.out.isEmpty());
    EXPECT_TRUE(refused.err.contains("只有系统管理员才能使用该功能！")) << refused.err.toStdString();
}

TEST_P(AdminToolTest, SetPasswordTakesTheFirstLineOfStandardInput) {
    makeSet();
    addClerk();
    struct Case {
        const char* input;
        const char* password;
    };
    // Only the first line counts: a CRLF ending is dropped, a lone newline sets an empty password,
    // and a last line with no newline is still taken.
    for (const Case& c :
         {Case{"n3w pass\r\nsecond line\n", "n3w pass"}, Case{"\n", ""}, Case{"last", "last"}}) {
        const AdminRun r = adminWithInput({"set-password", "d1", "09"}, QString::fromUtf8(c.input));
        ASSERT_EQ(r.status, 0) << r.err.toStdString();
        EXPECT_TRUE(CheckOperatorPassword(*m_conn, "09", QString::fromUtf8(c.password))) << c.input;
    }
    // Empty input, an unknown operator and a non-manager caller each fail with status 1, and 09
    // keeps the password last set.
    EXPECT_EQ(adminWithInput({"set-password", "d1", "09"}, "").status, 1); // nothing typed at all
    EXPECT_TRUE(CheckOperatorPassword(*m_conn, "09", "last"));
    const AdminRun unknown = adminWithInput({"set-password", "d1", "77"}, "x\n");
    EXPECT_EQ(unknown.status, 1);
    EXPECT_TRUE(unknown.err.contains("操作员“77”不存在。")) << unknown.err.toStdString();
    EXPECT_EQ(adminWithInput({"--operator", "09", "set-password", "d1", "09"}, "x\n").status, 1);
    EXPECT_TRUE(CheckOperatorPassword(*m_conn, "09", "last"));
}

TEST_P(AdminToolTest, ExportAndUpgradeIntoANewSet) {
    makeSet();
    const AdminRun exported = admin({"export-system", "d1"});
    ASSERT_EQ(exported.status, 0) << exported.err.toStdString();
    EXPECT_TRUE(exported.out.contains("导出数据完成！"));
    // Beside the embedded data or beside the server's Connection.ini.
    EXPECT_TRUE(QFile::exists(driver() == Driver::SQLite ? m_settings.dataDir + "/Upgrade/sysdb.db"
                                                         : m_dir.filePath("Upgrade/sysdb.db")));

    // Without --yes the upgrade stops with status 1 and creates no d2.
    const AdminRun asked = admin({"upgrade", "d1", "二号", "d2"});
    EXPECT_EQ(asked.status, 1);
    EXPECT_FALSE(DatabaseExists(*m_conn, "d2"));

    // The counts are taken on d1 before the upgrade, and goods > 0 keeps the comparison from
    // passing on empty tables.
    const int goods = count("SELECT count(*) FROM B_Goods");
    const int buys = count("SELECT count(*) FROM I_Buy");
    const AdminRun r = admin({"upgrade", "d1", "二号", "d2", "--yes"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "d2\n");
    ASSERT_TRUE(UseDatabase(*m_conn, "d2")) << m_conn->lastError().description.toStdString();
    EXPECT_GT(goods, 0);
    EXPECT_EQ(count("SELECT count(*) FROM B_Goods"), goods);
    EXPECT_EQ(count("SELECT count(*) FROM I_Buy"), buys);
    EXPECT_TRUE(admin({"sets"}).out.contains("二号\td2"));
}

JXC_INSTANTIATE_BACKENDS(AdminToolTest);

} // namespace
