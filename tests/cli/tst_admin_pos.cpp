// POS bills through jxc-admin on the demo master data (store 03, tills 01/02, shifts 01/02, cashiers
// 001..003, cards VIP0001..VIP0005, goods 000001..000049): pos-import writes them as the front desk
// does or refuses the whole file; close-off makes the cash sales, which the bill commands then refuse
// to change.
#include "AdminFixture.h"

#include <QFile>

using namespace jxc;
using namespace jxc::test;

namespace {

class AdminPosTest : public AdminTest {
protected:
    void SetUp() override {
        AdminTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        makeSet();
        // VIP0001 gets a balance of 30, so kGood's CardAmount3 of 10 leaves 20, and a refused file
        // must leave exactly 30.
        ASSERT_TRUE(m_conn->exec("UPDATE B_VIPCards SET Amount = 30 WHERE CardNo = 'VIP0001'"));
    }
    // Each call writes a new numbered file in the test's directory. QFile's destructor closes it
    // on return, before the path reaches jxc-admin.
    QString file(const QString& json) {
        const QString path = m_dir.filePath(QStringLiteral("pos%1.json").arg(++m_files));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(json.toUtf8());
        return path;
    }
    double num(const QString& sql) { return m_conn->scalar(sql).toDouble(); }
    // Sums the goods' rows in StoreId 3, joining B_Goods to go from the code to GoodsId; COALESCE
    // reads no rows as 0.
    double stock(const char* goods) {
        return num(QStringLiteral("SELECT COALESCE(sum(s.Quantity), 0) FROM D_Stock s JOIN B_Goods g ON g.GoodsId = "
                                  "s.GoodsId WHERE g.Code = '%1' AND s.StoreId = 3")
                       .arg(QLatin1String(goods)));
    }
    // Numbers the written files so that each call within a test gets its own path.
    int m_files = 0;
};

// A bill valid on its own: 3 × 1.8 = 5.4 and 1 × 7.2 = 7.2 make the Amount 12.6, paid as 2.6 by
// CardAmount1 and 10 by CardAmount3. It gives no BillNo, so the import numbers it (the POS number
// expected below).
const char* const kGood = R"({"BillDate": "2026-12-01 09:30:00", "Store": "03", "ExeMan": "00001", "PosMachine": "01",
    "ClassNo": "01", "Cashier": "002", "Card": "VIP0001", "Amount": 12.6, "RealAmount": 12.6, "CardAmount1": 2.6,
    "CardAmount3": 10, "Point": 1, "lines": [{"Goods": "000001", "Quantity": 3, "Price": 1.8, "Discount": 100,
    "Amount": 5.4}, {"Goods": "000013", "Quantity": 1, "Price": 7.2, "Amount": 7.2}]})";

TEST_P(AdminPosTest, ImportMovesStockAndCloseOffMakesCashSalesThatStay) {
    const double pens = stock("000001");
    // The second bill brings its own BillNo, which is kept. Together the bills take 3 + 2 = 5 of
    // 000001 from the store.
    AdminRun r = admin({"pos-import", "d1", file(QStringLiteral("[%1, %2]").arg(QLatin1String(kGood),
        R"({"BillNo": "T0002", "BillDate": "2026-12-01 10:00:00", "Store": "03", "Amount": 3.6, "RealAmount": 3.6,
            "CardAmount1": 3.6, "lines": [{"Goods": "000001", "Quantity": 2, "Price": 1.8, "Amount": 3.6}]})"))});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    // One bill number per line, in the file's order.
    const QStringList numbers = r.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(numbers.size(), 2);
    EXPECT_TRUE(numbers.at(0).startsWith("POS")) << numbers.at(0).toStdString();
    EXPECT_EQ(numbers.at(1), "T0002");
    EXPECT_DOUBLE_EQ(stock("000001"), pens - 5);
    EXPECT_DOUBLE_EQ(num("SELECT Amount FROM B_VIPCards WHERE CardNo = 'VIP0001'"), 20);
    // kGood's cashier, shift and till are given as codes and stored as ids. T0002 gives none of
    // them, so only one bill matches.
    EXPECT_EQ(count("SELECT count(*) FROM PosBill p JOIN PosOperator o ON o.OperatorId = p.OperatorId "
                    "WHERE o.Code = '002' AND p.ClassId = 1 AND p.PosMachineId = 1"), 1);

    r = admin({"close-off", "d1"});
    EXPECT_EQ(r.status, 1) << "asked, not closed without --yes";
    // O_Sale2 stays empty, so nothing is written before the question is answered.
    EXPECT_NE(r.err.indexOf("POS日结"), -1) << r.err.toStdString();
    EXPECT_EQ(count("SELECT count(*) FROM O_Sale2"), 0);

    r = admin({"close-off", "d1", "--yes"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const QStringList sales = r.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(sales.size(), 2) << "salesman 00001 and none";
    EXPECT_EQ(count("SELECT count(*) FROM O_Sale2 WHERE IsPosCloseOff = 1"), 2);
    EXPECT_DOUBLE_EQ(stock("000001"), pens - 5) << "the close-off moves no stock";

    // A second close-off finds no bill left to close. It still exits 0, prints no number and only
    // gives the notice on stderr.
    r = admin({"close-off", "d1", "--yes"});
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.out.isEmpty());
    EXPECT_NE(r.err.indexOf("没有可以日结的POS单！"), -1) << r.err.toStdString();

    // Each of modify, delete and red must refuse a close-off sale. Afterwards both bills are still
    // there with their memo, so the modification's 改 was not applied either.
    const QString sale = sales.first();
    const QString modification = file(R"({"head": {"Memo": "改"}})");
    for (const QStringList& command : {QStringList{"modify", "d1", "Sale2", sale, modification, "--yes"},
                                       QStringList{"delete", "d1", "Sale2", sale, "--yes"},
                                       QStringList{"red", "d1", "Sale2", sale, "--yes"}}) {
        SCOPED_TRACE(command.first().toStdString());
        r = admin(command);
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.indexOf("POS日结生成的现款销售单"), -1) << r.err.toStdString();
    }
    EXPECT_EQ(count("SELECT count(*) FROM O_Sale2"), 2);
    EXPECT_EQ(count("SELECT count(*) FROM O_Sale2 WHERE Memo = 'POS日结单'"), 2);

    // Only a close-off makes such a bill: a posted cash sale may not give the mark.
    r = admin({"post", "d1", file(R"([{"bill": "Sale2", "head": {"Client": "00001", "Store": "03", "IsPosCloseOff": 1},
        "lines": [{"Goods": "000001", "Quantity": 1, "Price": 2}]}])"), "--yes"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.indexOf("表头不能给出成员“IsPosCloseOff”"), -1) << r.err.toStdString();
    // The refused post leaves the two close-off sales as the only cash sales.
    EXPECT_EQ(count("SELECT count(*) FROM O_Sale2"), 2);
}

// A fault anywhere refuses the whole file, naming the bill and the member; nothing is written.
TEST_P(AdminPosTest, MalformedFileRefusedWhole) {
    // The good bill comes first in every file, so each refusal also shows that a valid bill before
    // the fault is not written.
    const struct {
        const char* second; // the second bill of the file, after a good one
        const char* named;
    } cases[] = {
        {R"({"BillDate": "2026-12-01 10:00:00", "Store": "03", "Colour": 1})", "第2张POS单：成员“Colour”"},
        {R"({"BillDate": "2026-12-01", "Store": "03"})", "第2张POS单：成员“BillDate”"},
        {R"({"BillDate": "2026-12-01 10:00:00", "Store": "99"})", "成员“Store”的编号“99”不存在"},
        {R"({"BillDate": "2026-12-01 10:00:00"})", "第2张POS单：成员“Store”不能为空"},
        {R"({"BillDate": "2026-12-01 10:00:00", "Store": "03", "Amount": "12"})", "成员“Amount”必须是数值"},
        {R"({"BillDate": "2026-12-01 10:00:00", "Store": "03", "lines": [{"Goods": "000001", "Quantity": "2"}]})",
         "成员“lines[0].Quantity”必须是数值"},
        {R"({"BillDate": "2026-12-01 10:00:00", "Store": "03", "lines": [{"Goods": "X", "Quantity": 2}]})",
         "成员“lines[0].Goods”的编号“X”不存在"},
        {R"({"BillNo": "A1", "BillDate": "2026-12-01 10:00:00", "Store": "03", "Cashier": "009"})",
         "第2张POS单（A1）：成员“Cashier”"},
        {R"({"BillDate": "2026-12-01 10:00:00", "Store": "03", "Card": "VIP0001", "CardAmount3": 25,
             "lines": [{"Goods": "000001", "Quantity": 1, "Amount": 25}]})", "第2张POS单：储值卡“VIP0001”的余额20.00不足以支付25.00"},
    };
    const double pens = stock("000001");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.named);
        const AdminRun r =
            admin({"pos-import", "d1", file(QStringLiteral("[%1, %2]").arg(QLatin1String(kGood), QString::fromUtf8(c.second)))});
        EXPECT_EQ(r.status, 1);
        EXPECT_TRUE(r.out.isEmpty());
        EXPECT_NE(r.err.indexOf(QString::fromUtf8(c.named)), -1) << r.err.toStdString();
        EXPECT_EQ(count("SELECT count(*) FROM PosBill"), 0);
        EXPECT_DOUBLE_EQ(stock("000001"), pens);
        // The card case's message shows a balance of 20.00, because kGood's 10 is counted against
        // VIP0001 within the file. Once the file is refused, the balance is still 30.
        EXPECT_DOUBLE_EQ(num("SELECT Amount FROM B_VIPCards WHERE CardNo = 'VIP0001'"), 30);
        EXPECT_EQ(count("SELECT Num FROM B_BillNo WHERE BillID = 'PosBill'"), 1) << "no number taken";
    }
}

} // namespace

JXC_INSTANTIATE_BACKENDS(AdminPosTest);
