/*
 * Builds the demo account set through EnsureDemoAccountSet, with its bills posted by the bill
 * engine, then checks the stored balances against a recomputation. SetUp installs a loader that
 * posts the demo bills and keeps a refused bill's reason in m_demoError; TearDown removes it. The
 * test makes an opening set with the same master data and no bills, and reads its stock, supplier,
 * client and account figures into maps keyed by (id, id) or (id, 0). It then switches to the demo
 * set, adds or subtracts the bill rows into those maps, and compares them with the stored tables.
 * It also checks bill counts against the demo bill file, and source-line quantities, collected
 * amounts and order states against the lines that name them.
 */
#include "TradeTotalsCheck.h"
#include "TestBackends.h"

#include "cli/DemoBills.h"
#include "db/AccountRegistry.h"
#include "db/AccountSchema.h"
#include "db/AccountSupport.h"
#include "db/CreateAccountSet.h"
#include "db/DemoAccountSet.h"
#include "db/ServerOps.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlRecord>

#include <cmath>
#include <map>

using namespace jxc;
using namespace jxc::test;

namespace {

using Key = std::pair<int, int>;

// The demo set made as at a first start, with its bills entered through the bill engine. What the set
// holds is recomputed here from the opening figures (a set with the same master data and no bills)
// and the stored bill rows alone.
class DemoBillsTest : public BackendTest {
protected:
    void SetUp() override {
        BackendTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // Both sets made below need the registry database, which is created only when it does not
        // yet exist.
        ASSERT_TRUE(initAccountSupport());
        ASSERT_TRUE(AccountRegistry(*m_conn).exists() || createRegistry(*m_conn)) << error();
        // As registerDemoBills does, keeping the reason of a refused bill for the failure message.
        setDemoBillsLoader(
            [this](Connection& conn, QString*) { return cli::PostDemoBills(conn, &m_demoError); });
    }
    // Clears the loader, whose lambda captures this fixture, so that it is not kept after the
    // test.
    void TearDown() override {
        setDemoBillsLoader({});
        BackendTest::TearDown();
    }
    std::string error() const { return m_conn->lastError().description.toStdString(); }
    QString m_demoError;
    double num(const QString& sql) { return m_conn->scalar(sql).toDouble(); }
    // Reads a single integer value, used for counts and also for single id columns.
    int count(const QString& sql, const Params& params = {}) { return m_conn->scalar(sql, params).toInt(); }
    // Rows of (int, int, double), or (int, double) when the statement has two columns, summed by key.
    std::map<Key, double> sums(const QString& sql) {
        std::map<Key, double> out;
        auto q = m_conn->query(sql);
        EXPECT_TRUE(q.has_value()) << error();
        while (q && q->next()) {
            // The key depends on the column count: with three columns the first two form the key,
            // and with two the second part is 0. Bank and partner keys are written in the same
            // (id, 0) form by hand below. Rows sharing a key add up, so several lines for one
            // goods and store give one total.
            const bool pair = q->record().count() == 3;
            const Key key{q->value(0).toInt(), pair ? q->value(1).toInt() : 0};
            out[key] += q->value(pair ? 2 : 1).toDouble();
        }
        return out;
    }
};

TEST_P(DemoBillsTest, StockPayablesAndAccountsAgreeWithTheOpeningFiguresAndTheBills) {
    // Creates the demo set. On failure the message carries both the connection's error and the
    // refused bill's reason.
    ASSERT_TRUE(EnsureDemoAccountSet(*m_conn)) << error() << m_demoError.toStdString();

    // The opening figures: the same master data without bills.
    QString reason;
    ASSERT_TRUE(MakeAccountSet(*m_conn, "期初", "opening", true, {}, nullptr, &reason))
        << reason.toStdString();
    ASSERT_TRUE(UseDatabase(*m_conn, "opening"));
    ASSERT_EQ(count("SELECT count(*) FROM I_Buy"), 0);
    // Starting figures from the opening set. Every later adjustment is added to these maps.
    std::map<Key, double> stock = sums("SELECT GoodsId, StoreId, Quantity FROM D_Stock");
    std::map<Key, double> payable = sums("SELECT SupplierId, Payable FROM B_Supplier");
    std::map<Key, double> bank = sums("SELECT BankID, Amount FROM B_Bank");
    std::map<Key, double> prePay = sums("SELECT SupplierId, PrePay FROM B_Supplier");
    std::map<Key, double> receive = sums("SELECT ClientId, Receive FROM B_Client");
    std::map<Key, double> preReceive = sums("SELECT ClientId, PreReceive FROM B_Client");
    EXPECT_GT(payable.size(), 0u);
    // In the opening set each running balance equals its first figure: supplier payables, account
    // amounts and client receivables, with NULL read as 0 for the last two.
    for (const auto& [supplier, amount] : payable)
        EXPECT_DOUBLE_EQ(
            amount,
            num(QStringLiteral("SELECT FirstPay FROM B_Supplier WHERE SupplierId = %1").arg(supplier.first)))
            << "an opening payable starts the running one";
    EXPECT_EQ(count("SELECT count(*) FROM B_Bank WHERE COALESCE(FirstAmount, 0) <> COALESCE(Amount, 0)"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM B_Client WHERE COALESCE(FirstReceive, 0) <> COALESCE(Receive, 0)"),
              0);

    ASSERT_TRUE(UseDatabase(*m_conn, kDemoDbName)) << error();
    // The printed bills carry a company block: the set's own parameters row holds it.
    const auto demoSet = AccountRegistry(*m_conn).findByDbName(kDemoDbName);
    ASSERT_TRUE(demoSet.has_value());
    // The demo set's registry row gives the id of its parameters row, which must have a non-empty
    // company name.
    EXPECT_EQ(count("SELECT count(*) FROM S_AccountInfo WHERE AccountId = :id AND CorpName <> ''",
                    Params{{QStringLiteral("id"), demoSet->accSetId}}),
              1);
    // Every bill of the file is stored.
    QString readError;
    // Counts the demo file's bills by kind. operator[] gives 0 for a kind the file lacks.
    const QJsonArray demoBills = cli::DemoBillsInOrder(&readError);
    ASSERT_FALSE(demoBills.isEmpty()) << readError.toStdString();
    std::map<QString, int> inFile;
    for (const QJsonValue& v : demoBills)
        ++inFile[v.toObject().value("bill").toString()];
    EXPECT_EQ(count("SELECT count(*) FROM I_BOrder"), inFile["BOrder"]);
    EXPECT_EQ(count("SELECT count(*) FROM I_Buy"), inFile["Buy"]);
    EXPECT_EQ(count("SELECT count(*) FROM I_BReturn"), inFile["BReturn"]);
    EXPECT_EQ(count("SELECT count(*) FROM I_Pay"), inFile["Pay"]);
    EXPECT_EQ(count("SELECT count(*) FROM O_Charge"), inFile["Charge"]);
    EXPECT_EQ(count("SELECT count(*) FROM D_InOut"), inFile["StockInOut"]);
    EXPECT_EQ(count("SELECT count(*) FROM O_ClientBuy"), inFile["ClientBuy"]);
    EXPECT_EQ(count("SELECT count(*) FROM C_Expense"), inFile["Expense"]);
    EXPECT_EQ(count("SELECT count(*) FROM C_Income"), inFile["Income"]);
    EXPECT_EQ(count("SELECT count(*) FROM C_BankInOut"), inFile["BankInOut"]);
    EXPECT_GT(count("SELECT count(*) FROM D_InOut WHERE IsIn = 1"), 0);
    EXPECT_GT(count("SELECT count(*) FROM D_InOut WHERE IsIn = 0"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM O_SOrder"), inFile["SOrder"]);
    EXPECT_EQ(count("SELECT count(*) FROM O_Sale1"), inFile["Sale1"]);
    // Cash sales from a till close-off are excluded here: they come from PosBill days, not from
    // the file.
    EXPECT_EQ(count("SELECT count(*) FROM O_Sale2 WHERE COALESCE(IsPosCloseOff, 0) = 0"), inFile["Sale2"]);
    // The front desk's days: every till sale stored, the older ones closed off into cash sales, the
    // last days still open.
    EXPECT_EQ(count("SELECT count(*) FROM PosBill"), inFile["PosBill"]);
    EXPECT_GT(count("SELECT count(*) FROM PosBill WHERE IsCloseOff = 1"), 0);
    EXPECT_GT(count("SELECT count(*) FROM PosBill WHERE COALESCE(IsCloseOff, 0) <> 1"), 0);
    EXPECT_GT(count("SELECT count(*) FROM O_Sale2 WHERE IsPosCloseOff = 1"), 0);
    // A closed-off day carries its till quantities into cash sales unchanged, so the two sums
    // agree.
    EXPECT_DOUBLE_EQ(num("SELECT sum(d.Quantity) FROM O_Sale2Detail d JOIN O_Sale2 h ON h.BillNo = d.BillNo "
                         "WHERE h.IsPosCloseOff = 1"),
                     num("SELECT sum(d.Quantity) FROM PosDetail d JOIN PosBill h ON h.BillNo = d.BillNo "
                         "WHERE h.IsCloseOff = 1"));
    EXPECT_EQ(count("SELECT count(*) FROM O_SReturn"), inFile["SReturn"]);
    EXPECT_EQ(count("SELECT count(*) FROM D_Move"), inFile["Move"]);
    // D_Check holds counts (IsFinish 1), plain checks (IsFinish NULL) and counts in progress (−1),
    // of which none may be left.
    EXPECT_EQ(count("SELECT count(*) FROM D_Check WHERE IsFinish = 1"), inFile["Count"]);
    EXPECT_EQ(count("SELECT count(*) FROM D_Check WHERE IsFinish IS NULL"), inFile["Check"]);
    EXPECT_EQ(count("SELECT count(*) FROM D_Check WHERE IsFinish = -1"), 0) << "no count left in progress";
    // The stored-value cards start empty: each holds what its top-ups brought.
    EXPECT_EQ(count("SELECT count(*) FROM PosVIPSaving"), inFile["VIPSaving"]);
    EXPECT_GT(count("SELECT count(*) FROM PosVIPSaving WHERE Amount < 0"), 0);
    // Each card's balance equals the sum of its top-ups and withdrawals, with NULL read as 0.
    EXPECT_EQ(count("SELECT count(*) FROM B_VIPCards c WHERE abs(COALESCE(c.Amount, 0) - COALESCE((SELECT "
                    "sum(v.Amount) FROM PosVIPSaving v WHERE v.CardId = c.CardId), 0)) > 1e-9"),
              0);
    // The monthly totals the bills kept as they were entered, over the demo's four months.
    EXPECT_GE(count("SELECT count(DISTINCT Month) FROM R_StockMonth"), 4);
    expectTradeTotalsKept(*m_conn);

    // The months and kinds the demo is meant to show.
    EXPECT_EQ(count("SELECT count(DISTINCT substr(BillNo, 3, 6)) FROM I_Buy"), 4);
    EXPECT_GT(count("SELECT count(*) FROM I_BuyDetail WHERE OrderBillNo IS NOT NULL AND OrderBillNo <> ''"),
              0);
    EXPECT_GT(count("SELECT count(*) FROM I_BuyDetail WHERE OrderBillNo IS NULL OR OrderBillNo = ''"), 0);
    EXPECT_GT(count("SELECT count(*) FROM I_BReturn WHERE IsRCash = 0"), 0);
    EXPECT_GT(count("SELECT count(*) FROM I_BReturn WHERE IsRCash = 1"), 0);
    EXPECT_GT(count("SELECT count(*) FROM I_BOrder WHERE IsFinish = 1"), 0);
    EXPECT_GT(count("SELECT count(*) FROM I_BOrder WHERE IsFinish = 0"), 0);
    EXPECT_GT(count("SELECT count(*) FROM O_SOrder WHERE IsFinish = 1"), 0);
    EXPECT_GT(count("SELECT count(*) FROM O_SOrder WHERE IsFinish = 0"), 0);
    EXPECT_GT(count("SELECT count(*) FROM O_Sale1Detail WHERE OrderBillNo IS NOT NULL AND OrderBillNo <> ''"), 0);
    EXPECT_GT(count("SELECT count(*) FROM O_Sale1Detail WHERE OrderBillNo IS NULL OR OrderBillNo = ''"), 0);
    EXPECT_GT(count("SELECT count(*) FROM O_SReturn WHERE IsRCash = 0"), 0);
    EXPECT_GT(count("SELECT count(*) FROM O_SReturn WHERE IsRCash = 1"), 0);
    EXPECT_GT(count("SELECT count(*) FROM O_Sale2Detail WHERE ReturnQty > 0"), 0) << "a cash sale returned";

    // Purchases bring stock in and purchase returns take it out, keyed by goods and the head's
    // store.
    for (const auto& [key, q] : sums("SELECT d.GoodsId, h.StoreId, d.Quantity FROM I_BuyDetail d JOIN I_Buy "
                                     "h ON h.BillNo = d.BillNo"))
        stock[key] += q;
    for (const auto& [key, q] : sums("SELECT d.GoodsId, h.StoreId, d.Quantity FROM I_BReturnDetail d "
                                     "JOIN I_BReturn h ON h.BillNo = d.BillNo"))
        stock[key] -= q;
    // Moves out of one store into the other, checks' gains and losses: goods kept in stock only.
    for (const auto& [key, q] : sums("SELECT d.GoodsId, h.OutStoreId, d.Quantity FROM D_MoveDetail d JOIN D_Move "
                                     "h ON h.BillNo = d.BillNo JOIN B_Goods g ON g.GoodsId = d.GoodsId WHERE g.IsStock = 1"))
        stock[key] -= q;
    for (const auto& [key, q] : sums("SELECT d.GoodsId, h.InStoreId, d.Quantity FROM D_MoveDetail d JOIN D_Move "
                                     "h ON h.BillNo = d.BillNo JOIN B_Goods g ON g.GoodsId = d.GoodsId WHERE g.IsStock = 1"))
        stock[key] += q;
    for (const auto& [key, q] : sums("SELECT d.GoodsId, h.StoreId, d.Quantity FROM D_CheckDetail d JOIN D_Check "
                                     "h ON h.BillNo = d.BillNo JOIN B_Goods g ON g.GoodsId = d.GoodsId WHERE g.IsStock = 1"))
        stock[key] += q;
    // Production: an assembly brings its finished goods in and takes its components out, a disassembly
    // the other way; a draw takes its lines out; models and plans move nothing.
    EXPECT_EQ(count("SELECT count(*) FROM D_Combine"), inFile["Combine"]);
    EXPECT_EQ(count("SELECT count(*) FROM D_MMaterial"), inFile["MMaterial"]);
    EXPECT_EQ(count("SELECT count(*) FROM D_PPlan"), inFile["PPlan"]);
    EXPECT_EQ(count("SELECT count(*) FROM D_DrawItem"), inFile["DrawItem"]);
    EXPECT_GT(count("SELECT count(*) FROM D_Combine WHERE IsCombine = 0"), 0);
    EXPECT_GT(count("SELECT count(*) FROM D_MMaterial WHERE IsFix = 1"), 0);
    // Each assembly or disassembly head's amount equals its price times its quantity, within 1e-6.
    EXPECT_EQ(count("SELECT count(*) FROM D_Combine WHERE abs(Price * Quantity - Amount) > 1e-6"), 0);
    // count() reads the draw's department id here, and it must equal the department of employee
    // 00004.
    EXPECT_EQ(count("SELECT h.DptId FROM D_DrawItem h WHERE h.BillNo = 'LL202610160001'"),
              count("SELECT DptId FROM B_Employ WHERE Code = '00004'"))
        << "a draw given only its employee takes the employee's department";
    // The head's goods come in on an assembly (IsCombine 1) and go out otherwise. The component
    // lines move the opposite way.
    for (const auto& [key, q] : sums("SELECT GoodsId, StoreId, CASE WHEN IsCombine = 1 THEN Quantity ELSE "
                                     "-Quantity END FROM D_Combine"))
        stock[key] += q;
    for (const auto& [key, q] :
         sums("SELECT d.GoodsId, h.StoreId, CASE WHEN h.IsCombine = 1 THEN -d.Quantity "
              "ELSE d.Quantity END FROM D_CombineDetail d JOIN D_Combine h ON h.BillNo = "
              "d.BillNo"))
        stock[key] += q;
    for (const auto& [key, q] : sums("SELECT d.GoodsId, h.StoreId, d.Quantity FROM D_DrawDetail d "
                                     "JOIN D_DrawItem h ON h.BillNo = d.BillNo"))
        stock[key] -= q;
    // Purchases add to payables and credit returns (IsRCash 0) subtract. Cash returns go to the
    // accounts below.
    for (const auto& [key, a] : sums("SELECT SupplierId, Amount FROM I_Buy"))
        payable[key] += a;
    for (const auto& [key, a] : sums("SELECT SupplierId, Amount FROM I_BReturn WHERE IsRCash = 0"))
        payable[key] -= a;
    // A close-off's cash sales move no stock: the front desk's bills moved it when the goods were sold.
    for (const auto& [head, lines] : {std::pair{"O_Sale1", "O_Sale1Detail"},
                                      std::pair{"O_Sale2 WHERE COALESCE(IsPosCloseOff, 0) = 0", "O_Sale2Detail"},
                                      std::pair{"PosBill", "PosDetail"}})
        for (const auto& [key, q] : sums(QStringLiteral("SELECT d.GoodsId, h.StoreId, d.Quantity FROM (SELECT * FROM %1) h "
                                                        "JOIN %2 d ON h.BillNo = d.BillNo")
                                             .arg(QLatin1String(head), QLatin1String(lines))))
            stock[key] -= q;
    for (const auto& [key, q] : sums("SELECT d.GoodsId, h.StoreId, d.Quantity FROM O_SReturnDetail d "
                                     "JOIN O_SReturn h ON h.BillNo = d.BillNo"))
        stock[key] += q;
    // Credit sales add to receivables, and credit returns subtract.
    for (const auto& [key, a] : sums("SELECT ClientId, Amount FROM O_Sale1"))
        receive[key] += a;
    for (const auto& [key, a] : sums("SELECT ClientId, Amount FROM O_SReturn WHERE IsRCash = 0"))
        receive[key] -= a;
    // Money moves into or out of an account by the amount to cents.
    for (const auto& [sql, sign] : {std::pair{"SELECT BankId, Amount FROM I_BReturn WHERE IsRCash = 1", 1},
                                    std::pair{"SELECT BankId, Amount FROM O_Sale2 WHERE COALESCE(IsPosCloseOff, 0) = 0", 1},
                                    std::pair{"SELECT BankId, Amount FROM O_SReturn WHERE IsRCash = 1", -1}}) {
        auto q = m_conn->query(sql);
        ASSERT_TRUE(q.has_value()) << error();
        while (q->next())
            bank[{q->value(0).toInt(), 0}] += sign * std::round(q->value(1).toDouble() * 100) / 100;
    }
    // Other stock in/out by the direction each bill was saved with; expenses, income and transfers.
    for (const auto& [key, q] : sums("SELECT d.GoodsId, h.StoreId, CASE WHEN h.IsIn = 1 THEN d.Quantity "
                                     "ELSE -d.Quantity END FROM D_InOutDetail d JOIN D_InOut h ON h.BillNo = "
                                     "d.BillNo JOIN B_Goods g ON g.GoodsId = d.GoodsId WHERE g.IsStock = 1"))
        stock[key] += q;
    // Expenses leave their account and income enters its own. A transfer adds to InBankId and
    // takes from OutBankId.
    for (const auto& [key, a] : sums("SELECT BankId, -Amount FROM C_Expense"))
        bank[key] += a;
    for (const auto& [key, a] : sums("SELECT BankId, Amount FROM C_Income"))
        bank[key] += a;
    for (const auto& [key, a] : sums("SELECT InBankId, Amount FROM C_BankInOut"))
        bank[key] += a;
    for (const auto& [key, a] : sums("SELECT OutBankId, -Amount FROM C_BankInOut"))
        bank[key] += a;

    // Payments and receipts by style: the partner's balance, the advance and the account.
    const struct {
        const char* head;
        const char* partner;
        const char* styleColumn;
        std::map<Key, double>* balance;
        std::map<Key, double>* advance;
        int bankSign;
        QStringList styles;
    } settlements[] = {
        {"I_Pay", "SupplierId", "PayStyle", &payable, &prePay, -1,
         {"应付款", "预付款", "预付冲应付", "应付转预付", "直接付款"}},
        {"O_Charge", "ClientId", "ChargeStyle", &receive, &preReceive, +1,
         {"应收款", "预收款", "预收冲应收", "应收转预收", "直接收款"}},
    };
    for (const auto& s : settlements) {
        auto rows = m_conn->query(
            QStringLiteral("SELECT %1, %2, Amount, BankId FROM %3").arg(s.partner, s.styleColumn, s.head));
        ASSERT_TRUE(rows.has_value()) << error();
        while (rows->next()) {
            const Key partner{rows->value(0).toInt(), 0};
            // An unlisted style gives −1 and stops the test.
            const int style = int(s.styles.indexOf(rows->value(1).toString()));
            const double a = rows->value(2).toDouble();
            ASSERT_GE(style, 0) << rows->value(1).toString().toStdString();
            (*s.balance)[partner] += style == 1 ? 0 : -a;
            (*s.advance)[partner] += style == 1 || style == 3 ? a : style == 2 ? -a : 0;
            if (style == 0 || style == 1 || style == 4)
                bank[{rows->value(3).toInt(), 0}] += s.bankSign * std::round(a * 100) / 100;
        }
    }
    // All five styles occur in both the payments and the receipts.
    EXPECT_EQ(count("SELECT count(DISTINCT PayStyle) FROM I_Pay"), 5);
    EXPECT_EQ(count("SELECT count(DISTINCT ChargeStyle) FROM O_Charge"), 5);
    EXPECT_GT(count("SELECT count(*) FROM O_ChargeDetail"), 1);
    EXPECT_GT(count("SELECT count(*) FROM I_PayDetail"), 1);
    // What the purchases show as paid is what the payments' lines allocated to them.
    EXPECT_EQ(count("SELECT count(*) FROM I_Buy b WHERE abs(COALESCE(b.TakeAmount, 0) - COALESCE((SELECT "
                    "sum(p.Amount) FROM I_PayDetail p WHERE p.RBillNo = b.BillNo), 0)) > 1e-6"),
              0);
    EXPECT_EQ(count("SELECT count(*) FROM O_Sale1 s WHERE abs(COALESCE(s.TakeAmount, 0) - COALESCE((SELECT "
                    "sum(c.Amount) FROM O_ChargeDetail c WHERE c.RBillNo = s.BillNo), 0)) > 1e-6"),
              0);

    // Stored stock must have exactly as many rows as the recomputed map. A key the map holds but
    // storage lacks compares as 0.
    const std::map<Key, double> storedStock = sums("SELECT GoodsId, StoreId, Quantity FROM D_Stock");
    EXPECT_EQ(storedStock.size(), stock.size());
    for (const auto& [key, expected] : stock) {
        const auto it = storedStock.find(key);
        EXPECT_NEAR(it == storedStock.end() ? 0 : it->second, expected, 1e-9)
            << "goods " << key.first << " store " << key.second;
    }
    const std::map<Key, double> storedPayable = sums("SELECT SupplierId, Payable FROM B_Supplier");
    // at() throws when a partner or account has no stored row, which fails the test instead of
    // comparing against 0.
    for (const auto& [key, expected] : payable)
        EXPECT_NEAR(storedPayable.at(key), expected, 1e-6) << "supplier " << key.first;
    for (const auto& [stored, expected, what] :
         {std::tuple{sums("SELECT SupplierId, PrePay FROM B_Supplier"), prePay, "prepayment of supplier"},
          std::tuple{sums("SELECT ClientId, Receive FROM B_Client"), receive, "receivable of client"},
          std::tuple{sums("SELECT ClientId, PreReceive FROM B_Client"), preReceive, "advance of client"}})
        for (const auto& [key, value] : expected)
            EXPECT_NEAR(stored.at(key), value, 1e-6) << what << " " << key.first;
    const std::map<Key, double> storedBank = sums("SELECT BankID, Amount FROM B_Bank");
    for (const auto& [key, expected] : bank)
        EXPECT_NEAR(storedBank.at(key), expected, 1e-6) << "account " << key.first;

    // Received and returned quantities follow the lines that name their source.
    EXPECT_EQ(
        count("SELECT count(*) FROM I_BOrderDetail o WHERE abs(COALESCE(o.TakeQty, 0) - COALESCE((SELECT "
              "sum(b.Quantity) FROM I_BuyDetail b WHERE b.OrderBillNo = o.BillNo AND b.OrderItemNo = "
              "o.ItemNo), 0)) > 1e-9"),
        0);
    // An order is finished exactly when none of its lines was taken short of its quantity.
    EXPECT_EQ(count("SELECT count(*) FROM I_BOrder h WHERE h.IsFinish <> CASE WHEN EXISTS (SELECT 1 FROM "
                    "I_BOrderDetail o WHERE o.BillNo = h.BillNo AND COALESCE(o.TakeQty, 0) < o.Quantity) "
                    "THEN 0 ELSE 1 END"),
              0);
    // A purchase line's ReturnQty equals the returns that name it by BuyBillNo and BuyItemNo.
    EXPECT_EQ(
        count("SELECT count(*) FROM I_BuyDetail b WHERE abs(COALESCE(b.ReturnQty, 0) - COALESCE((SELECT "
              "sum(r.Quantity) FROM I_BReturnDetail r WHERE r.BuyBillNo = b.BillNo AND r.BuyItemNo = "
              "b.ItemNo), 0)) > 1e-9"),
        0);
    EXPECT_GT(count("SELECT count(*) FROM I_BuyDetail WHERE ReturnQty > 0"), 0);
    // The same for the sales: delivered order lines, returned sale lines (credit or cash) and the amounts
    // returned against credit sales' receivables.
    EXPECT_EQ(
        count("SELECT count(*) FROM O_SOrderDetail o WHERE abs(COALESCE(o.TakeQty, 0) - COALESCE((SELECT "
              "sum(s.Quantity) FROM O_Sale1Detail s WHERE s.OrderBillNo = o.BillNo AND s.OrderItemNo = "
              "o.ItemNo), 0)) > 1e-9"),
        0);
    EXPECT_EQ(count("SELECT count(*) FROM O_SOrder h WHERE h.IsFinish <> CASE WHEN EXISTS (SELECT 1 FROM "
                    "O_SOrderDetail o WHERE o.BillNo = h.BillNo AND COALESCE(o.TakeQty, 0) < o.Quantity) "
                    "THEN 0 ELSE 1 END"),
              0);
    // Cash and credit sale lines alike keep ReturnQty equal to the returns that name them.
    for (const char* table : {"O_Sale1Detail", "O_Sale2Detail"})
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM %1 s WHERE abs(COALESCE(s.ReturnQty, 0) - "
                                       "COALESCE((SELECT sum(r.Quantity) FROM O_SReturnDetail r WHERE "
                                       "r.SaleBillNo = s.BillNo AND r.SaleItemNo = s.ItemNo), 0)) > 1e-9")
                            .arg(table)),
                  0)
            << table;
    // A credit sale's ReturnAmount counts only the credit returns that name it.
    EXPECT_EQ(count("SELECT count(*) FROM O_Sale1 s WHERE abs(COALESCE(s.ReturnAmount, 0) - COALESCE((SELECT "
                    "sum(d.Amount) FROM O_SReturnDetail d JOIN O_SReturn h ON h.BillNo = d.BillNo WHERE "
                    "h.IsRCash = 0 AND d.SaleBillNo = s.BillNo), 0)) > 1e-9"),
              0);
    EXPECT_GT(count("SELECT count(*) FROM O_Sale1 WHERE ReturnAmount > 0"), 0);
    // No goods has a cost price of 0 or below.
    EXPECT_EQ(count("SELECT count(*) FROM B_Goods WHERE NOT (CPrice > 0)"), 0);
}

JXC_INSTANTIATE_BACKENDS(DemoBillsTest);

} // namespace
