/*
 * Drives the post, modify, delete and red commands of jxc-admin on set d1, which makeSet builds
 * from the demo master data. Each JSON payload is written to a numbered file in the test
 * directory, and the stored rows are then read back through the fixture's connection. A post run
 * stores the bills of one file in order, prints each stored bill number on its own line, and stops
 * at the first refusal, keeping the bills stored before it. AdminModifyTest builds on
 * AdminBillsTest with an order, a purchase taken partly from it and a return against that
 * purchase. It also snapshots every row a purchase modification can touch, so a refused modify can
 * be shown to have changed nothing.
 */
#include "AdminFixture.h"

#include <QDate>
#include <QFile>
#include <QSqlRecord>

using namespace jxc;
using namespace jxc::test;

namespace {

// Bills posted through jxc-admin on the demo set: supplier 00001, store 01, goods 000001 and 000002.
class AdminBillsTest : public AdminTest {
protected:
    // makeSet leaves the fixture's connection on d1, so count and num read the set directly until
    // a test switches to msdb.
    void SetUp() override {
        AdminTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        makeSet();
    }
    // Each call writes a new file, bills1.json, bills2.json and so on, so earlier payloads stay on
    // disk. QuestionsNeedYesAndRightsApply relies on this when it posts bills1.json again by name.
    // Extra flags such as --yes go after the path.
    AdminRun post(const QString& json, const QStringList& flags = {}) {
        const QString path = m_dir.filePath(QStringLiteral("bills%1.json").arg(++m_files));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(json.toUtf8());
        f.close();
        return admin(QStringList{"post", "d1", path} << flags);
    }
    // The first column of the first row is read as a double; a NULL or empty result converts to 0.
    double num(const QString& sql) { return m_conn->scalar(sql).toDouble(); }
    // This counter is shared by post and modify, so their file numbers never repeat within one
    // test.
    int m_files = 0;
};

// A valid purchase of 2 units of goods 000002 at price 1 into store 01. The refusal tests place it
// before a bad bill to check that it stays stored, and after it to check that it never runs.
const QString kGoodBuy = QStringLiteral(
    R"({"bill": "Buy", "head": {"Supplier": "00001", "Store": "01", "Memo": "ok"},
        "lines": [{"Goods": "000002", "Quantity": 2, "Price": 1}]})");

TEST_P(AdminBillsTest, PurchaseByCodesMovesStockCostAndPayable) {
    // The figures before posting: total stock of goods 1, its stock in store 1, its cost and
    // supplier 1's payable.
    const double stock0 = num("SELECT sum(Quantity) FROM D_Stock WHERE GoodsId = 1");
    const double store0 = num("SELECT Quantity FROM D_Stock WHERE GoodsId = 1 AND StoreId = 1");
    const double cost0 = num("SELECT CPrice FROM B_Goods WHERE GoodsId = 1");
    const double payable0 = num("SELECT Payable FROM B_Supplier WHERE SupplierId = 1");

    const AdminRun r = post(R"([{"bill": "Buy",
        "head": {"Supplier": "00001", "Store": "01", "ExeMan": "00002", "Memo": "由工具录入"},
        "lines": [{"Goods": "000001", "Quantity": 10, "Price": 1.5},
                  {"Goods": "000002", "TPrice": 2.34, "TaxRate": 17, "Discount": 50}]}])");
    // Only the new bill number may appear on standard output, and standard error must be empty.
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const QString billNo = r.out.trimmed();
    EXPECT_EQ(r.out, billNo + "\n") << "only the number on standard output";
    EXPECT_EQ(r.err, "");
    ASSERT_EQ(count("SELECT count(*) FROM I_Buy WHERE BillNo = '" + billNo + "'"), 1);

    EXPECT_DOUBLE_EQ(num("SELECT Quantity FROM D_Stock WHERE GoodsId = 1 AND StoreId = 1"), store0 + 10);
    // Cost is a moving average: the old stock at the old cost plus 10 units at 1.5 (that is, 15),
    // divided by the new stock. For example, 20 units at 3 would give (60 + 15) / 30 = 2.5.
    EXPECT_NEAR(num("SELECT CPrice FROM B_Goods WHERE GoodsId = 1"), (stock0 * cost0 + 15) / (stock0 + 10),
                1e-9);
    // Line 2: Quantity defaults to 1, Price follows from TPrice and the tax rate, the discount halves.
    EXPECT_NEAR(num("SELECT Price FROM I_BuyDetail WHERE BillNo = '" + billNo + "' AND ItemNo = 2"), 2.0,
                1e-9);
    // The amount is one default unit at the taxed price of 2.34 with a 50 discount: 2.34 × 0.5 =
    // 1.17.
    EXPECT_NEAR(num("SELECT Amount FROM I_BuyDetail WHERE BillNo = '" + billNo + "' AND ItemNo = 2"), 1.17,
                1e-9);
    // The head amount is the sum of the lines, 15 + 1.17 = 16.17, and the supplier's payable rises
    // by the same amount.
    EXPECT_NEAR(num("SELECT Amount FROM I_Buy WHERE BillNo = '" + billNo + "'"), 16.17, 1e-9);
    EXPECT_NEAR(num("SELECT Payable FROM B_Supplier WHERE SupplierId = 1"), payable0 + 16.17, 1e-9);
    // ExeMan code 00002 is stored as the staff id 2.
    EXPECT_EQ(m_conn->scalar("SELECT ExeManId FROM I_Buy WHERE BillNo = '" + billNo + "'").toInt(), 2);
    EXPECT_EQ(m_conn->scalar("SELECT BillDate FROM I_Buy WHERE BillNo = '" + billNo + "'").toDate(),
              QDate::currentDate())
        << "a missing BillDate is the working date";
    // Without --operator, the bill is recorded under the name of operator code 01.
    EXPECT_EQ(m_conn->scalar("SELECT Operator FROM I_Buy WHERE BillNo = '" + billNo + "'").toString(),
              m_conn->scalar("SELECT Name FROM B_Operator WHERE Code = '01'").toString());
}

TEST_P(AdminBillsTest, RefusalStopsTheRunAndKeepsEarlierBills) {
    struct Case {
        const char* what;
        QString bad;
        QString err;
    };
    // Refusals found while reading the file name the bill by its place, and the bad bill is always
    // second. Refusals raised by a line check or by validation carry the form's own message
    // instead. A BReturn of 100000 units exceeds the stock, so its line check refuses it.
    const QList<Case> cases = {
        {"unknown head member", R"({"bill": "Buy", "head": {"Supplier": "00001", "Store": "01", "Colour": 1},
            "lines": [{"Goods": "000001"}]})",
         "第2张单据：表头不能给出成员“Colour”。"},
        {"an id",
         R"({"bill": "Buy", "head": {"SupplierId": 1, "Store": "01"}, "lines": [{"Goods": "000001"}]})",
         "第2张单据：表头不能给出成员“SupplierId”。"},
        {"head Amount", R"({"bill": "Buy", "head": {"Supplier": "00001", "Store": "01", "Amount": 5},
            "lines": [{"Goods": "000001"}]})",
         "第2张单据：表头不能给出成员“Amount”。"},
        {"tally column", R"({"bill": "Buy", "head": {"Supplier": "00001", "Store": "01"},
            "lines": [{"Goods": "000001", "ReturnQty": 1}]})",
         "第2张单据：第1行不能给出成员“ReturnQty”。"},
        {"unknown supplier code", R"({"bill": "Buy", "head": {"Supplier": "99999", "Store": "01"},
            "lines": [{"Goods": "000001"}]})",
         "第2张单据：没有编号为“99999”的可用供应商（Supplier）。"},
        {"unknown goods code", R"({"bill": "Buy", "head": {"Supplier": "00001", "Store": "01"},
            "lines": [{"Goods": "000001"}, {"Goods": "X-404"}]})",
         "第2张单据：没有编号为“X-404”的可用货品（第2行）。"},
        {"a line check clamps",
         R"({"bill": "BReturn", "head": {"Supplier": "00001", "Store": "01", "Bank": "01"},
            "lines": [{"Goods": "000001", "Quantity": 100000}]})",
         "输入的数量可能使库存数量变为负数！"},
        {"validation", R"({"bill": "Buy", "head": {"Supplier": "00001"}, "lines": [{"Goods": "000001"}]})",
         "仓库不能为空！ 请选择仓库。"},
        {"unknown kind", R"({"bill": "Nope", "head": {}, "lines": []})", "第2张单据：未知的单据类型“Nope”。"},
    };
    for (const Case& c : cases) {
        const int buys = count("SELECT count(*) FROM I_Buy");
        const int returns = count("SELECT count(*) FROM I_BReturn");
        const double stock = num("SELECT sum(Quantity) FROM D_Stock");
        // The run is good, bad, good. Each case must keep only the first purchase: one number on
        // standard output, one more I_Buy row, and no new return.
        const AdminRun r = post("[" + kGoodBuy + "," + c.bad + "," + kGoodBuy + "]");
        EXPECT_EQ(r.status, 1) << c.what;
        EXPECT_TRUE(r.err.startsWith(c.err)) << c.what << ": " << r.err.toStdString();
        EXPECT_EQ(r.out.count('\n'), 1) << c.what << ": the first bill's number only";
        EXPECT_EQ(count("SELECT count(*) FROM I_Buy"), buys + 1) << c.what;
        EXPECT_EQ(count("SELECT count(*) FROM I_BReturn"), returns) << c.what;
        // Stock rising by exactly 2 shows that the third purchase never ran and that the refused
        // bill moved nothing.
        EXPECT_DOUBLE_EQ(num("SELECT sum(Quantity) FROM D_Stock"), stock + 2) << c.what;
    }
}

TEST_P(AdminBillsTest, OrderPickUpWholeAndByLine) {
    // Orders keep the BillNo given in their head, and standard output echoes them in file order.
    AdminRun r = post(R"([
        {"bill": "BOrder", "head": {"BillNo": "BO-1", "Supplier": "00001", "ExeMan": "00002"},
         "lines": [{"Goods": "000001", "Quantity": 10, "Price": 1.5}, {"Goods": "000002", "Quantity": 5}]},
        {"bill": "BOrder", "head": {"BillNo": "BO-2", "Supplier": "00001"},
         "lines": [{"Goods": "000001", "Quantity": 10, "Price": 1.5}]},
        {"bill": "BOrder", "head": {"BillNo": "BO-3", "Supplier": "00002"},
         "lines": [{"Goods": "000001", "Quantity": 10}]}])");
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "BO-1\nBO-2\nBO-3\n");

    r = post(R"([{"bill": "Buy", "head": {"Supplier": "00001", "Store": "01"}, "pick": "BO-1"},
                 {"bill": "Buy", "head": {"Supplier": "00001", "Store": "01"},
                  "lines": [{"OrderBillNo": "BO-2", "OrderItemNo": 1, "Quantity": 4}]}])");
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const QStringList numbers = r.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(numbers.size(), 2);
    EXPECT_EQ(count("SELECT count(*) FROM I_BuyDetail WHERE BillNo = '" + numbers.at(0) + "'"), 2);
    // Picking BO-1 whole takes all of it, so the order is finished, and its ExeMan (id 2) carries
    // over to the purchase head.
    EXPECT_EQ(count("SELECT IsFinish FROM I_BOrder WHERE BillNo = 'BO-1'"), 1);
    EXPECT_EQ(count("SELECT ExeManId FROM I_Buy WHERE BillNo = '" + numbers.at(0) + "'"), 2);
    // Taking 4 of the 10 ordered leaves BO-2 open.
    EXPECT_DOUBLE_EQ(num("SELECT TakeQty FROM I_BOrderDetail WHERE BillNo = 'BO-2'"), 4);
    EXPECT_EQ(count("SELECT IsFinish FROM I_BOrder WHERE BillNo = 'BO-2'"), 0);
    // The line takes the order's price: 4 × 1.5 = 6.
    EXPECT_NEAR(num("SELECT Amount FROM I_Buy WHERE BillNo = '" + numbers.at(1) + "'"), 6, 1e-9)
        << "the line takes the order's price";

    struct Case {
        const char* what;
        QString bill;
        QString err;
    };
    // BO-3 belongs to supplier 00002, and BO-1 is already finished. Taking 11 from BO-2's line of
    // 10 exceeds the order. Each bill is alone in its file, so file-reading refusals name the
    // first bill.
    const QList<Case> refusals = {
        {"another supplier's order",
         R"({"bill": "Buy", "head": {"Supplier": "00001", "Store": "01"}, "pick": "BO-3"})",
         "第1张单据：单据“BO-3”不是该供应商未完成的源单。"},
        {"a finished order",
         R"({"bill": "Buy", "head": {"Supplier": "00001", "Store": "01"}, "pick": "BO-1"})",
         "第1张单据：单据“BO-1”不是该供应商未完成的源单。"},
        {"a line of another supplier", R"({"bill": "Buy", "head": {"Supplier": "00001", "Store": "01"},
            "lines": [{"OrderBillNo": "BO-3", "OrderItemNo": 1}]})",
         "第1张单据：第1行：源单“BO-3”第1行不属于该供应商、不存在或已完成。"},
        {"more than ordered", R"({"bill": "Buy", "head": {"Supplier": "00001", "Store": "01"},
            "lines": [{"OrderBillNo": "BO-2", "OrderItemNo": 1, "Quantity": 11}]})",
         "进货数量不能大于订货数量！"},
    };
    const int buys = count("SELECT count(*) FROM I_Buy");
    for (const Case& c : refusals) {
        r = post("[" + c.bill + "]");
        EXPECT_EQ(r.status, 1) << c.what;
        EXPECT_TRUE(r.err.startsWith(c.err)) << c.what << ": " << r.err.toStdString();
        EXPECT_EQ(r.out, "") << c.what;
    }
    // No refusal may add a purchase or change the 4 already taken from BO-2.
    EXPECT_EQ(count("SELECT count(*) FROM I_Buy"), buys);
    EXPECT_DOUBLE_EQ(num("SELECT TakeQty FROM I_BOrderDetail WHERE BillNo = 'BO-2'"), 4);
}

TEST_P(AdminBillsTest, QuestionsNeedYesAndRightsApply) {
    // A bill dated thirty days ahead raises a question. Without --yes it is answered no, the run
    // exits 1, and nothing is stored.
    const QString later = QDate::currentDate().addDays(30).toString(Qt::ISODate);
    const QString bill = R"([{"bill": "Buy", "head": {"Supplier": "00001", "Store": "01", "BillDate": ")" +
                         later + R"("}, "lines": [{"Goods": "000001"}]}])";
    AdminRun r = post(bill);
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.startsWith("问题（自动回答“否”）：")) << r.err.toStdString();
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(count("SELECT count(*) FROM I_Buy"), 0);

    // The same file posted with --yes is stored under the later date it gives.
    r = post(bill, {"--yes"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(m_conn->scalar("SELECT BillDate FROM I_Buy").toDate().toString(Qt::ISODate), later);

    // An operator without the purchase module's rights may not enter a bill.
    ASSERT_TRUE(m_conn->exec("INSERT INTO B_Operator (OperatorId, Code, Name, Password, SysManager) "
                             "VALUES (7, '07', '李四', '', 0)"));
    // bills1.json is this test's first file. Posted as operator 07, who has no rights in the
    // purchase module, it must be refused and leave only the one purchase.
    r = admin({"--operator", "07", "post", "d1", m_dir.filePath("bills1.json"), "--yes"});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.startsWith("第1张单据：您没有授权使用该功能！")) << r.err.toStdString();
    EXPECT_EQ(count("SELECT count(*) FROM I_Buy"), 1);
}

TEST_P(AdminBillsTest, DeleteAndRedAsTheFormDoes) {
    const double stock0 = num("SELECT Quantity FROM D_Stock WHERE GoodsId = 1 AND StoreId = 1");
    const double payable0 = num("SELECT Payable FROM B_Supplier WHERE SupplierId = 1");
    AdminRun r = post(R"([
        {"bill": "BOrder", "head": {"BillNo": "BO-1", "Supplier": "00001"},
         "lines": [{"Goods": "000001", "Quantity": 10, "Price": 2}]},
        {"bill": "Buy", "head": {"BillNo": "B-1", "Supplier": "00001", "Store": "01"},
         "lines": [{"OrderBillNo": "BO-1", "OrderItemNo": 1, "Quantity": 4}]},
        {"bill": "Buy", "head": {"BillNo": "B-2", "Supplier": "00001", "Store": "01"},
         "lines": [{"Goods": "000002"}]}])");
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    // Marking B-2 as partly paid turns it into a bill that cannot be reversed.
    ASSERT_TRUE(m_conn->exec("UPDATE I_Buy SET TakeAmount = 1 WHERE BillNo = 'B-2'"));

    struct Case {
        QStringList args;
        QString err;
    };
    // The refusals are as follows. BO-1 has been received from by B-1. Orders cannot be reversed
    // at all. B-2 now carries a payment. B-9 does not exist. Delete and red without --yes are
    // answered no. Operator 07 lacks the right. None of them may print a number or remove a bill.
    const QList<Case> refusals = {
        {{"delete", "d1", "BOrder", "BO-1", "--yes"}, "该单已发生了收货业务，不能删除！"},
        {{"red", "d1", "BOrder", "BO-1", "--yes"}, "该类单据不能冲红。"},
        {{"red", "d1", "Buy", "B-2", "--yes"}, "该单已发生付款业务，不能冲红！"},
        {{"delete", "d1", "Buy", "B-9", "--yes"}, "单据“B-9”不存在。"},
        {{"delete", "d1", "Buy", "B-1"}, "问题（自动回答“否”）：单据被删除将不能恢复，您真的要删除该单吗？"},
        {{"red", "d1", "Buy", "B-1"}, "问题（自动回答“否”）：要冲红单据“B-1”吗？"},
        {{"--operator", "07", "delete", "d1", "Buy", "B-1", "--yes"}, "您没有授权使用该功能！"},
    };
    // Operator 07 is added after the cases are listed but before any of them runs; it has no
    // manager flag and no rights.
    ASSERT_TRUE(m_conn->exec("INSERT INTO B_Operator (OperatorId, Code, Name, Password, SysManager) "
                             "VALUES (7, '07', '李四', '', 0)"));
    for (const Case& c : refusals) {
        r = admin(c.args);
        EXPECT_EQ(r.status, 1) << c.args.join(' ').toStdString();
        EXPECT_TRUE(r.err.startsWith(c.err)) << c.args.join(' ').toStdString() << ": " << r.err.toStdString();
        EXPECT_EQ(r.out, "");
    }
    EXPECT_EQ(count("SELECT count(*) FROM I_Buy"), 2);
    EXPECT_EQ(count("SELECT count(*) FROM I_BOrder"), 1);

    // Reversing B-1 stores a new bill and prints only its number. The reversal takes back B-1's 4
    // units and its take of BO-1, and it leaves the payable raised by B-2's amount alone.
    r = admin({"red", "d1", "Buy", "B-1", "--yes"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const QString redNo = r.out.trimmed();
    EXPECT_EQ(r.out, redNo + "\n");
    EXPECT_DOUBLE_EQ(num("SELECT Quantity FROM D_Stock WHERE GoodsId = 1 AND StoreId = 1"), stock0);
    EXPECT_DOUBLE_EQ(num("SELECT TakeQty FROM I_BOrderDetail WHERE BillNo = 'BO-1'"), 0);
    EXPECT_NEAR(num("SELECT Payable FROM B_Supplier WHERE SupplierId = 1"),
                payable0 + num("SELECT Amount FROM I_Buy WHERE BillNo = 'B-2'"), 1e-9);

    // Deleting the reversal gives the purchase's effects back; then the order may go.
    r = admin({"delete", "d1", "Buy", redNo, "--yes"});
    // A successful delete prints nothing on standard output.
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "");
    // Deleting the reversal restores B-1's effects: 4 units in stock and 4 taken from BO-1.
    EXPECT_DOUBLE_EQ(num("SELECT Quantity FROM D_Stock WHERE GoodsId = 1 AND StoreId = 1"), stock0 + 4);
    EXPECT_DOUBLE_EQ(num("SELECT TakeQty FROM I_BOrderDetail WHERE BillNo = 'BO-1'"), 4);
    // Once B-1 is deleted, BO-1 has nothing received from it, so the order can be deleted too and
    // stock returns to where the test started.
    EXPECT_EQ(admin({"delete", "d1", "Buy", "B-1", "--yes"}).status, 0);
    r = admin({"delete", "d1", "BOrder", "BO-1", "--yes"});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(count("SELECT count(*) FROM I_BOrder"), 0);
    EXPECT_DOUBLE_EQ(num("SELECT Quantity FROM D_Stock WHERE GoodsId = 1 AND StoreId = 1"), stock0);
}

// A purchase B-1 of supplier 00001 with line 1 taken from order BO-1 (4 of 10) and line 2 entered by
// code, and a return offsetting 1 of line 1 against the payable.
class AdminModifyTest : public AdminBillsTest {
protected:
    void SetUp() override {
        AdminBillsTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // These starting figures are read before SetUp posts its bills. Goods 3 may have no stock
        // row in store 1, hence the COALESCE to 0.
        stock1 = num("SELECT Quantity FROM D_Stock WHERE GoodsId = 1 AND StoreId = 1");
        stock2 = num("SELECT Quantity FROM D_Stock WHERE GoodsId = 2 AND StoreId = 1");
        stock3 = num("SELECT COALESCE(sum(Quantity), 0) FROM D_Stock WHERE GoodsId = 3 AND StoreId = 1");
        payable0 = num("SELECT Payable FROM B_Supplier WHERE SupplierId = 1");
        const AdminRun r = post(R"([
            {"bill": "BOrder", "head": {"BillNo": "BO-1", "Supplier": "00001"},
             "lines": [{"Goods": "000001", "Quantity": 10, "Price": 2}]},
            {"bill": "Buy", "head": {"BillNo": "B-1", "Supplier": "00001", "Store": "01", "Memo": "原单"},
             "lines": [{"OrderBillNo": "BO-1", "OrderItemNo": 1, "Quantity": 4},
                       {"Goods": "000002", "Quantity": 3, "Price": 1}]},
            {"bill": "BReturn", "head": {"BillNo": "R-1", "Supplier": "00001", "Store": "01", "IsRCash": 0},
             "lines": [{"BuyBillNo": "B-1", "BuyItemNo": 1, "Quantity": 1}]}])");
        ASSERT_EQ(r.status, 0) << r.err.toStdString();
    }
    // The payload is written to modify1.json, modify2.json and so on from the shared counter. The
    // flags default to --yes, and a non-empty op is placed before the command as --operator.
    AdminRun modify(const QString& kind, const QString& billNo, const QString& json,
                    const QStringList& flags = {"--yes"}, const QString& op = {}) {
        const QString path = m_dir.filePath(QStringLiteral("modify%1.json").arg(++m_files));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(json.toUtf8());
        f.close();
        QStringList args;
        if (!op.isEmpty()) args << "--operator" << op;
        return admin(args << "modify"
                          << "d1" << kind << billNo << path << flags);
    }
    // Every row a purchase's modification may touch, as text.
    QString snapshot() {
        QString out;
        // Every query is ordered, and cells are joined with | and rows with newlines, so two
        // snapshots compare as plain text.
        for (const char* sql :
             {"SELECT * FROM I_Buy ORDER BY BillNo", "SELECT * FROM I_BuyDetail ORDER BY BillNo, ItemNo",
              "SELECT * FROM I_BOrder ORDER BY BillNo",
              "SELECT * FROM I_BOrderDetail ORDER BY BillNo, ItemNo",
              "SELECT GoodsId, StoreId, Quantity FROM D_Stock ORDER BY GoodsId, StoreId",
              "SELECT GoodsId, CPrice FROM B_Goods ORDER BY GoodsId",
              "SELECT SupplierId, Payable FROM B_Supplier ORDER BY SupplierId"}) {
            auto q = m_conn->query(sql);
            if (!q) return "error";
            while (q->next())
                for (int i = 0; i < q->record().count(); ++i)
                    out += q->value(i).toString() + (i + 1 < q->record().count() ? "|" : "\n");
        }
        return out;
    }
    double stock1 = 0, stock2 = 0, stock3 = 0, payable0 = 0;
};

TEST_P(AdminModifyTest, ModifiedPurchaseMovesStockPayableAndOrderKeepingTheLineLinks) {
    const AdminRun r = modify("Buy", "B-1", R"({"bill": "Buy", "head": {"Memo": "改过"},
        "lines": [{"ItemNo": 1, "Quantity": 6}, {"Goods": "000003", "Quantity": 2, "Price": 5}]})");
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "B-1\n");
    EXPECT_EQ(r.err, "");

    // Line 2 is gone, line 1 holds 6 (less the 1 returned), the new line is numbered after the highest.
    EXPECT_DOUBLE_EQ(num("SELECT Quantity FROM D_Stock WHERE GoodsId = 1 AND StoreId = 1"), stock1 + 6 - 1);
    // Goods 2 loses the 3 units of the dropped line, bringing it back to where it stood before
    // SetUp posted.
    EXPECT_DOUBLE_EQ(num("SELECT Quantity FROM D_Stock WHERE GoodsId = 2 AND StoreId = 1"), stock2);
    EXPECT_DOUBLE_EQ(num("SELECT Quantity FROM D_Stock WHERE GoodsId = 3 AND StoreId = 1"), stock3 + 2);
    // The head amount is 6 × 2 + 2 × 5 = 22.
    EXPECT_NEAR(num("SELECT Amount FROM I_Buy WHERE BillNo = 'B-1'"), 6 * 2 + 2 * 5, 1e-9);
    // The payable is the purchase's new 22 less the return's 2 (1 unit at price 2), which was set
    // against it.
    EXPECT_NEAR(num("SELECT Payable FROM B_Supplier WHERE SupplierId = 1"), payable0 + 22 - 2, 1e-9);
    EXPECT_EQ(m_conn->scalar("SELECT Memo FROM I_Buy WHERE BillNo = 'B-1'").toString(), "改过");
    EXPECT_EQ(count("SELECT count(*) FROM I_BuyDetail WHERE BillNo = 'B-1'"), 2);
    EXPECT_EQ(count("SELECT GoodsId FROM I_BuyDetail WHERE BillNo = 'B-1' AND ItemNo = 3"), 3);

    // The kept line keeps its order link and returned quantity; the order follows the new quantity.
    EXPECT_EQ(
        m_conn->scalar("SELECT OrderBillNo FROM I_BuyDetail WHERE BillNo = 'B-1' AND ItemNo = 1").toString(),
        "BO-1");
    // count returns the scalar, so this checks that OrderItemNo is still 1.
    EXPECT_EQ(count("SELECT OrderItemNo FROM I_BuyDetail WHERE BillNo = 'B-1' AND ItemNo = 1"), 1);
    EXPECT_DOUBLE_EQ(num("SELECT ReturnQty FROM I_BuyDetail WHERE BillNo = 'B-1' AND ItemNo = 1"), 1);
    EXPECT_NEAR(num("SELECT ReturnAmount FROM I_Buy WHERE BillNo = 'B-1'"), 2, 1e-9);
    // BO-1 now has 6 of its 10 taken, which leaves it open.
    EXPECT_DOUBLE_EQ(num("SELECT TakeQty FROM I_BOrderDetail WHERE BillNo = 'BO-1'"), 6);
    EXPECT_EQ(count("SELECT IsFinish FROM I_BOrder WHERE BillNo = 'BO-1'"), 0);

    // Taking the rest of the order finishes it.
    ASSERT_EQ(modify("Buy", "B-1", R"({"lines": [{"ItemNo": 1, "Quantity": 10}, {"ItemNo": 3}]})").status, 0);
    EXPECT_DOUBLE_EQ(num("SELECT TakeQty FROM I_BOrderDetail WHERE BillNo = 'BO-1'"), 10);
    EXPECT_EQ(count("SELECT IsFinish FROM I_BOrder WHERE BillNo = 'BO-1'"), 1);
    EXPECT_DOUBLE_EQ(num("SELECT Quantity FROM D_Stock WHERE GoodsId = 3 AND StoreId = 1"), stock3 + 2);
}

TEST_P(AdminModifyTest, RefusalLeavesTheStoredBillUnchanged) {
    ASSERT_TRUE(m_conn->exec("INSERT INTO B_Operator (OperatorId, Code, Name, Password, SysManager) "
                             "VALUES (7, '07', '李四', '', 0)"));
    // B-2, a plain one-line purchase with no order and no return, is the target of the case that
    // sends an empty lines array.
    const AdminRun plain = post(R"([{"bill": "Buy", "head": {"BillNo": "B-2", "Supplier": "00001", "Store": "01"},
        "lines": [{"Goods": "000002", "Quantity": 1, "Price": 1}]}])");
    ASSERT_EQ(plain.status, 0) << plain.err.toStdString();
    struct Case {
        const char* what;
        QString kind;
        QString billNo;
        QString json;
        QStringList flags;
        QString err;
        // An empty op means the command runs without --operator.
        QString op = {};
    };
    const QList<Case> cases = {
        {"below the returned quantity",
         "Buy",
         "B-1",
         R"({"lines": [{"ItemNo": 1, "Quantity": 0.5}]})",
         {"--yes"},
         "进货数量不能小于已退货数量！"},
        {"more than ordered",
         "Buy",
         "B-1",
         R"({"lines": [{"ItemNo": 1, "Quantity": 11}]})",
         {"--yes"},
         "进货数量不能大于订货数量！"},
        {"other goods on a line from an order",
         "Buy",
         "B-1",
         R"({"lines": [{"ItemNo": 1, "Goods": "000002"}]})",
         {"--yes"},
         "第1行：货品与源单行的货品不同。"},
        {"no such stored line",
         "Buy",
         "B-1",
         R"({"lines": [{"ItemNo": 1}, {"ItemNo": 9, "Quantity": 1}]})",
         {"--yes"},
         "第2行：单据“B-1”没有第9行。"},
        {"a new number",
         "Buy",
         "B-1",
         R"({"head": {"BillNo": "B-9"}, "lines": [{"ItemNo": 1}]})",
         {"--yes"},
         "单据编号不能修改。"},
        {"a failed validation", "Buy", "B-2", R"({"lines": []})", {"--yes"}, "单据明细不能为空！"},
        {"a line a return took goods back from dropped", "Buy", "B-1", R"({"lines": [{"ItemNo": 2}]})", {"--yes"},
         "已发生了退货业务,不能删除！"},
        {"an order line received from",
         "BOrder",
         "BO-1",
         R"({"lines": [{"Goods": "000002"}]})",
         {"--yes"},
         "已发生了收货业务,不能删除！"},
        {"no such bill", "Buy", "B-9", R"({"lines": [{"Goods": "000002"}]})", {"--yes"}, "单据“B-9”不存在。"},
        {"another kind in the file",
         "Buy",
         "B-1",
         R"({"bill": "BReturn", "lines": [{"ItemNo": 1}]})",
         {"--yes"},
         "文件中的单据类型“BReturn”与命令的“Buy”不同。"},
        {"without --yes",
         "Buy",
         "B-1",
         R"({"lines": [{"ItemNo": 1, "Quantity": 6}]})",
         {},
         "问题（自动回答“否”）：要修改单据“B-1”吗？"},
        {"without the right",
         "Buy",
         "B-1",
         R"({"lines": [{"ItemNo": 1, "Quantity": 6}]})",
         {"--yes"},
         "您没有授权使用该功能！",
         "07"},
    };
    // A single snapshot taken before all the cases serves as the baseline for every one of them,
    // so a partial write left by any case would also show in the later comparisons.
    const QString before = snapshot();
    for (const Case& c : cases) {
        const AdminRun r = modify(c.kind, c.billNo, c.json, c.flags, c.op);
        EXPECT_EQ(r.status, 1) << c.what;
        EXPECT_TRUE(r.err.startsWith(c.err)) << c.what << ": " << r.err.toStdString();
        EXPECT_EQ(r.out, "") << c.what;
        EXPECT_EQ(snapshot(), before) << c.what;
    }
}

// Payments and receipts from the tool: lines naming the bills they settle, the automatic allocation
// over picked bills, the refusals of the form, deletion and red reversal. Supplier 00002 and client
// 00004 get bills dated after the demo's so that they come last in the open-bill list.
TEST_P(AdminBillsTest, PaymentsAndReceiptsSettleTheBillsTheyName) {
    // The three purchases are dated ahead of the demo's bills, so they come last among supplier
    // 00002's open bills. --yes answers the question about a late date.
    AdminRun r = post(R"([
        {"bill": "Buy", "head": {"BillNo": "P-1", "BillDate": "2027-01-05", "Supplier": "00002", "Store": "01"},
         "lines": [{"Goods": "000001", "Quantity": 1, "Price": 100}]},
        {"bill": "Buy", "head": {"BillNo": "P-2", "BillDate": "2027-01-05", "Supplier": "00002", "Store": "01"},
         "lines": [{"Goods": "000001", "Quantity": 1, "Price": 200}]},
        {"bill": "Buy", "head": {"BillNo": "P-3", "BillDate": "2027-01-06", "Supplier": "00002", "Store": "01"},
         "lines": [{"Goods": "000001", "Quantity": 1, "Price": 50}]}])",
             {"--yes"}); // dated ahead: the question of a late date is answered
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    // Sales S-1 (120) and S-2 (80) of client 4 are inserted directly as open bills with nothing
    // taken or returned, so the receipt below has something to settle.
    for (const auto& [no, amount] : {std::pair{"S-1", 120}, std::pair{"S-2", 80}})
        ASSERT_TRUE(m_conn->exec(
            QStringLiteral("INSERT INTO O_Sale1 (BillNo, BillDate, ClientId, StoreId, Amount, TakeAmount, "
                           "ReturnAmount) VALUES ('%1', '2027-01-05', 4, 1, %2, 0, 0)")
                .arg(QLatin1String(no))
                .arg(amount)));
    const double payable0 = num("SELECT Payable FROM B_Supplier WHERE SupplierId = 2");
    const double bank0 = num("SELECT Amount FROM B_Bank WHERE BankID = 1");

    // F-1 pays 250 over P-1, P-2 and P-3 with allocate, filling them in order: 100 to P-1, 150 of
    // P-2's 200 and 0 to P-3, still as three lines. F-2 is an 80 prepayment. C-1 collects 150 by
    // naming S-2 (80) and S-1 (70).
    r = post(R"([{"bill": "Pay", "head": {"BillNo": "F-1", "Supplier": "00002", "PayStyle": "应付款",
                   "Amount": 250, "Bank": "01"}, "pick": ["P-1", "P-2", "P-3"], "allocate": true},
                 {"bill": "Pay", "head": {"BillNo": "F-2", "Supplier": "00002", "PayStyle": "预付款",
                   "Amount": 80, "Bank": "01"}},
                 {"bill": "Charge", "head": {"BillNo": "C-1", "Client": "00004", "ChargeStyle": "应收款",
                   "Amount": 150, "Bank": "01"}, "lines": [{"RBillNo": "S-2", "Amount": 80},
                   {"RBillNo": "S-1", "Amount": 70, "Memo": "部分"}]}])");
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "F-1\nF-2\nC-1\n");
    EXPECT_DOUBLE_EQ(num("SELECT TakeAmount FROM I_Buy WHERE BillNo = 'P-1'"), 100);
    EXPECT_DOUBLE_EQ(num("SELECT TakeAmount FROM I_Buy WHERE BillNo = 'P-2'"), 150);
    EXPECT_EQ(count("SELECT count(*) FROM I_PayDetail WHERE BillNo = 'F-1'"), 3);
    EXPECT_DOUBLE_EQ(num("SELECT Amount FROM I_PayDetail WHERE BillNo = 'F-1' AND RBillNo = 'P-3'"), 0);
    EXPECT_DOUBLE_EQ(num("SELECT Payable FROM B_Supplier WHERE SupplierId = 2"), payable0 - 250);
    EXPECT_DOUBLE_EQ(num("SELECT PrePay FROM B_Supplier WHERE SupplierId = 2"), 80);
    EXPECT_DOUBLE_EQ(num("SELECT TakeAmount FROM O_Sale1 WHERE BillNo = 'S-1'"), 70);
    EXPECT_DOUBLE_EQ(num("SELECT TakeAmount FROM O_Sale1 WHERE BillNo = 'S-2'"), 80);
    // The bank account pays out 250 and 80 and takes in the 150 received.
    EXPECT_DOUBLE_EQ(num("SELECT Amount FROM B_Bank WHERE BankID = 1"), bank0 - 250 - 80 + 150);

    struct Case {
        const char* what;
        QString bill;
        QString err;
    };
    // P-2 has only 50 left open, so 60 is refused. P-3 is not supplier 00001's. The lines total 50
    // against a head of 60. The remaining cases cover a missing amount, a missing account, a line
    // without RBillNo, allocate given beside lines, and allocate on a purchase.
    const QList<Case> refusals = {
        {"above the open amount",
         R"({"bill": "Pay", "head": {"Supplier": "00002", "PayStyle": "应付款", "Amount": 60, "Bank": "01"},
             "lines": [{"RBillNo": "P-2", "Amount": 60}]})",
         "本次付款不能大于未付金额！"},
        {"not the supplier's",
         R"({"bill": "Pay", "head": {"Supplier": "00001", "PayStyle": "应付款", "Amount": 10, "Bank": "01"},
             "lines": [{"RBillNo": "P-3", "Amount": 10}]})",
         "第2张单据：第1行：“P-3”不是该供应商未结清的进货单，或已在明细中。"},
        {"amount differs",
         R"({"bill": "Charge", "head": {"Client": "00004", "ChargeStyle": "应收款", "Amount": 60, "Bank": "01"},
             "lines": [{"RBillNo": "S-1", "Amount": 50}]})",
         "收款金额必须与收款明细的总金额相等！"},
        {"no amount", R"({"bill": "Pay", "head": {"Supplier": "00002", "PayStyle": "直接付款", "Bank": "01"}})",
         "未输入付款金额！"},
        {"direct without account", R"({"bill": "Charge", "head": {"Client": "00004", "ChargeStyle": "直接收款",
             "Amount": 5}})",
         "收款帐户不能为空！"},
        {"line without a bill",
         R"({"bill": "Pay", "head": {"Supplier": "00002", "PayStyle": "应付款", "Amount": 5, "Bank": "01"},
             "lines": [{"Amount": 5}]})",
         "第2张单据：第1行缺少 RBillNo。"},
        {"allocate beside lines",
         R"({"bill": "Pay", "head": {"Supplier": "00002", "PayStyle": "应付款", "Amount": 5, "Bank": "01"},
             "lines": [{"RBillNo": "P-3", "Amount": 5}], "allocate": true})",
         "第2张单据：allocate 只能用于不给出 lines 的单据。"},
        {"allocate on a purchase", R"({"bill": "Buy", "head": {"Supplier": "00001", "Store": "01"},
             "lines": [{"Goods": "000001"}], "allocate": true})",
         "第2张单据：未知的成员“allocate”。"},
    };
    for (const Case& c : refusals) {
        const int pays = count("SELECT count(*) FROM I_Pay");
        const int charges = count("SELECT count(*) FROM O_Charge");
        // kGoodBuy is posted first, so file-reading refusals name the second bill. The assertions
        // check only that no payment or receipt was added.
        r = post("[" + kGoodBuy + "," + c.bill + "]");
        EXPECT_EQ(r.status, 1) << c.what;
        EXPECT_NE(r.err.indexOf(c.err), -1) << c.what << ": " << r.err.toStdString();
        EXPECT_EQ(count("SELECT count(*) FROM I_Pay"), pays) << c.what;
        EXPECT_EQ(count("SELECT count(*) FROM O_Charge"), charges) << c.what;
    }

    // The reversal of F-2 is stored with an amount of -80 and brings the prepayment back to 0.
    r = admin({"red", "d1", "Pay", "F-2", "--yes"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_DOUBLE_EQ(num("SELECT Amount FROM I_Pay WHERE BillNo = '" + r.out.trimmed() + "'"), -80);
    EXPECT_DOUBLE_EQ(num("SELECT PrePay FROM B_Supplier WHERE SupplierId = 2"), 0);
    // Deleting F-1 clears what it took from P-2, restores the payable and returns 250 to the bank.
    // With F-2 and its reversal cancelling out, only C-1's 150 remains on top of the starting
    // balance.
    r = admin({"delete", "d1", "Pay", "F-1", "--yes"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_DOUBLE_EQ(num("SELECT TakeAmount FROM I_Buy WHERE BillNo = 'P-2'"), 0);
    EXPECT_DOUBLE_EQ(num("SELECT Payable FROM B_Supplier WHERE SupplierId = 2"), payable0);
    EXPECT_DOUBLE_EQ(num("SELECT Amount FROM B_Bank WHERE BankID = 1"), bank0 + 150);
}

JXC_INSTANTIATE_BACKENDS(AdminBillsTest);
JXC_INSTANTIATE_BACKENDS(AdminModifyTest);

} // namespace
