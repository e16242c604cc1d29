// jxc-admin cleanup: only with --yes; the kinds by the post command's names; a line per kind on standard
// output; a bill that cannot be deleted named on standard error and exit status 1, the others deleted.
#include "AdminFixture.h"

#include <QFile>

using namespace jxc;
using namespace jxc::test;

namespace {

class AdminCleanupTest : public AdminTest {
protected:
    // Any base-fixture skip or fatal failure returns before makeSet, so no set is built and no
    // bills are posted. SetUp then posts three Sale1 bills (S-1 and S-2 dated 2024-05-10, S-3
    // dated 2024-05-11) and one Sale2 bill (X-1, dated 2024-05-10) into set d1.
    void SetUp() override {
        AdminTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        makeSet();
        const QString path = m_dir.filePath("sales.json");
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(R"([{"bill": "Sale1", "head": {"BillNo": "S-1", "BillDate": "2024-05-10", "Client": "00001", "Store": "01"},
                      "lines": [{"Goods": "000001", "Quantity": 1, "Price": 5}]},
                    {"bill": "Sale1", "head": {"BillNo": "S-2", "BillDate": "2024-05-10", "Client": "00002", "Store": "01"},
                      "lines": [{"Goods": "000002", "Quantity": 1, "Price": 5}]},
                    {"bill": "Sale1", "head": {"BillNo": "S-3", "BillDate": "2024-05-11", "Client": "00002", "Store": "01"},
                      "lines": [{"Goods": "000002", "Quantity": 1, "Price": 5}]},
                    {"bill": "Sale2", "head": {"BillNo": "X-1", "BillDate": "2024-05-10", "Client": "00001", "Store": "01",
                      "Bank": "01"}, "lines": [{"Goods": "000001", "Quantity": 1, "Price": 5}]}])");
        f.close();
        // Posting also needs --yes. A nonzero status stops the test here, with the tool's standard
        // error as the message.
        const AdminRun r = admin({"post", "d1", path, "--yes"});
        ASSERT_EQ(r.status, 0) << r.err.toStdString();
    }
};
JXC_INSTANTIATE_BACKENDS(AdminCleanupTest);

TEST_P(AdminCleanupTest, RefusalsDeleteNothing) {
    struct Case {
        QStringList args;
        const char* error;
    };
    // The cases cover a missing --yes, an unknown kind, an unpadded date, and no kind at all,
    // where only three arguments are given besides --yes.
    const Case cases[] = {
        {{"cleanup", "d1", "2024-05-01", "2024-05-31", "Sale1"}, "数据清理将删除一段时间内选定单据的数据"},
        {{"cleanup", "d1", "2024-05-01", "2024-05-31", "Sale9", "--yes"}, "未知的单据类型“Sale9”。"},
        {{"cleanup", "d1", "2024-5-1", "2024-05-31", "Sale1", "--yes"}, "日期须写作 YYYY-MM-DD：2024-5-1"},
        {{"cleanup", "d1", "2024-05-01", "2024-05-31", "--yes"}, "命令 cleanup 需要 4 个参数。"},
    };
    for (const Case& c : cases) {
        const AdminRun r = admin(c.args);
        EXPECT_EQ(r.status, 1) << c.args.join(' ').toStdString();
        EXPECT_NE(r.err.indexOf(QString::fromUtf8(c.error)), -1) << r.err.toStdString();
        // Three is every posted Sale1 bill. The count is checked after each case, so a refusal
        // that deleted anything fails at that case.
        EXPECT_EQ(count("SELECT count(*) FROM O_Sale1"), 3);
    }
}

TEST_P(AdminCleanupTest, AFailedBillIsNamedAndTheOthersGo) {
    // SQLite aborts the delete inside the trigger body itself. The other backend needs a plpgsql
    // function that the row trigger then calls.
    if (driver() == Driver::SQLite) {
        ASSERT_TRUE(m_conn->exec("create trigger keep_s1 before delete on O_Sale1 when old.BillNo='S-1' "
                                 "begin select raise(abort, 'kept'); end"));
    } else {
        ASSERT_TRUE(m_conn->exec("create function keep_s1() returns trigger language plpgsql as $$ begin "
                                 "if old.BillNo = 'S-1' then raise exception 'kept'; end if; return old; end $$"));
        ASSERT_TRUE(m_conn->exec("create trigger keep_s1 before delete on O_Sale1 for each row execute function keep_s1()"));
    }
    // Only 2024-05-10 is in range, so Sale1 matches S-1 and S-2 and Sale2 matches X-1. The kind
    // given as "sale2" is reported as Sale2.
    const AdminRun r = admin({"cleanup", "d1", "2024-05-10", "2024-05-10", "sale2", "Sale1", "--yes"});
    EXPECT_EQ(r.status, 1);
    // The kinds in their own order, whatever the order given.
    EXPECT_EQ(r.out, "Sale1\t1\t1\nSale2\t1\t0\n");
    EXPECT_NE(r.err.indexOf("删除单号为“S-1”的单据失败！"), -1) << r.err.toStdString();
    // S-1 is kept by the trigger and S-3 is outside the dates.
    EXPECT_EQ(count("SELECT count(*) FROM O_Sale1 WHERE BillNo IN ('S-1', 'S-3')"), 2);
    EXPECT_EQ(count("SELECT count(*) FROM O_Sale1"), 2);
    EXPECT_EQ(count("SELECT count(*) FROM O_Sale2"), 0);
}

} // namespace
