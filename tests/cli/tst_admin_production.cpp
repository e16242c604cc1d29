/*
 * Drives jxc-admin's post, modify, red and delete commands on production bills: assembly models
 * (MMaterial), assemblies and disassemblies (Combine) and material draws (DrawItem). Each test
 * checks the effect on D_Combine, D_CombineDetail, D_Stock, the goods' cost prices and D_DrawItem
 * through the test connection. Every test starts from SetUp's posted models and assembly, writes
 * its bills as JSON files with file(), and reads a new bill number from stdout. Refusal checks
 * snapshot the tables with production() and require the same snapshot afterwards. Stored bills are
 * deleted again so the next case starts from the same stock.
 */
#include "AdminFixture.h"

#include <QFile>
#include <QSqlRecord>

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
        // Both models and the assembly go in one file and one post; the Combine names the free
        // model posted just before it and gives no Quantity or lines of its own. The first model
        // sets IsFix 1, the second leaves it out.
        const AdminRun r = post(R"([
            {"bill": "MMaterial", "head": {"BillNo": "PL202610140001", "Goods": "000050", "Quantity": 1,
             "IsFix": 1}, "lines": [{"Goods": "000008", "Quantity": 2}, {"Goods": "000013", "Quantity": 1},
             {"Goods": "000020", "Quantity": 1}]},
            {"bill": "MMaterial", "head": {"BillNo": "PL202610140002", "Goods": "000051", "Quantity": 2},
             "lines": [{"Goods": "000018", "Quantity": 2}, {"Goods": "000019", "Quantity": 4}]},
            {"bill": "Combine", "head": {"Store": "01", "Goods": "000051", "Model": "PL202610140002"}}])");
        // ASSERT ends the test here if the set-up post fails, so no test runs against a half-made
        // set.
        ASSERT_EQ(r.status, 0) << r.err.toStdString();
    }
    QString file(const QString& json) {
        const QString path = m_dir.filePath(QStringLiteral("production%1.json").arg(++m_files));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(json.toUtf8());
        // Closed explicitly so that the written text is on disk before jxc-admin opens the path.
        f.close();
        return path;
    }
    // --yes answers jxc-admin's confirmation question, so posting never stops to ask.
    AdminRun post(const QString& json) { return admin({"post", "d1", file(json), "--yes"}); }
    // What an assembly or disassembly changes: the bills, the stock and the costs.
    QString production() {
        // All four queries go into one string: columns joined by '|' and rows ended by a newline.
        // The ORDER BY clauses fix the row order, so two snapshots are equal only when the rows
        // are.
        QString out;
        for (const char* sql : {"SELECT * FROM D_Combine ORDER BY BillNo",
                                "SELECT * FROM D_CombineDetail ORDER BY BillNo, ItemNo",
                                "SELECT GoodsId, StoreId, Quantity FROM D_Stock ORDER BY GoodsId, StoreId",
                                "SELECT GoodsId, CPrice FROM B_Goods ORDER BY GoodsId"}) {
            auto q = m_conn->query(QString::fromLatin1(sql));
            // A failed query returns at once with its error text in place of the rest of the
            // snapshot.
            if (!q) return QStringLiteral("error: ") + m_conn->lastError().description;
            while (q->next())
                for (int i = 0; i < q->record().count(); ++i)
                    out += q->value(i).toString() + (i + 1 < q->record().count() ? "|" : "\n");
        }
        return out;
    }
    double num(const QString& sql) { return m_conn->scalar(sql).toDouble(); }
    // Sums the rows for GoodsId in StoreId 1; COALESCE makes a goods with no stock row read as 0
    // rather than null.
    double stock(int goods) {
        return num(QStringLiteral(
                       "SELECT COALESCE(sum(Quantity), 0) FROM D_Stock WHERE GoodsId = %1 AND StoreId = 1")
                       .arg(goods));
    }
    // Numbers the written files so that each call within a test gets its own path.
    int m_files = 0;
};

TEST_P(AdminProductionTest, AssemblyFromAModelRescaledToItsQuantity) {
    const double box = stock(50), pens = stock(8), books = stock(13);
    const AdminRun r = post(R"([{"bill": "Combine", "head": {"Store": "01", "Goods": "000050",
        "Model": "PL202610140001", "Quantity": 3, "Employ": "00004"}}])");
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const QString no = r.out.trimmed();
    // The fixed model holds 2, 1 and 1 components per box. A quantity of 3 rescales them to 6 + 3
    // + 3 = 12 on the bill's lines.
    EXPECT_EQ(num("SELECT sum(Quantity) FROM D_CombineDetail WHERE BillNo = '" + no + "'"), 6 + 3 + 3);
    EXPECT_DOUBLE_EQ(stock(50), box + 3);
    EXPECT_DOUBLE_EQ(stock(8), pens - 6);
    EXPECT_DOUBLE_EQ(stock(13), books - 3);
    // The head's Price times its Quantity must give its Amount within 1e-9.
    EXPECT_NEAR(num("SELECT Price * Quantity - Amount FROM D_Combine WHERE BillNo = '" + no + "'"), 0, 1e-9);

    // A disassembly of the free model's goods with components of its own, then deleted.
    const double staplers = stock(18);
    // IsCombine 0 makes this a disassembly. The free model allows the bill to list its own line,
    // one of 000018 at 12, instead of the model's.
    const AdminRun d = post(R"([{"bill": "Combine", "head": {"IsCombine": 0, "Store": "01", "Goods": "000051",
        "Model": "PL202610140002", "Quantity": 1}, "lines": [{"Goods": "000018", "Quantity": 1, "Price": 12}]}])");
    ASSERT_EQ(d.status, 0) << d.err.toStdString();
    const QString dis = d.out.trimmed();
    EXPECT_EQ(num("SELECT IsCombine FROM D_Combine WHERE BillNo = '" + dis + "'"), 0);
    // A disassembly puts the listed component back into stock: one more of 000018.
    EXPECT_DOUBLE_EQ(stock(18), staplers + 1);
    // Combine bills have no red reversal, and the refusal's message is the whole of stderr.
    EXPECT_EQ(admin({"red", "d1", "Combine", dis, "--yes"}).err.trimmed(), "该类单据不能冲红。");
    // Deleting the disassembly takes back its stock move, returning 000018 to the count taken
    // before it.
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
    // Counted once before every case: the check after the loop proves that no refusal, the
    // MMaterial one included, added a Combine bill.
    const int before = m_conn->scalar("SELECT count(*) FROM D_Combine").toInt();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const AdminRun r = post(c.json);
        EXPECT_EQ(r.status, 1);
        EXPECT_TRUE(r.err.contains(c.err)) << r.err.toStdString();
    }
    EXPECT_EQ(m_conn->scalar("SELECT count(*) FROM D_Combine").toInt(), before);
}

// A finished quantity (new or modified) that needs more of a component than the store holds, or a
// disassembly of more finished goods than it holds, is refused whole: exit 1 with the check's message,
// nothing stored or moved. Store 01 holds 35 x 000008, 68 x 000013 and 5 x 000050; negative stock is off.
TEST_P(AdminProductionTest, FinishedQuantityBeyondTheStockIsRefused) {
    // NegStock 0 turns off negative stock, so the check whose message is expected below applies.
    ASSERT_TRUE(m_conn->exec("UPDATE S_AccountInfo SET NegStock = 0"));
    // Store 01's rows for the three goods are replaced, not updated, so the quantities are exactly
    // 35, 68 and 5 even where a row was missing.
    ASSERT_TRUE(m_conn->exec("DELETE FROM D_Stock WHERE StoreId = (SELECT StoreId FROM B_Store WHERE Code = '01') AND GoodsId IN "
        "(SELECT GoodsId FROM B_Goods WHERE Code IN ('000008', '000013', '000050'))"));
    for (const auto& [code, qty] : {std::pair{"000008", 35}, {"000013", 68}, {"000050", 5}})
        ASSERT_TRUE(m_conn->exec(QStringLiteral("INSERT INTO D_Stock(GoodsId, StoreId, Quantity) SELECT g.GoodsId, t.StoreId, %2 "
                           "FROM B_Goods g, B_Store t WHERE g.Code = '%1' AND t.Code = '01'")
                .arg(QLatin1String(code))
                                     .arg(qty)));
    // The free model takes 2 of 000008 and 1 of 000013 per box, so the shortage always falls on
    // 000008 (at 35 it lasts 17 boxes).
    const AdminRun model = post(R"([{"bill": "MMaterial", "head": {"BillNo": "PL202610140003", "Goods": "000050",
        "Quantity": 1, "IsFix": 0}, "lines": [{"Goods": "000008", "Quantity": 2}, {"Goods": "000013", "Quantity": 1}]}])");
    ASSERT_EQ(model.status, 0) << model.err.toStdString();
    const struct {
        const char* what;
        const char* stored;   // the bill the change modifies (none: the bill is new)
        const char* bill;     // posted, or the modification
        // Expected in the message after 输入数量不能大于: the seeded quantity of the short goods, 35 for
        // 000008 and 5 for 000050, also in the modification cases.
        const char* limit;
    } cases[] = {
        {"an assembly of 30 needs 60 x 000008", nullptr,
         R"([{"bill": "Combine", "head": {"IsCombine": 1, "Store": "01", "Goods": "000050",
             "Model": "PL202610140003", "Quantity": 30}}])",
         "35"},
        {"an assembly of 10 made 30 needs 40 more x 000008",
         R"([{"bill": "Combine", "head": {"IsCombine": 1, "Store": "01", "Goods": "000050",
             "Model": "PL202610140003", "Quantity": 10}}])",
         R"({"head": {"Quantity": 30}})", "35"},
        {"a disassembly of 2 made 10 needs 8 more x 000050",
         R"([{"bill": "Combine", "head": {"IsCombine": 0, "Store": "01", "Goods": "000050",
             "Model": "PL202610140003", "Quantity": 2}}])",
         R"({"head": {"Quantity": 10}})", "5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QString no;
        // A modification case first posts the bill it changes, and that post must succeed; its
        // number is what modify names.
        if (c.stored) {
            const AdminRun r = post(QString::fromUtf8(c.stored));
            ASSERT_EQ(r.status, 0) << r.err.toStdString();
            no = r.out.trimmed();
        }
        // Taken after the stored bill, so only the refused change has to leave no trace.
        const QString before = production();
        const AdminRun r = c.stored ? admin({"modify", "d1", "Combine", no, file(QString::fromUtf8(c.bill)), "--yes"})
                                    : post(QString::fromUtf8(c.bill));
        EXPECT_EQ(r.status, 1) << r.out.toStdString();
        // No bill number is printed for a refusal.
        EXPECT_EQ(r.out, QString());
        EXPECT_TRUE(r.err.contains(QStringLiteral("输入的数量可能使库存数量为负数！")) &&
                    r.err.contains(QStringLiteral("输入数量不能大于") + QLatin1String(c.limit)))
            << r.err.toStdString();
        EXPECT_EQ(production(), before);
        if (c.stored) {
            // The stored bill goes again, so the next case meets the seeded stock.
            EXPECT_EQ(admin({"delete", "d1", "Combine", no, "--yes"}).status, 0);
        }
    }
}

TEST_P(AdminProductionTest, DrawTakesTheEmployeesDepartmentAndReversesInRed) {
    const double notes = stock(14);
    const AdminRun r = post(R"([{"bill": "DrawItem", "head": {"Store": "01", "Employ": "00003"},
        "lines": [{"Goods": "000014", "Quantity": 4}]}])");
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const QString no = r.out.trimmed();
    // The draw bill's department comes from employee 00003's own department.
    EXPECT_EQ(num("SELECT DptId FROM D_DrawItem WHERE BillNo = '" + no + "'"),
              num("SELECT DptId FROM B_Employ WHERE Code = '00003'"));
    EXPECT_DOUBLE_EQ(stock(14), notes - 4);
    // The red bill's number is printed on stdout; it carries the quantity with the opposite sign,
    // -4, and returns the 4 notes to store 01.
    const AdminRun red = admin({"red", "d1", "DrawItem", no, "--yes"});
    ASSERT_EQ(red.status, 0) << red.err.toStdString();
    EXPECT_DOUBLE_EQ(stock(14), notes);
    EXPECT_EQ(num("SELECT Quantity FROM D_DrawDetail WHERE BillNo = '" + red.out.trimmed() + "'"), -4);
}

} // namespace

JXC_INSTANTIATE_BACKENDS(AdminProductionTest);
