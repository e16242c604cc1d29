/*
 * Posts, modifies, reverses and deletes other stock in/out bills, client purchase records,
 * expenses, income, account transfers and stored-value card top-ups through the admin tool. Stock,
 * account and card balances are then read from the set. post() writes the JSON to a numbered file
 * and adds --yes, so any question the tool asks is answered; a refusal shows as exit 1 with the
 * message on standard error. Balances are read before and after, so each check is a difference
 * from the demo's starting figures. The refusal loops then confirm that nothing extra was saved.
 */
#include "AdminFixture.h"

#include <QFile>

using namespace jxc;
using namespace jxc::test;

namespace {

// Other stock in/out, client purchases, expenses, income and transfers through jxc-admin on the demo set:
// in/out types 001 "借进" and 003 "借出", store 01, clients 00001 and 00002, accounts 01 (cash) and 02,
// expense types 001001 and 001002, income type 002001.
class CashAdminBillsTest : public AdminTest {
protected:
    void SetUp() override {
        AdminTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        makeSet();
    }
    // Returns the path of a fresh numbered file holding the JSON. The QFile closes on return.
    QString write(const QString& json) {
        const QString path = m_dir.filePath(QStringLiteral("bills%1.json").arg(++m_files));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(json.toUtf8());
        return path;
    }
    AdminRun post(const QString& json) { return admin({"post", "d1", write(json), "--yes"}); }
    double num(const QString& sql) { return m_conn->scalar(sql).toDouble(); }
    // bank() reads an account's balance by BankID, and stock() reads goods id 1 in store id 1.
    double bank(int id) { return num(QStringLiteral("SELECT Amount FROM B_Bank WHERE BankID = %1").arg(id)); }
    double stock() { return num("SELECT Quantity FROM D_Stock WHERE GoodsId = 1 AND StoreId = 1"); }
    int m_files = 0;
};

TEST_P(CashAdminBillsTest, StockInOutPostModifyRedAndDelete) {
    const double stock0 = stock();
    // An in bill of type 001 for 5 of goods 000001 raises stock by 5 and is stored with IsIn 1.
    // Here count() reads that single flag.
    AdminRun r = post(R"([{"bill": "StockInOut", "head": {"SIOType": "001", "Store": "01", "Employ": "00003",
        "RSUnit": "友邻公司"}, "lines": [{"Goods": "000001", "Quantity": 5}]}])");
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const QString no = r.out.trimmed();
    EXPECT_DOUBLE_EQ(stock(), stock0 + 5);
    EXPECT_EQ(count("SELECT IsIn FROM D_InOut WHERE BillNo = '" + no + "'"), 1);

    // Changing the type to 003 and the quantity to 2 turns it into an out bill, so stock goes from
    // +5 to −2.
    r = admin({"modify", "d1", "StockInOut", no,
               write(R"({"head": {"SIOType": "003"}, "lines": [{"ItemNo": 1, "Quantity": 2}]})"), "--yes"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_DOUBLE_EQ(stock(), stock0 - 2) << "now an out bill of 2";

    // The reversing bill adds the 2 back. Deleting it, by the number red printed, takes the 2 out
    // again.
    r = admin({"red", "d1", "StockInOut", no, "--yes"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_DOUBLE_EQ(stock(), stock0);
    r = admin({"delete", "d1", "StockInOut", r.out.trimmed(), "--yes"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_DOUBLE_EQ(stock(), stock0 - 2);

    // Without RSUnit the bill is refused.
    r = post(R"([{"bill": "StockInOut", "head": {"SIOType": "001", "Store": "01"},
        "lines": [{"Goods": "000001", "Quantity": 5}]}])");
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.startsWith("收发单位不能为空！")) << r.err.toStdString();
}

TEST_P(CashAdminBillsTest, ClientBuyRecordsOnly) {
    const double receive0 = num("SELECT sum(Receive) FROM B_Client");
    const double stock0 = num("SELECT sum(Quantity) FROM D_Stock");
    // A client purchase only records who bought what and moves no stock or receivable. count()
    // reads DealerID here, which is 2 for dealer 00002.
    AdminRun r = post(
        R"([{"bill": "ClientBuy", "head": {"Client": "00001", "Dealer": "00002", "BuyDate": "2026-11-02"},
        "lines": [{"Goods": "000001", "Quantity": 2, "SerialNo": "SN-1"}]}])");
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const QString no = r.out.trimmed();
    EXPECT_EQ(count("SELECT DealerID FROM O_ClientBuy WHERE BillNo = '" + no + "'"), 2);
    EXPECT_DOUBLE_EQ(num("SELECT sum(Receive) FROM B_Client"), receive0);
    EXPECT_DOUBLE_EQ(num("SELECT sum(Quantity) FROM D_Stock"), stock0);

    // It cannot be reversed, but it can be deleted.
    r = admin({"red", "d1", "ClientBuy", no, "--yes"});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.startsWith("该类单据不能冲红。")) << r.err.toStdString();
    r = admin({"delete", "d1", "ClientBuy", no, "--yes"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(count("SELECT count(*) FROM O_ClientBuy"), 0);
}

TEST_P(CashAdminBillsTest, ExpenseIncomeAndTransfer) {
    const double cash0 = bank(1);
    const double bank0 = bank(2);
    // Three bills in one file: expenses of 100 + 50 = 150 from account 01, income of 80 into 02,
    // and a transfer of 500 from 01 to 02. SkipEmptyParts drops the trailing newline, so the three
    // numbers come back one per entry.
    AdminRun r = post(R"([
        {"bill": "Expense", "head": {"Bank": "01", "PayType": "01", "Employ": "00003"},
         "lines": [{"IEType": "001001", "Amount": 100}, {"IEType": "001002", "Amount": 50, "Memo": "快递"}]},
        {"bill": "Income", "head": {"Bank": "02"}, "lines": [{"IEType": "002001", "Amount": 80}]},
        {"bill": "BankInOut", "head": {"OutBank": "01", "InBank": "02", "Amount": 500}}])");
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const QStringList numbers = r.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(numbers.size(), 3);
    EXPECT_DOUBLE_EQ(num("SELECT Amount FROM C_Expense"), 150);
    EXPECT_DOUBLE_EQ(bank(1), cash0 - 150 - 500);
    EXPECT_DOUBLE_EQ(bank(2), bank0 + 80 + 500);

    // Moving the expense to account 02 gives 150 back to 01 and takes it from 02. The lines stay
    // because only the head was given.
    r = admin({"modify", "d1", "Expense", numbers.at(0), write(R"({"head": {"Bank": "02"}})"), "--yes"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_DOUBLE_EQ(bank(1), cash0 - 500);
    EXPECT_DOUBLE_EQ(bank(2), bank0 + 80 + 500 - 150);
    EXPECT_EQ(count("SELECT count(*) FROM C_ExpenseDetail"), 2) << "a head-only change keeps the lines";
    // Deleting the transfer returns the 500 to account 01.
    r = admin({"delete", "d1", "BankInOut", numbers.at(2), "--yes"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_DOUBLE_EQ(bank(1), cash0);

    struct Case {
        const char* what;
        QString bill;
        QString err;
    };
    // Errors about a member start with the bill's position; the last two rules start with their
    // message directly. The cases are an unknown type code, the type given by its column name, a
    // head amount on an expense, lines on a transfer, the same account on both sides, and a zero
    // amount.
    const QList<Case> refusals = {
        {"unknown type",
         R"({"bill": "Expense", "head": {"Bank": "01"}, "lines": [{"IEType": "999", "Amount": 1}]})",
         "第1张单据：没有编号为“999”的收支类别（第1行）。"},
        {"type by its column", R"({"bill": "Expense", "head": {"Bank": "01"},
            "lines": [{"IETypeCode": "001001", "Amount": 1}]})",
         "第1张单据：第1行不能给出成员“IETypeCode”。"},
        {"expense head amount", R"({"bill": "Expense", "head": {"Bank": "01", "Amount": 3}, "lines": []})",
         "第1张单据：表头不能给出成员“Amount”。"},
        {"transfer lines", R"({"bill": "BankInOut", "head": {"OutBank": "01", "InBank": "02", "Amount": 1},
            "lines": [{"Goods": "000001"}]})",
         "第1张单据：该类单据没有明细行。"},
        {"same account", R"({"bill": "BankInOut", "head": {"OutBank": "01", "InBank": "01", "Amount": 1}})",
         "转出帐户与转入帐户不能相同！"},
        {"zero", R"({"bill": "BankInOut", "head": {"OutBank": "01", "InBank": "02", "Amount": 0}})",
         "金额不能为0！"},
    };
    for (const Case& c : refusals) {
        r = post("[" + c.bill + "]");
        EXPECT_EQ(r.status, 1) << c.what;
        EXPECT_TRUE(r.err.startsWith(c.err)) << c.what << ": " << r.err.toStdString();
    }
    // Nothing refused was saved: one expense and no transfer remain.
    EXPECT_EQ(count("SELECT count(*) FROM C_Expense"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM C_BankInOut"), 0);
}

// Top-ups of the demo's stored-value cards: VIP0001 and VIP0002 are valid, VIP0005 is no longer valid,
// VIP0003 is an ordinary card.
TEST_P(CashAdminBillsTest, VIPTopUpPostModifyAndDelete) {
    const auto card = [&](int id) { return num(QStringLiteral("SELECT Amount FROM B_VIPCards WHERE CardId = %1").arg(id)); };
    // A top-up of 200 and a withdrawal of 50 on VIP0001 leave it at 150.
    AdminRun r = post(R"([{"bill": "VIPSaving", "head": {"Card": "VIP0001", "Amount": 200, "Employ": "00003",
        "Memo": "开卡充值"}}, {"bill": "VIPSaving", "head": {"Card": "VIP0001", "Amount": -50}}])");
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const QStringList numbers = r.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(numbers.size(), 2);
    EXPECT_DOUBLE_EQ(card(1), 150);
    EXPECT_EQ(count("SELECT EmployID FROM PosVIPSaving WHERE BillNo = '" + numbers.at(0) + "'"), 3);

    const auto modify = [&](const QString& no, const QString& json) {
        return admin({"modify", "d1", "VIPSaving", no, write(json), "--yes"});
    };
    // Lowering the top-up from 200 to 180 lowers the card by 20, to 130.
    r = modify(numbers.at(0), R"({"head": {"Amount": 180}})");
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_DOUBLE_EQ(card(1), 130);
    // Moving the 180 to the other card would leave -50 on this one, which was spent.
    r = modify(numbers.at(0), R"({"head": {"Card": "VIP0002"}})");
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains("会员卡VIP0001的卡内余额为130.00，本单使它变动-180.00，将成为-50.00")) << r.err.toStdString();
    EXPECT_DOUBLE_EQ(card(1), 130);

    // Deleting the −50 brings the card back up: 130 + 50 = 180.
    r = admin({"delete", "d1", "VIPSaving", numbers.at(1), "--yes"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_DOUBLE_EQ(card(1), 180);
    // Moving the top-up to VIP0002 while setting it to 120 takes the 180 off VIP0001, leaving 0,
    // and puts 120 on VIP0002.
    r = modify(numbers.at(0), R"({"head": {"Card": "VIP0002", "Amount": 120}})");
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_DOUBLE_EQ(card(1), 0);
    EXPECT_DOUBLE_EQ(card(2), 120);
    EXPECT_EQ(count("SELECT count(*) FROM PosVIPSaving WHERE Memo = '开卡充值' AND CardId = 2"), 1)
        << "a member not given stays";
    m_conn->exec("UPDATE B_VIPCards SET Amount = 20 WHERE CardId = 2"); // 100 spent at the till
    // Deleting the 120 top-up would take VIP0002 from 20 to −100, so the delete is refused and the
    // card keeps its 20.
    r = admin({"delete", "d1", "VIPSaving", numbers.at(0), "--yes"});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains("删除单据失败！失败原因：会员卡VIP0002的卡内余额为20.00")) << r.err.toStdString();
    EXPECT_DOUBLE_EQ(card(2), 20);

    struct Case {
        const char* what;
        QString bill;
        QString err;
    };
    // Cards that are no longer valid, and ordinary cards, are reported as not found. With a
    // balance of 20, a withdrawal of 20.01 would leave −0.01 and is refused.
    const QList<Case> refusals = {
        {"invalid card", R"({"bill": "VIPSaving", "head": {"Card": "VIP0005", "Amount": 10}})",
         "第1张单据：没有编号为“VIP0005”的可用储值卡（Card）。"},
        {"ordinary card", R"({"bill": "VIPSaving", "head": {"Card": "VIP0003", "Amount": 10}})",
         "第1张单据：没有编号为“VIP0003”的可用储值卡（Card）。"},
        {"no card", R"({"bill": "VIPSaving", "head": {"Amount": 10}})", "会员卡号不能为空！"},
        {"zero", R"({"bill": "VIPSaving", "head": {"Card": "VIP0002", "Amount": 0}})", "充值金额不能为0！"},
        {"below zero", R"({"bill": "VIPSaving", "head": {"Card": "VIP0002", "Amount": -20.01}})",
         "单据保存失败！失败原因：会员卡VIP0002的卡内余额为20.00，本单使它变动-20.01，将成为-0.01。"},
    };
    for (const Case& c : refusals) {
        r = post("[" + c.bill + "]");
        EXPECT_EQ(r.status, 1) << c.what;
        EXPECT_TRUE(r.err.startsWith(c.err)) << c.what << ": " << r.err.toStdString();
    }
    // Top-ups cannot be reversed. At the end only the moved top-up remains, with VIP0001 at 0 and
    // VIP0002 at 20.
    r = admin({"red", "d1", "VIPSaving", numbers.at(0), "--yes"});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.startsWith("该类单据不能冲红。")) << r.err.toStdString();
    EXPECT_EQ(count("SELECT count(*) FROM PosVIPSaving"), 1);
    EXPECT_DOUBLE_EQ(card(1), 0);
    EXPECT_DOUBLE_EQ(card(2), 20);
}

} // namespace

JXC_INSTANTIATE_BACKENDS(CashAdminBillsTest);
