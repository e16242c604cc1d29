/*
 * Exercises moves, plain checks and the count-start, count-save, count-finish and count-abort
 * commands of the admin tool, plus two report checks. Results are read from D_Stock, D_Check,
 * D_CheckDetail and D_TmpStock. A count is state kept in the set between runs: count-start opens
 * it, count-save records counted quantities without touching stock, and count-finish or
 * count-abort closes it. A second start is refused while one is open, and a save, a partial finish
 * and an abort are refused when none is.
 */
#include "AdminFixture.h"

#include <QFile>

using namespace jxc;
using namespace jxc::test;

namespace {

// Moves, plain check bills and counts through jxc-admin on the demo set (stores 01 to 03; goods
// 000001 to 000010 of type 001001; 000011 of type 001002).
class AdminStockCountTest : public AdminTest {
protected:
    // The abort's status is not checked: with no count open it exits 1, as the last loop of
    // CountFromOutside shows.
    void SetUp() override {
        AdminTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        makeSet();
        // The counts below start from known figures: no count of the demo bills is in progress.
        admin({"count-abort", "d1", "--yes"});
    }
    // Writes the JSON to a fresh numbered file. The QFile closes when it goes out of scope on
    // return, before the tool opens the path.
    QString file(const QString& json) {
        const QString path = m_dir.filePath(QStringLiteral("f%1.json").arg(++m_files));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(json.toUtf8());
        return path;
    }
    // The quantity of one goods in one store, by goods and store ids rather than codes.
    double stock(int goodsId, int storeId) {
        return m_conn
            ->scalar(QStringLiteral("SELECT Quantity FROM D_Stock WHERE GoodsId = %1 AND StoreId = %2")
                         .arg(goodsId)
                         .arg(storeId))
            .toDouble();
    }
    int m_files = 0;
};

TEST_P(AdminStockCountTest, MoveAndPlainCheckBills) {
    const double a = stock(1, 1);
    const double b = stock(1, 2);
    // Moves 3 from store 01 to 02 and checks a loss of 1 at 02. Store 01 drops by 3 and store 02
    // gains 3 − 1 = 2. The tool prints one bill number per line, in file order.
    AdminRun r = admin({"post", "d1", file(R"([{"bill": "Move", "head": {"OutStore": "01", "InStore": "02"},
        "lines": [{"Goods": "000001", "Quantity": 3}]},
        {"bill": "Check", "head": {"Store": "02"}, "lines": [{"Goods": "000001", "Quantity": -1}]}])")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const QStringList numbers = r.out.trimmed().split('\n');
    ASSERT_EQ(numbers.size(), 2);
    EXPECT_DOUBLE_EQ(stock(1, 1), a - 3);
    EXPECT_DOUBLE_EQ(stock(1, 2), b + 2);

    r = admin({"modify", "d1", "Move", numbers[0], file(R"({"head": {"InStore": "03"}, "lines": [{"ItemNo": 1}]})"),
               "--yes"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_DOUBLE_EQ(stock(1, 2), b - 1);

    // Moves cannot be reversed, and a move within a single store is refused.
    r = admin({"red", "d1", "Move", numbers[0], "--yes"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err.trimmed(), "该类单据不能冲红。");
    r = admin({"post", "d1", file(R"([{"bill": "Move", "head": {"OutStore": "01", "InStore": "01"},
        "lines": [{"Goods": "000001", "Quantity": 1}]}])")});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains("调出仓库不能与调入仓库相同！")) << r.err.toStdString();

    // Deleting the check undoes its −1 and brings store 02 back to b.
    r = admin({"delete", "d1", "Check", numbers[1], "--yes"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_DOUBLE_EQ(stock(1, 2), b);
}

// A count over two runs of count-save, the same goods added and replaced, then a full finish.
TEST_P(AdminStockCountTest, CountFromOutside) {
    // Opens a count of store 01 limited to type 001002. The snapshot in D_TmpStock holds as many
    // rows as there are stock rows of that store and type.
    AdminRun r = admin({"count-start", "d1", "01", "001002"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const QString no = r.out.trimmed();
    EXPECT_EQ(count("SELECT count(*) FROM D_TmpStock"),
              count("SELECT count(*) FROM D_Stock s JOIN B_Goods g ON g.GoodsId = s.GoodsId "
                    "WHERE s.StoreId = 1 AND g.TypeCode = '001002'"));
    // A second start, even for another store, is refused while this one is open.
    r = admin({"count-start", "d1", "02"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err.trimmed(), "已有盘点正在进行中，不能开始新的盘点！");

    const double g11 = stock(11, 1);
    const double g12 = stock(12, 1);
    // Saves counted quantities. The output is the open count's bill number.
    r = admin({"count-save", "d1", file(R"([{"Goods": "000011", "RealQty": 2.5}, {"Goods": "000012", "RealQty": 1}])")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.out.trimmed(), no);
    struct Case {
        const char* json;
        int status;
        const char* err;
    };
    // Saving already counted goods without a mode is refused. Mode add sums, 2.5 + 1.5 = 4, and
    // mode replace overwrites 1 with 3. Any other mode, or an unknown goods code, is refused with
    // a message naming the mode or the code.
    for (const Case& c : {Case{R"([{"Goods": "000011", "RealQty": 1}])", 1, "已有盘点记录"},
                          Case{R"([{"Goods": "000011", "RealQty": 1.5, "mode": "add"}])", 0, ""},
                          Case{R"([{"Goods": "000012", "RealQty": 3, "mode": "replace"}])", 0, ""},
                          Case{R"([{"Goods": "000012", "RealQty": 1, "mode": "sum"}])", 1, "mode"},
                          Case{R"([{"Goods": "999999", "RealQty": 1}])", 1, "999999"}}) {
        SCOPED_TRACE(c.json);
        r = admin({"count-save", "d1", file(QString::fromUtf8(c.json))});
        EXPECT_EQ(r.status, c.status) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.err))) << r.err.toStdString();
    }
    EXPECT_EQ(m_conn->scalar("SELECT RealQty FROM D_CheckDetail WHERE GoodsId = 11 AND BillNo = '" + no + "'").toDouble(), 4);
    EXPECT_EQ(m_conn->scalar("SELECT RealQty FROM D_CheckDetail WHERE GoodsId = 12 AND BillNo = '" + no + "'").toDouble(), 3);
    EXPECT_DOUBLE_EQ(stock(11, 1), g11) << "saves change no stock";

    // Finishing needs one of --full and --partial.
    r = admin({"count-finish", "d1"});
    EXPECT_EQ(r.status, 1) << "one of --full and --partial";
    r = admin({"count-finish", "d1", "--full"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.out.trimmed(), no);
    // A full finish sets the counted goods to their counted figures and leaves goods 13, which no
    // save named, at 0. g12 was not 3 beforehand, so the 3 comes from the count.
    EXPECT_DOUBLE_EQ(stock(11, 1), 4);
    EXPECT_DOUBLE_EQ(stock(12, 1), 3);
    EXPECT_DOUBLE_EQ(stock(13, 1), 0) << "not counted in a full count";
    EXPECT_NE(g12, 3);

    // With the count finished, a save, a partial finish and an abort each get the no-count
    // message.
    for (const QStringList& args : {QStringList{"count-save", "d1", file("[]")}, QStringList{"count-finish", "d1", "--partial"},
                                    QStringList{"count-abort", "d1", "--yes"}}) {
        r = admin(args);
        EXPECT_EQ(r.status, 1) << args.join(' ').toStdString();
        EXPECT_EQ(r.err.trimmed(), "没有正在进行的盘点！");
    }
}

TEST_P(AdminStockCountTest, AbortAsksFirst) {
    const QString no = admin({"count-start", "d1", "02"}).out.trimmed();
    ASSERT_FALSE(no.isEmpty());
    // Without --yes the abort only asks and exits 1, and the count's D_Check row stays.
    AdminRun r = admin({"count-abort", "d1"});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains("您真的要取消本次盘点吗？")) << r.err.toStdString();
    EXPECT_EQ(count("SELECT count(*) FROM D_Check WHERE BillNo = '" + no + "'"), 1);
    // With --yes the count's bill and its snapshot rows are removed.
    r = admin({"count-abort", "d1", "--yes"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(count("SELECT count(*) FROM D_Check WHERE BillNo = '" + no + "'"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM D_TmpStock"), 0);
    // The help text lists count-start with its optional type code.
    EXPECT_TRUE(admin({"--help"}).out.contains("count-start DBNAME STORECODE [TYPECODE]"));
}

// The stock quantity summary of today leaves a count in progress out: its counted lines are no
// movements until it is finished, and an aborted count leaves nothing either.
TEST_P(AdminStockCountTest, StockSummaryLeavesACountInProgressOut) {
    // The summary before any count, checked to list goods 000002.
    const AdminRun before = admin({"report", "d1", "frmRptGoodsInOut_T"});
    ASSERT_EQ(before.status, 0) << before.err.toStdString();
    ASSERT_TRUE(before.out.contains("\t000002\t")) << before.out.toStdString();
    ASSERT_EQ(admin({"count-start", "d1", "01"}).status, 0);
    // A counted 999 goes into the open count. The summary must not change, and it is still the
    // same after the abort.
    AdminRun r = admin({"count-save", "d1", file(R"([{"Goods": "000002", "RealQty": 999}])")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    r = admin({"report", "d1", "frmRptGoodsInOut_T"});
    EXPECT_EQ(r.out, before.out);
    ASSERT_EQ(admin({"count-abort", "d1", "--yes"}).status, 0);
    EXPECT_EQ(admin({"report", "d1", "frmRptGoodsInOut_T"}).out, before.out);
}

// A window ending before it starts: exit 1, the message on standard error, nothing printed.
TEST_P(AdminStockCountTest, ReportRefusesAWindowEndingBeforeItStarts) {
    // Each of three report modules refuses an end date before the start date with exit 1 and empty
    // standard output.
    for (const char* module : {"frmRptGoodsInOut_T", "frmRptCharge_T", "frmRptGoodsSale_D"}) {
        SCOPED_TRACE(module);
        const AdminRun r = admin({"report", "d1", module, "--start", "2024-05-31", "--end", "2024-05-01"});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err.trimmed(), "开始日期不能大于结束日期！");
        EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
    }
}

} // namespace

JXC_INSTANTIATE_BACKENDS(AdminStockCountTest);
