#include "AdminFixture.h"

#include <QFile>

using namespace jxc;
using namespace jxc::test;

namespace {

// Production bills posted through jxc-admin on a set with the demo master data: the gift box 000050 with
// its fixed model PL202610140001 (2 of 000008, 1 of 000013, 1 of 000020 per box), the office set 000051
// with its free model PL202610140002 (2 of 000018 and 4 of 000019 make 2) and 2 of them assembled, store 01.
class AdminProductionTest : public AdminTest {
protected:
    void SetUp() override {
        AdminTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        makeSet();
        const AdminRun r = post(R"([
            {"bill": "MMaterial", "head": {"BillNo": "PL202610140001", "Goods": "000050", "Quantity": 1,
             "IsFix": 1}, "lines": [{"Goods": "000008", "Quantity": 2}, {"Goods": "000013", "Quantity": 1},
             {"Goods": "000020", "Quantity": 1}]},
            {"bill": "MMaterial", "head": {"BillNo": "PL202610140002", "Goods": "000051", "Quantity": 2},
             "lines": [{"Goods": "000018", "Quantity": 2}, {"Goods": "000019", "Quantity": 4}]},
            {"bill": "Combine", "head": {"Store": "01", "Goods": "000051", "Model": "PL202610140002"}}])");
        ASSERT_EQ(r.status, 0) << r.err.toStdString();
    }
    AdminRun post(const QString& json) {
        const QString path = m_dir.filePath(QStringLiteral("production%1.json").arg(++m_files));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(json.toUtf8());
        f.close();
        return admin({"post", "d1", path, "--yes"});
    }
    double num(const QString& sql) { return m_conn->scalar(sql).toDouble(); }
    double stock(int goods) {
        return num(QStringLiteral(
                       "SELECT COALESCE(sum(Quantity), 0) FROM D_Stock WHERE GoodsId = %1 AND StoreId = 1")
                       .arg(goods));
    }
    int m_files = 0;
};

TEST_P(AdminProductionTest, AssemblyFromAModelRescaledToItsQuantity) {
    const double box = stock(50), pens = stock(8), books = stock(13);
    const AdminRun r = post(R"([{"bill": "Combine", "head": {"Store": "01", "Goods": "000050",
        "Model": "PL202610140001", "Quantity": 3, "Employ": "00004"}}])");
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const QString no = r.out.trimmed();
    EXPECT_EQ(num("SELECT sum(Quantity) FROM D_CombineDetail WHERE BillNo = '" + no + "'"), 6 + 3 + 3);
    EXPECT_DOUBLE_EQ(stock(50), box + 3);
    EXPECT_DOUBLE_EQ(stock(8), pens - 6);
    EXPECT_DOUBLE_EQ(stock(13), books - 3);
    EXPECT_NEAR(num("SELECT Price * Quantity - Amount FROM D_Combine WHERE BillNo = '" + no + "'"), 0, 1e-9);

    // A disassembly of the free model's goods with components of its own, then deleted.
    const double staplers = stock(18);
    const AdminRun d = post(R"([{"bill": "Combine", "head": {"IsCombine": 0, "Store": "01", "Goods": "000051",
        "Model": "PL202610140002", "Quantity": 1}, "lines": [{"Goods": "000018", "Quantity": 1, "Price": 12}]}])");
    ASSERT_EQ(d.status, 0) << d.err.toStdString();
    const QString dis = d.out.trimmed();
    EXPECT_EQ(num("SELECT IsCombine FROM D_Combine WHERE BillNo = '" + dis + "'"), 0);
    EXPECT_DOUBLE_EQ(stock(18), staplers + 1);
    EXPECT_EQ(admin({"red", "d1", "Combine", dis, "--yes"}).err.trimmed(), "该类单据不能冲红。");
    const AdminRun del = admin({"delete", "d1", "Combine", dis, "--yes"});
    EXPECT_EQ(del.status, 0) << del.err.toStdString();
    EXPECT_DOUBLE_EQ(stock(18), staplers);
}

TEST_P(AdminProductionTest, RefusalsSayWhy) {
    const struct {
        const char* what;
        QString json;
        QString err;
    } cases[] = {
        {"components of a fixed model",
         R"([{"bill": "Combine", "head": {"Store": "01", "Goods": "000050", "Model": "PL202610140001",
             "Quantity": 1}, "lines": [{"Goods": "000008", "Quantity": 1}]}])",
         "第1张单据：组装模型“PL202610140001”配比固定，不能给出明细。"},
        {"model of other goods",
         R"([{"bill": "Combine", "head": {"Store": "01", "Goods": "000051", "Model": "PL202610140001"}}])",
         "第1张单据：组装模型“PL202610140001”不是货品“000051”的模型。"},
        {"no such model", R"([{"bill": "Combine", "head": {"Store": "01", "Model": "PL-X"}}])",
         "第1张单据：没有单号为“PL-X”的组装模型（Model）。"},
        {"model of goods not for assembly",
         R"([{"bill": "MMaterial", "head": {"Goods": "000001"}, "lines": [{"Goods": "000002", "Quantity": 1}]}])",
         "第1张单据：没有编号为“000001”的可组装货品（Goods）。"},
        {"finished quantity 0",
         R"([{"bill": "Combine", "head": {"Store": "01", "Goods": "000050", "Model": "PL202610140001",
             "Quantity": 0}}])",
         "成品数量不能为0！"},
    };
    const int before = m_conn->scalar("SELECT count(*) FROM D_Combine").toInt();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const AdminRun r = post(c.json);
        EXPECT_EQ(r.status, 1);
        EXPECT_TRUE(r.err.contains(c.err)) << r.err.toStdString();
    }
    EXPECT_EQ(m_conn->scalar("SELECT count(*) FROM D_Combine").toInt(), before);
}

TEST_P(AdminProductionTest, DrawTakesTheEmployeesDepartmentAndReversesInRed) {
    const double notes = stock(14);
    const AdminRun r = post(R"([{"bill": "DrawItem", "head": {"Store": "01", "Employ": "00003"},
        "lines": [{"Goods": "000014", "Quantity": 4}]}])");
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const QString no = r.out.trimmed();
    EXPECT_EQ(num("SELECT DptId FROM D_DrawItem WHERE BillNo = '" + no + "'"),
              num("SELECT DptId FROM B_Employ WHERE Code = '00003'"));
    EXPECT_DOUBLE_EQ(stock(14), notes - 4);
    const AdminRun red = admin({"red", "d1", "DrawItem", no, "--yes"});
    ASSERT_EQ(red.status, 0) << red.err.toStdString();
    EXPECT_DOUBLE_EQ(stock(14), notes);
    EXPECT_EQ(num("SELECT Quantity FROM D_DrawDetail WHERE BillNo = '" + red.out.trimmed() + "'"), -4);
}

} // namespace

JXC_INSTANTIATE_BACKENDS(AdminProductionTest);
