/*
 * Drives the admin tool's post, red and delete commands on sales bills and checks the database
 * afterwards. Each test writes its JSON bills through post() to a numbered file in the fixture's
 * directory and runs the tool. It then reads the exit status, standard output (the new bill
 * numbers) and standard error, and queries the set through m_conn to see what was or was not
 * saved. SetUp makes the demo set before any test posts.
 */
#include "AdminFixture.h"

#include <QFile>

using namespace jxc;
using namespace jxc::test;

namespace {

// Sales bills posted through jxc-admin on the demo set's master data: clients 00001 to 00006, store 01,
// goods 000001 to 000049.
class AdminSalesTest : public AdminTest {
protected:
    // Returns early when the base set-up skipped the backend or failed fatally, so makeSet runs
    // only after a base set-up that went through.
    void SetUp() override {
        AdminTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        makeSet();
    }
    // The counter is incremented first, so each call writes a new name: sales1.json, sales2.json
    // and so on. The file is closed before the tool reads it, and extra flags such as --yes follow
    // the path on the command line.
    AdminRun post(const QString& json, const QStringList& flags = {}) {
        const QString path = m_dir.filePath(QStringLiteral("sales%1.json").arg(++m_files));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(json.toUtf8());
        f.close();
        return admin(QStringList{"post", "d1", path} << flags);
    }
    // Reads the first value of a query as a double, for amounts and ids alike.
    double num(const QString& sql) { return m_conn->scalar(sql).toDouble(); }
    int m_files = 0;
};

// Client 00004 may owe 5000: a sale taking it over is asked about and saved only with --yes.
TEST_P(AdminSalesTest, CreditQuestionAnsweredYesOnlyWithYes) {
    // Starts from a known balance of 4900 owed and no advance. The sale below adds 5 × 40 = 200,
    // which would take the debt to 5100, past the 5000 the client may owe.
    ASSERT_TRUE(m_conn->exec("UPDATE B_Client SET Receive = 4900, PreReceive = 0 WHERE Code = '00004'"));
    const QString sale = R"([{"bill": "Sale1", "head": {"Client": "00004", "Store": "01"},
        "lines": [{"Goods": "000011", "Quantity": 5, "Price": 40}]}])";
    const int before = count("SELECT count(*) FROM O_Sale1");
    // Without --yes the question goes to standard error and the tool exits 1. Neither the bill
    // table nor the client's balance may change.
    AdminRun r = post(sale);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.indexOf("客户欠款金额已经超过其信用额度, 是否继续？"), -1) << r.err.toStdString();
    EXPECT_EQ(count("SELECT count(*) FROM O_Sale1"), before);
    EXPECT_DOUBLE_EQ(num("SELECT Receive FROM B_Client WHERE Code = '00004'"), 4900);

    // The same file posted with --yes saves: there is one more bill, and the balance rises by 200
    // to 5100.
    r = post(sale, {"--yes"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(count("SELECT count(*) FROM O_Sale1"), before + 1);
    EXPECT_DOUBLE_EQ(num("SELECT Receive FROM B_Client WHERE Code = '00004'"), 5100);
    // The printed bill number picks the new row. Its term days are not in the JSON, so they must
    // come from the client.
    EXPECT_DOUBLE_EQ(num("SELECT TermDays FROM O_Sale1 WHERE BillNo = '" + r.out.trimmed() + "'"), 30)
        << "the client's terms";
}

// A whole order picked up, a return naming a cash sale's line, and the refusals of sources that are not
// the client's or members the tool may not give.
TEST_P(AdminSalesTest, SourcesByPickAndByLine) {
    // A sales order for client 00002. Its number, printed on standard output, is picked up below.
    AdminRun r = post(R"([{"bill": "SOrder", "head": {"Client": "00002", "ExeMan": "00002"},
        "lines": [{"Goods": "000018", "Quantity": 4, "Price": 18}]}])");
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const QString order = r.out.trimmed();
    // Picking the order for a different client is refused with exit 1, and the message names the
    // order.
    r = post(QStringLiteral(R"([{"bill": "Sale1", "head": {"Client": "00001", "Store": "01"}, "pick": "%1"}])")
                 .arg(order));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.indexOf(QStringLiteral("单据“%1”不是该客户未完成的源单。").arg(order)), -1)
        << r.err.toStdString();
    r = post(QStringLiteral(R"([{"bill": "Sale1", "head": {"Client": "00002", "Store": "01"}, "pick": "%1"}])")
                 .arg(order));
    // For its own client the pick takes the whole order. The order is marked finished, and the
    // sale carries the order's ExeMan, which is employee id 2 for code 00002.
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(num("SELECT IsFinish FROM O_SOrder WHERE BillNo = '" + order + "'"), 1);
    EXPECT_EQ(num("SELECT ExeManId FROM O_Sale1 WHERE BillNo = '" + r.out.trimmed() + "'"), 2);

    // A cash sale (a price below cost only warns) and a return naming its second line.
    r = post(R"([{"bill": "Sale2", "head": {"BillNo": "XK01", "Client": "00004", "Store": "01", "Bank": "01"},
        "lines": [{"Goods": "000001", "Quantity": 2, "Price": 0.5}, {"Goods": "000002", "Quantity": 10, "Price": 4.8}]}])");
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_NE(r.err.indexOf("请注意：销售单价小于成本价！"), -1) << "the warning is shown";
    r = post(R"([{"bill": "SReturn", "head": {"Client": "00004", "Store": "01", "IsRCash": 0},
        "lines": [{"SaleBillNo": "XK01", "SaleItemNo": 2, "Quantity": 3}]}])");
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_DOUBLE_EQ(num("SELECT ReturnQty FROM O_Sale2Detail WHERE BillNo = 'XK01' AND ItemNo = 2"), 3);
    EXPECT_DOUBLE_EQ(num("SELECT Price FROM O_SReturnDetail WHERE BillNo = '" + r.out.trimmed() + "'"), 4.8);

    // Each case is a bill the tool must refuse, together with a part of the message it must print.
    struct Case {
        const char* json;
        const char* message;
    };
    // The cases are a return naming a line of another client's sale, a cash sale giving a line's
    // cost price, and a credit sale giving the head's TakeAmount, which receipts set as the
    // deletion test below shows.
    for (const Case& c : {
             Case{R"([{"bill": "SReturn", "head": {"Client": "00001", "Store": "01", "IsRCash": 0},
                "lines": [{"SaleBillNo": "XK01", "SaleItemNo": 1, "Quantity": 1}]}])",
                  "第1行：源单“XK01”第1行不属于该客户、不存在或已完成。"},
             Case{R"([{"bill": "Sale2", "head": {"Client": "00004", "Store": "01", "Bank": "01"},
                "lines": [{"Goods": "000011", "Quantity": 1, "Price": 40, "CPrice": 1}]}])",
                  "第1行不能给出成员“CPrice”。"},
             Case{R"([{"bill": "Sale1", "head": {"Client": "00004", "Store": "01", "TakeAmount": 5},
                "lines": [{"Goods": "000011", "Quantity": 1, "Price": 40}]}])",
                  "表头不能给出成员“TakeAmount”。"},
         }) {
        r = post(c.json);
        EXPECT_EQ(r.status, 1) << c.message;
        EXPECT_NE(r.err.indexOf(QString::fromUtf8(c.message)), -1) << r.err.toStdString();
    }
}

// Reversing a credit sale through the tool; a sale with money received refuses to be reversed.
TEST_P(AdminSalesTest, RedOfACreditSale) {
    // Two credit sales for client 00002: XS01 for 10 × 3 = 30 and XS02 for 1 × 3 = 3.
    AdminRun r = post(R"([{"bill": "Sale1", "head": {"BillNo": "XS01", "Client": "00002", "Store": "01"},
        "lines": [{"Goods": "000002", "Quantity": 10, "Price": 3}]},
        {"bill": "Sale1", "head": {"BillNo": "XS02", "Client": "00002", "Store": "01"},
        "lines": [{"Goods": "000002", "Quantity": 1, "Price": 3}]}])");
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const double receive = num("SELECT Receive FROM B_Client WHERE Code = '00002'");
    // Reversing XS01 lowers the client's receivable by its 30. EXPECT_NEAR absorbs floating error
    // in the subtraction.
    r = admin({"red", "d1", "Sale1", "XS01", "--yes"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_NEAR(num("SELECT Receive FROM B_Client WHERE Code = '00002'"), receive - 30, 1e-9);
    // Marks XS02 as partly collected directly in the table, which is enough for the tool to refuse
    // to reverse it.
    ASSERT_TRUE(m_conn->exec("UPDATE O_Sale1 SET TakeAmount = 1 WHERE BillNo = 'XS02'"));
    r = admin({"red", "d1", "Sale1", "XS02", "--yes"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.indexOf("该单已发生收款业务，不能冲红！"), -1) << r.err.toStdString();
}

// A credit sale a receipt collected on is not deleted by the tool (exit 1, the receipt named, nothing
// changed) until the receipt is deleted first.
TEST_P(AdminSalesTest, DeletingACollectedSaleIsRefused) {
    // A credit sale of 10 × 10 = 100 and, in the same file, a receipt of 60 allocated to it
    // through RBillNo. The receipt sets the sale's TakeAmount to 60.
    AdminRun r = post(R"([{"bill": "Sale1", "head": {"BillNo": "XS01", "Client": "00002", "Store": "01"},
        "lines": [{"Goods": "000002", "Quantity": 10, "Price": 10}]},
        {"bill": "Charge", "head": {"BillNo": "SK01", "Client": "00002", "ChargeStyle": "应收款", "Amount": 60,
         "Bank": "01"}, "lines": [{"RBillNo": "XS01", "Amount": 60}]}])");
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    // While the receipt stands, delete exits 1 and names the receipt SK01. The sale and its
    // collected 60 stay in place.
    r = admin({"delete", "d1", "Sale1", "XS01", "--yes"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.indexOf("该单已发生了收款业务，不能删除！"), -1) << r.err.toStdString();
    EXPECT_NE(r.err.indexOf("SK01"), -1) << r.err.toStdString();
    EXPECT_EQ(count("SELECT count(*) FROM O_Sale1 WHERE BillNo = 'XS01'"), 1);
    EXPECT_DOUBLE_EQ(num("SELECT TakeAmount FROM O_Sale1 WHERE BillNo = 'XS01'"), 60);

    // Deleting the receipt first clears the way, and the sale then deletes with exit 0.
    r = admin({"delete", "d1", "Charge", "SK01", "--yes"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    r = admin({"delete", "d1", "Sale1", "XS01", "--yes"});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(count("SELECT count(*) FROM O_Sale1 WHERE BillNo = 'XS01'"), 0);
}

} // namespace

JXC_INSTANTIATE_BACKENDS(AdminSalesTest);
