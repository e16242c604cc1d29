/*
 * Tests the account-set schema on each backend: building a new set from the built-in schema
 * sources, its views and the GoodsIsUsed procedure, unique and foreign keys, the clearing levels
 * in S_Tables, and system and demo data. It also covers byte-order text keys, stepwise upgrades,
 * restore, and the script splitter and placeholder translation. makeSet creates a database,
 * selects it, builds the latest schema and loads system data, in that order. addMasters then adds
 * the master rows most bill cases need. Upgrade cases copy the built-in sources to a temporary
 * folder and add a numbered step file after the latest, so a newer schema can be simulated.
 */
#include "ScriptedMessages.h"
#include "TestBackends.h"
#include "db/AccountSchema.h"
#include "db/Backend.h"
#include "db/BackupRestore.h"
#include "db/SchemaScript.h"
#include "db/ServerOps.h"

#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QSqlRecord>

using namespace jxc;
using namespace jxc::test;

namespace {

// Every table of an account set as the system's overview lists it (AccountSet lives in msdb), and the
// trade bills' monthly totals and the figures the data cleanup carried forward.
const QStringList kSetTables = {"S_Version",         "S_Tables",        "S_AccountInfo",
                                "B_Operator",        "S_Right",         "S_UserRight",
                                "S_Module",          "S_ModuleGroup",   "S_ModuleGroupRight",
                                "M_SystemLog",       "S_VTable",        "S_ViewDlt",
                                "B_BillNo",          "Q_ModuleQuery",   "Q_QueryField",
                                "Q_QueryCondition",  "M_Report",        "B_Goods",
                                "B_GoodsType",       "B_BarCode",       "B_GoodsCombine",
                                "B_PriceLevel",      "D_Stock",         "B_Client",
                                "B_ClientType",      "B_Area",          "B_Supplier",
                                "B_Store",           "B_StoreType",     "B_Employ",
                                "B_Department",      "B_PayType",       "B_Bank",
                                "B_SIOType",         "B_IEType",        "I_BOrder",
                                "I_BOrderDetail",    "I_Buy",           "I_BuyDetail",
                                "I_BReturn",         "I_BReturnDetail", "O_SOrder",
                                "O_SOrderDetail",    "O_Sale1",         "O_Sale1Detail",
                                "O_Sale2",           "O_Sale2Detail",   "O_SReturn",
                                "O_SReturnDetail",   "I_Pay",           "I_PayDetail",
                                "O_Charge",          "O_ChargeDetail",  "D_Move",
                                "D_MoveDetail",      "D_Check",         "D_CheckDetail",
                                "D_TmpStock",        "D_Combine",       "D_CombineDetail",
                                "D_InOut",           "D_InOutDetail",   "D_MMaterial",
                                "D_MMaterialDetail", "D_PPlan",         "D_PPlanDetail",
                                "D_DrawItem",        "D_DrawDetail",    "O_ClientBuy",
                                "O_ClientBuyDetail", "C_Expense",       "C_ExpenseDetail",
                                "C_Income",          "C_IncomeDetail",  "C_BankInOut",
                                "PosMachine",        "PosClassNo",      "PosOperator",
                                "PosOperatorRight",  "PosOptions",      "PosBill",
                                "PosDetail",         "B_VIPCards",      "B_AutoDiscount",
                                "PosVIPSaving",      "R_StockMonth",    "R_SaleGoodsMonth",
                                "R_SaleClientMonth", "D_CarriedForward"};

// The bill kinds the bill forms number.
const QStringList kBillKinds = {"BOrder",  "Buy",        "BReturn",   "Pay",    "SOrder",    "Sale1",
                                "Sale2",   "SReturn",    "Charge",    "Move",   "ClientBuy", "Check",
                                "Combine", "StockInOut", "MMaterial", "PPlan",  "DrawItem",  "Expense",
                                "Income",  "BankInOut",  "VIPSaving", "PosBill"};

// Lower-cases names so table lists compare regardless of case, since PostgreSQL reports unquoted
// names in lower case; as a set, order and duplicates are ignored.
QSet<QString> lowered(const QStringList& names) {
    QSet<QString> out;
    for (const QString& n : names)
        out.insert(n.toLower());
    return out;
}

// Copies the built-in sources to a folder, where a test can add steps of its own.
bool copyBuiltInSources(const QString& target) {
    // Walks every file below root and rebuilds its path under target from the part after root. It
    // creates the folders first and stops at the first failure. QFile::copy refuses to overwrite,
    // so target should not yet hold these files.
    const QString root = SchemaSource::builtIn().root();
    for (QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        const QString file = it.next();
        const QString dest = target + file.mid(root.size());
        if (!QDir().mkpath(QFileInfo(dest).path()) || !QFile::copy(file, dest)) return false;
    }
    return true;
}

void writeFile(const QString& path, const QString& text) {
    QFile f(path);
    // An ASSERT here returns only from writeFile, so a failed open does not stop the caller;
    // Truncate replaces any earlier file, and the text is written as UTF-8.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text.toUtf8());
}

} // namespace

class SchemaTest : public BackendTest {
protected:
    // A new set with the latest schema and its system data, made current.
    void makeSet(const QString& name) {
        // Callers wrap makeSet in ASSERT_NO_FATAL_FAILURE so a failed step also ends the case; the
        // schema and system data go into the database UseDatabase just selected.
        ASSERT_TRUE(CreateDatabase(*m_conn, name)) << m_conn->lastError().description.toStdString();
        ASSERT_TRUE(UseDatabase(*m_conn, name));
        ASSERT_TRUE(createAccountSchema(*m_conn)) << m_conn->lastError().description.toStdString();
        ASSERT_TRUE(loadSystemData(*m_conn)) << m_conn->lastError().description.toStdString();
    }
    void run(const QString& sql) { ASSERT_TRUE(m_conn->exec(sql)) << sql.toStdString() << ": " << error(); }
    std::string error() const { return m_conn->lastError().description.toStdString(); }
    // Returns 0 when the result is NULL or not a number, such as a sum over no rows.
    int count(const QString& sql) { return m_conn->scalar(sql).toInt(); }
    int goodsIsUsed(int goodsId) {
        // Calls the GoodsIsUsed procedure in the Exec form and reads its RetValue column; -1 means
        // the query failed or gave no row, which the checks tell apart from 0 and 1.
        auto q = m_conn->query(QStringLiteral("Exec GoodsIsUsed %1").arg(goodsId));
        if (!q || !q->next()) return -1;
        return q->value(q->record().indexOf("RetValue")).toInt();
    }
    // Master rows a bill needs: store 1, goods 1 and 2, supplier 1, client 1, department and employee 1.
    void addMasters() {
        // Each statement carries non-ASCII names in UTF-8, so it is converted with fromUtf8 before
        // running.
        for (const char* sql :
             {"INSERT INTO B_Store (StoreId, Code, Name) VALUES (1, '01', '总仓')",
              "INSERT INTO B_Goods (GoodsId, Code, Name, Unit1, CPrice) VALUES (1, '000001', '铅笔', '支', "
              "1.5)",
              "INSERT INTO B_Goods (GoodsId, Code, Name, Unit1, CPrice) VALUES (2, '000002', '橡皮', '块', "
              "0.5)",
              "INSERT INTO B_Supplier (SupplierId, Code, Name) VALUES (1, '00001', '文具厂')",
              "INSERT INTO B_Client (ClientId, Code, Name) VALUES (1, '00001', '学校')",
              "INSERT INTO B_Department (DptId, Code, Name) VALUES (1, '01', '销售部')",
              "INSERT INTO B_Employ (EmployID, Code, Name, DptId, IsExeMan) VALUES (1, '00001', '张三', 1, "
              "1)"})
            run(QString::fromUtf8(sql));
    }
};
JXC_INSTANTIATE_BACKENDS(SchemaTest);

TEST_P(SchemaTest, NewSetHasEveryTableAndTheRegistryItsColumns) {
    ASSERT_NO_FATAL_FAILURE(makeSet("books"));
    // The set holds exactly the listed tables, compared without case.
    EXPECT_EQ(lowered(m_conn->getTableNames()), lowered(kSetTables));
    EXPECT_DOUBLE_EQ(AccountSchema().recordedVersion(*m_conn), latestSchemaVersion());
    // The latest version is the version of the last step the built-in sources hold.
    EXPECT_DOUBLE_EQ(latestSchemaVersion(), schemaVersionOfStep(AccountSchema().latestStep()));

    // The registry is reached as msdb from a set and is made only once.
    ASSERT_TRUE(createRegistry(*m_conn)) << error();
    ASSERT_TRUE(createRegistry(*m_conn)) << error();
    run("INSERT INTO msdb.AccountSet (AccSetName, DBName, SQLPath, Status, IsPos) VALUES ('第一套帐', "
        "'books', '/d', 1, 0)");
    run("INSERT INTO msdb.AccountSet (AccSetName, DBName, SQLPath, Status, IsPos) VALUES ('第二套帐', "
        "'other', '/d', 1, 0)");
    ASSERT_TRUE(UseDatabase(*m_conn, "msdb"));
    EXPECT_TRUE(m_conn->tableExists("AccountSet"));
    auto q =
        m_conn->query("SELECT AccSetID, AccSetName, DBName, SQLPath, Status, IsPos, Preview FROM AccountSet "
                      "ORDER BY AccSetID");
    ASSERT_TRUE(q);
    ASSERT_TRUE(q->next());
    const int first = q->value(0).toInt();
    EXPECT_EQ(q->value(1).toString(), "第一套帐");
    EXPECT_EQ(q->value(6).toInt(), 1) << "a new row is listed in the chooser";
    ASSERT_TRUE(q->next());
    EXPECT_GT(q->value(0).toInt(), first) << "the server numbers the sets";
    EXPECT_FALSE(m_conn->exec("INSERT INTO AccountSet (AccSetName, DBName) VALUES ('第三套帐', 'books')"));
    EXPECT_EQ(m_conn->lastError().kind, ErrorKind::DuplicateKey) << "database names are unique";
}

TEST_P(SchemaTest, ViewsAnswerWithTheColumnsTheBillsRead) {
    ASSERT_NO_FATAL_FAILURE(makeSet("views"));
    ASSERT_NO_FATAL_FAILURE(addMasters());
    // The Sale1 line is 3 at 2 (amount 6), and the Sale2 line is 2 at 2.5 (amount 5) with 1
    // returned; the Sale2 bill is dated later.
    for (const char* sql : {"INSERT INTO D_Stock (GoodsId, StoreId, Quantity) VALUES (1, 1, 95)",
                            "INSERT INTO O_Sale1 (BillNo, BillDate, ClientId, StoreId, Operator, Amount) "
                            "VALUES ('XS1', '2024-03-01', 1, 1, '系统管理员', 6)",
                            "INSERT INTO O_Sale1Detail (BillNo, ItemNo, GoodsId, Quantity, Price, TaxRate, "
                            "Discount, Amount, CPrice) "
                            "VALUES ('XS1', 1, 1, 3, 2, 0, 100, 6, 1.5)",
                            "INSERT INTO O_Sale2 (BillNo, BillDate, ClientId, StoreId, Operator, Amount) "
                            "VALUES ('XK1', '2024-03-05', 1, 1, '系统管理员', 5)",
                            "INSERT INTO O_Sale2Detail (BillNo, ItemNo, GoodsId, Quantity, Price, TaxRate, "
                            "Discount, Amount, CPrice, "
                            "ReturnQty) VALUES ('XK1', 1, 1, 2, 2.5, 0, 100, 5, 1.5, 1)"})
        run(QString::fromUtf8(sql));

    // O_Sale covers both sale tables, so both heads appear and their amounts add to 6 + 5 = 11.
    EXPECT_EQ(
        count("SELECT count(*) FROM O_Sale WHERE ClientId = 1 AND StoreId = 1 AND Operator = '系统管理员'"),
        2);
    EXPECT_EQ(count("SELECT sum(Amount) FROM O_Sale"), 11);
    EXPECT_EQ(count("SELECT count(*) FROM O_SaleDetail WHERE ItemNo = 1 AND TaxRate = 0 AND Discount = 100 "
                    "AND CPrice = 1.5"),
              2);
    // ReturnQty, which only the Sale2 line set, comes through O_SaleDetail.
    EXPECT_EQ(m_conn->scalar("SELECT ReturnQty FROM O_SaleDetail WHERE BillNo = 'XK1'").toInt(), 1);
    // The last sale price of a client, as the sales bills ask for it.
    EXPECT_DOUBLE_EQ(
        m_conn
            ->scalar("SELECT Price FROM O_SaleDetail a LEFT JOIN O_Sale b ON a.BillNo = b.BillNo "
                     "WHERE ClientId = 1 AND GoodsId = 1 AND BillDate = (SELECT max(BillDate) FROM "
                     "O_SaleDetail a LEFT JOIN O_Sale b ON a.BillNo = b.BillNo WHERE ClientId = 1 AND "
                     "GoodsId = 1)")
            .toDouble(),
        2.5);
    // vSale adds the quantities 3 + 2 = 5; the returned 1 is not subtracted.
    EXPECT_EQ(count("SELECT sum(Quantity) FROM vSale WHERE GoodsId = 1 AND BillDate >= '2024-03-01'"), 5);
    // vstock puts the store's code and name and the goods' CPrice next to the stock quantity; its
    // column names answer in any case.
    auto q = m_conn->query("SELECT storeCode, StoreName, Quantity, CPrice FROM vstock WHERE GoodsId = :g",
                           {{"g", 1}});
    ASSERT_TRUE(q) << error();
    ASSERT_TRUE(q->next());
    EXPECT_EQ(q->value(0).toString(), "01");
    EXPECT_EQ(q->value(1).toString(), "总仓");
    EXPECT_DOUBLE_EQ(q->value(2).toDouble(), 95);
    EXPECT_DOUBLE_EQ(q->value(3).toDouble(), 1.5);
    EXPECT_FALSE(q->next());
}

TEST_P(SchemaTest, GoodsIsUsedByBillsAndByStockOtherThanZero) {
    ASSERT_NO_FATAL_FAILURE(makeSet("used"));
    ASSERT_NO_FATAL_FAILURE(addMasters());
    for (const char* sql :
         {"INSERT INTO I_Buy (BillNo, BillDate, SupplierId, StoreId) VALUES ('JH1', '2024-03-01', 1, 1)",
          "INSERT INTO O_Sale1 (BillNo, BillDate, ClientId, StoreId) VALUES ('XS1', '2024-03-01', 1, 1)",
          "INSERT INTO D_Check (BillNo, BillDate, StoreId) VALUES ('PD1', '2024-03-01', 1)",
          "INSERT INTO PosBill (BillNo, BillDate, StoreId) VALUES ('P1', '2024-03-01 10:00:00', 1)"})
        run(QString::fromUtf8(sql));
    struct Case {
        const char* what;
        const char* sql; // %1 is the goods item
        int expected;
    };
    // Each case gets a fresh goods item, so earlier cases cannot count toward it. Zero stock alone
    // leaves goods unused; any other quantity, even negative, marks it used, and so does a line on
    // each listed bill kind.
    const QList<Case> cases = {
        {"a zero stock row", "INSERT INTO D_Stock (GoodsId, StoreId, Quantity) VALUES (%1, 1, 0)", 0},
        {"stock", "INSERT INTO D_Stock (GoodsId, StoreId, Quantity) VALUES (%1, 1, 5)", 1},
        {"negative stock", "INSERT INTO D_Stock (GoodsId, StoreId, Quantity) VALUES (%1, 1, -2)", 1},
        {"a purchase line",
         "INSERT INTO I_BuyDetail (BillNo, ItemNo, GoodsId, Quantity) VALUES ('JH1', %1, %1, 1)", 1},
        {"a sale line",
         "INSERT INTO O_Sale1Detail (BillNo, ItemNo, GoodsId, Quantity) VALUES ('XS1', %1, %1, 1)", 1},
        {"a stock count line", "INSERT INTO D_CheckDetail (BillNo, ItemNo, GoodsId) VALUES ('PD1', %1, %1)",
         1},
        {"a till sale", "INSERT INTO PosDetail (BillNo, ItemNo, GoodsId, Quantity) VALUES ('P1', %1, %1, 1)",
         1},
        {"the finished goods of an assembly",
         "INSERT INTO D_Combine (BillNo, BillDate, StoreId, GoodsId) VALUES ('ZZ%1', '2024-03-01', 1, %1)",
         1},
    };
    // Starts past the master goods 1 and 2, so the first case uses 11; ItemNo reuses the goods id,
    // so line numbers stay unique within each bill.
    int goodsId = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ++goodsId;
        run(QStringLiteral("INSERT INTO B_Goods (GoodsId, Code, Name) VALUES (%1, 'G%1', 'G%1')")
                .arg(goodsId));
        // Each new item must start unused, so the change comes from the case's row alone.
        EXPECT_EQ(goodsIsUsed(goodsId), 0) << error();
        run(QString::fromUtf8(c.sql).arg(goodsId));
        EXPECT_EQ(goodsIsUsed(goodsId), c.expected) << error();
    }
}

TEST_P(SchemaTest, DuplicateBillNumbersAndCodesFailAsDuplicateKey) {
    ASSERT_NO_FATAL_FAILURE(makeSet("dup"));
    ASSERT_NO_FATAL_FAILURE(addMasters());
    struct Case {
        const char* what;
        const char* first;
        const char* duplicate;
    };
    // Each pair differs only outside the unique key: the same bill number with another date, the
    // same card number with other types, the same bill and line with other goods, the same code
    // with another id. Operator code 02 is used because the system data already holds 01.
    const QList<Case> cases = {
        {"purchase number", "INSERT INTO I_Buy (BillNo, BillDate) VALUES ('JH20240301001', '2024-03-01')",
         "INSERT INTO I_Buy (BillNo, BillDate) VALUES ('JH20240301001', '2024-03-02')"},
        {"cash sale number", "INSERT INTO O_Sale2 (BillNo, BillDate) VALUES ('XK1', '2024-03-01')",
         "INSERT INTO O_Sale2 (BillNo, BillDate) VALUES ('XK1', '2024-03-01')"},
        {"top-up number",
         "INSERT INTO B_VIPCards (CardId, CardNo, CardType, DiscountType) VALUES (1, 'V1', '储值卡', "
         "'自定义折扣')",
         "INSERT INTO B_VIPCards (CardId, CardNo, CardType, DiscountType) VALUES (2, 'V1', '普通卡', "
         "'会员价消费')"},
        {"line number within a bill",
         "INSERT INTO I_BuyDetail (BillNo, ItemNo, GoodsId) VALUES ('JH20240301001', 1, 1)",
         "INSERT INTO I_BuyDetail (BillNo, ItemNo, GoodsId) VALUES ('JH20240301001', 1, 2)"},
        {"goods code", "INSERT INTO B_Goods (GoodsId, Code, Name) VALUES (3, '000003', '尺子')",
         "INSERT INTO B_Goods (GoodsId, Code, Name) VALUES (4, '000003', '圆规')"},
        {"client code", "INSERT INTO B_Client (ClientId, Code, Name) VALUES (2, '00002', '书店')",
         "INSERT INTO B_Client (ClientId, Code, Name) VALUES (3, '00002', '商场')"},
        {"store code", "INSERT INTO B_Store (StoreId, Code, Name) VALUES (2, '02', '分仓')",
         "INSERT INTO B_Store (StoreId, Code, Name) VALUES (3, '02', '门市')"},
        {"operator code", "INSERT INTO B_Operator (OperatorId, Code, Name) VALUES (2, '02', '会计')",
         "INSERT INTO B_Operator (OperatorId, Code, Name) VALUES (3, '02', '出纳')"},
    };
    // Besides the kind, the error number must be kErrDuplicateKey on every backend, so callers can
    // test either.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        run(QString::fromUtf8(c.first));
        EXPECT_FALSE(m_conn->exec(QString::fromUtf8(c.duplicate)));
        EXPECT_EQ(m_conn->lastError().kind, ErrorKind::DuplicateKey) << error();
        EXPECT_EQ(m_conn->lastError().number, kErrDuplicateKey);
    }
}

TEST_P(SchemaTest, RowsStillReferredToCannotBeDeleted) {
    ASSERT_NO_FATAL_FAILURE(makeSet("refs"));
    ASSERT_NO_FATAL_FAILURE(addMasters());
    // The bill refers to supplier 1, store 1 and employee 1, and its line refers to goods 1; goods
    // 2 has a zero stock row and a barcode.
    run("INSERT INTO I_Buy (BillNo, BillDate, SupplierId, StoreId, ExeManId) VALUES ('JH1', '2024-03-01', 1, "
        "1, 1)");
    run("INSERT INTO I_BuyDetail (BillNo, ItemNo, GoodsId, Quantity) VALUES ('JH1', 1, 1, 10)");
    run("INSERT INTO D_Stock (GoodsId, StoreId, Quantity) VALUES (2, 1, 0)");
    run("INSERT INTO B_BarCode (GoodsId, BarCode) VALUES (2, '6901234567892')");

    // Each delete hits a row something else still refers to, including the department of employee
    // 1 and a bill head that has a line; such a failure is of kind Other, not DuplicateKey.
    for (const char* sql :
         {"DELETE FROM B_Goods WHERE GoodsId = 1", "DELETE FROM B_Supplier WHERE SupplierId = 1",
          "DELETE FROM B_Store WHERE StoreId = 1", "DELETE FROM B_Employ WHERE EmployID = 1",
          "DELETE FROM B_Department WHERE DptId = 1", "DELETE FROM I_Buy WHERE BillNo = 'JH1'",
          "DELETE FROM B_Goods WHERE GoodsId = 2"}) {
        SCOPED_TRACE(sql);
        EXPECT_FALSE(m_conn->exec(sql));
        EXPECT_EQ(m_conn->lastError().kind, ErrorKind::Other);
    }
    // The failed deletes removed nothing.
    EXPECT_EQ(count("SELECT count(*) FROM B_Goods"), 2);
    EXPECT_EQ(count("SELECT count(*) FROM I_Buy"), 1);

    // The goods list removes zero stock rows first; the extra barcodes go with their goods item.
    run("DELETE FROM D_Stock WHERE GoodsId = 2 AND Quantity = 0");
    run("DELETE FROM B_Goods WHERE GoodsId = 2");
    EXPECT_EQ(count("SELECT count(*) FROM B_BarCode"), 0);
    // A bill goes lines first, then head.
    run("DELETE FROM I_BuyDetail WHERE BillNo = 'JH1'");
    run("DELETE FROM I_Buy WHERE BillNo = 'JH1'");
    // With the bill gone, nothing refers to goods 1 any more.
    run("DELETE FROM B_Goods WHERE GoodsId = 1");
}

TEST_P(SchemaTest, ClearingLevelsFollowTheForeignKeysOfEveryTable) {
    ASSERT_NO_FATAL_FAILURE(makeSet("levels"));
    QHash<QString, QPair<int, int>> tables; // lower-case name -> (TableType, RLevel)
    auto q = m_conn->query("SELECT TableName, TableType, RLevel FROM S_Tables");
    ASSERT_TRUE(q);
    while (q->next())
        tables.insert(q->value(0).toString().toLower(), {q->value(1).toInt(), q->value(2).toInt()});
    EXPECT_EQ(QSet<QString>(tables.keyBegin(), tables.keyEnd()), lowered(m_conn->getTableNames()))
        << "every table is listed once, and only tables";
    for (auto it = tables.cbegin(); it != tables.cend(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        // TableType runs 0 to 2 and RLevel 0 to 8, the range the clearing walk steps through.
        EXPECT_TRUE(it->first >= 0 && it->first <= 2);
        EXPECT_TRUE(it->second >= 0 && it->second <= 8);
    }
    const QList<ForeignKeyInfo> keys = m_conn->backend().foreignKeys();
    EXPECT_GE(keys.size(), 100) << "bills refer to masters and lines to heads";
    // For each foreign key from child to parent, the child must sit on a higher level, so walking
    // the levels downward empties children first, and its type must not exceed the parent's. A
    // table referring to itself is skipped, since it cannot be above itself.
    for (const ForeignKeyInfo& k : keys) {
        const QString child = k.table.toLower(), parent = k.parentTable.toLower();
        SCOPED_TRACE(QString(child + " -> " + parent).toStdString());
        ASSERT_TRUE(tables.contains(child) && tables.contains(parent));
        if (child == parent) continue;
        EXPECT_GT(tables[child].second, tables[parent].second)
            << "a table is cleared before the tables it refers to";
        EXPECT_LE(tables[child].first, tables[parent].first)
            << "clearing business records never needs basic data cleared first";
    }
}

// The clearing walk of the set maintenance, on a set with a bill of every kind of link.
TEST_P(SchemaTest, ClearingWalkEmptiesASetWithDataInLevelOrder) {
    for (const bool keepBasic : {true, false}) {
        SCOPED_TRACE(keepBasic ? "keeping basic data" : "clearing everything");
        const QString name = keepBasic ? "keep" : "wipe";
        ASSERT_NO_FATAL_FAILURE(makeSet(name));
        ASSERT_NO_FATAL_FAILURE(addMasters());
        // Rows that tie bills to masters, lines to heads, a card to its savings and goods to
        // goods, so a wrong clearing order would run into a foreign key.
        for (const char* sql :
             {"INSERT INTO I_Buy (BillNo, BillDate, SupplierId, StoreId, ExeManId) VALUES ('JH1', "
              "'2024-03-01', 1, 1, 1)",
              "INSERT INTO I_BuyDetail (BillNo, ItemNo, GoodsId, Quantity) VALUES ('JH1', 1, 1, 10)",
              "INSERT INTO O_Sale2 (BillNo, BillDate, ClientId, StoreId, PayTypeId, BankId) "
              "VALUES ('XK1', '2024-03-02', 1, 1, 1, 1)",
              "INSERT INTO O_Sale2Detail (BillNo, ItemNo, GoodsId, Quantity) VALUES ('XK1', 1, 1, 2)",
              "INSERT INTO D_Stock (GoodsId, StoreId, Quantity) VALUES (1, 1, 8)",
              "INSERT INTO B_VIPCards (CardId, CardNo, CardType, DiscountType) VALUES (1, 'V1', '储值卡', "
              "'会员价消费')",
              "INSERT INTO PosVIPSaving (BillNo, BillDate, CardId, Amount, EmployID) VALUES ('CZ1', "
              "'2024-03-02', 1, 50, 1)",
              "INSERT INTO B_GoodsCombine (GoodsId, CGoodsId, Quantity) VALUES (1, 2, 3)"})
            run(QString::fromUtf8(sql));
        // Keeping basic data clears only TableType 0; clearing everything also takes TableType 1
        // except B_PayType. TableType 2 is never selected, so B_BillNo keeps a row per bill kind.
        const QString select = keepBasic
                                   ? "SELECT TableName FROM S_Tables WHERE RLevel = :l AND TableType < 1"
                                   : "SELECT TableName FROM S_Tables WHERE RLevel = :l AND TableType < 2 "
                                     "AND TableName <> 'B_PayType'";
        // From the highest level down: by the rule the previous case checks, tables that refer to
        // others are emptied before the tables they refer to.
        for (int level = 8; level >= 0; --level) {
            auto q = m_conn->query(select, {{"l", level}});
            ASSERT_TRUE(q);
            QStringList names;
            while (q->next())
                names << q->value(0).toString();
            // All names of the level are read before the first DELETE runs on the connection.
            for (const QString& t : names)
                run("DELETE FROM " + t);
        }
        EXPECT_EQ(count("SELECT count(*) FROM I_Buy") + count("SELECT count(*) FROM O_Sale2Detail") +
                      count("SELECT count(*) FROM D_Stock") + count("SELECT count(*) FROM PosVIPSaving"),
                  0);
        EXPECT_EQ(count("SELECT count(*) FROM B_Goods"), keepBasic ? 2 : 0);
        // The one operator of the system data survives only when basic data is kept.
        EXPECT_EQ(count("SELECT count(*) FROM B_Operator"), keepBasic ? 1 : 0);
        EXPECT_GT(count("SELECT count(*) FROM B_PayType"), 0) << "payment methods are never cleared";
        EXPECT_EQ(count("SELECT count(*) FROM B_BillNo"), kBillKinds.size()) << "system tables stay";
        // Returns to msdb before the next pass creates its own set.
        ASSERT_TRUE(UseDatabase(*m_conn, "msdb"));
    }
}

TEST_P(SchemaTest, NewSetStartsWithItsSystemData) {
    ASSERT_NO_FATAL_FAILURE(makeSet("sysdata"));
    auto q = m_conn->query("SELECT LID, Name FROM B_PriceLevel ORDER BY LID");
    ASSERT_TRUE(q);
    QList<int> levels;
    while (q->next()) {
        levels << q->value(0).toInt();
        EXPECT_FALSE(q->value(1).toString().isEmpty());
    }
    EXPECT_EQ(levels, QList<int>({1, 2, 3, 4}));

    // One numbering row per bill kind, each counter starting at 1 with a distinct, non-empty
    // prefix; prefixes are trimmed before they are compared.
    q = m_conn->query("SELECT BillID, Prefix, MachineID, Num FROM B_BillNo");
    ASSERT_TRUE(q);
    QStringList kinds, prefixes;
    while (q->next()) {
        kinds << q->value(0).toString();
        prefixes << q->value(1).toString().trimmed();
        EXPECT_EQ(q->value(3).toInt(), 1);
    }
    EXPECT_EQ(QSet<QString>(kinds.begin(), kinds.end()), QSet<QString>(kBillKinds.begin(), kBillKinds.end()));
    EXPECT_EQ(QSet<QString>(prefixes.begin(), prefixes.end()).size(), prefixes.size())
        << "prefixes tell kinds apart";
    EXPECT_FALSE(prefixes.contains(QString()));

    // The only operator is code 01, marked as system manager, with an empty password, which
    // CheckOperatorPassword matches with empty typed text.
    EXPECT_EQ(
        count("SELECT count(*) FROM B_Operator WHERE OperatorId = 1 AND Code = '01' AND Name = '系统管理员' "
              "AND Password = '' AND SysManager = 1"),
        1);
    EXPECT_EQ(count("SELECT count(*) FROM B_Operator"), 1);
    // Four in/out types with fixed ids and codes; IsIn is set on types 1 and 4.
    EXPECT_EQ(count("SELECT count(*) FROM B_SIOType WHERE (TypeID = 1 AND Code = '001' AND Name = '借进' AND "
                    "IsIn = 1) "
                    "OR (TypeID = 2 AND Code = '002' AND Name = '借进还回' AND IsIn = 0) "
                    "OR (TypeID = 3 AND Code = '003' AND Name = '借出' AND IsIn = 0) "
                    "OR (TypeID = 4 AND Code = '004' AND Name = '借出还回' AND IsIn = 1)"),
              4);
    EXPECT_EQ(count("SELECT count(*) FROM B_Bank WHERE Name = '现金'"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM B_PayType WHERE Name = '现金'"), 1);
    EXPECT_GE(count("SELECT count(*) FROM B_PayType"), 3);
}

TEST_P(SchemaTest, TextKeysSortInByteOrder) {
    ASSERT_NO_FATAL_FAILURE(makeSet("sortorder"));
    // Byte order compares character codes: digits come before upper case, then '_', then lower
    // case, and "10" comes before "9" because '1' is below '9'.
    for (const char* code : {"a1", "B1", "_1", "10", "9"})
        run(QStringLiteral("INSERT INTO B_GoodsType (Code, Name) VALUES ('%1', 'x')").arg(code));
    auto q = m_conn->query("SELECT Code FROM B_GoodsType ORDER BY Code");
    ASSERT_TRUE(q);
    QStringList codes;
    while (q->next())
        codes << q->value(0).toString();
    EXPECT_EQ(codes, QStringList({"10", "9", "B1", "_1", "a1"}));
    // max follows the same order, so a1 is the highest code.
    EXPECT_EQ(m_conn->scalar("SELECT max(Code) FROM B_GoodsType").toString(), "a1");
    if (driver() == Driver::PostgreSQL) { // the test database sorts bytewise anyway: look at the columns
        EXPECT_EQ(
            count("SELECT count(*) FROM information_schema.columns WHERE table_schema = current_schema() "
                  "AND column_name IN ('billno', 'code') AND COALESCE(collation_name, '') <> 'C'"),
            0);
    }
}

TEST_P(SchemaTest, UpgradeRunsTheMissingStepsAndKeepsTheData) {
    const QString root = m_dir.filePath("sources");
    ASSERT_TRUE(copyBuiltInSources(root));
    const int latest = AccountSchema(SchemaSource(root)).latestStep();
    // The file name is the next step number padded to three digits, so after step 37 it is
    // 038_weights.sql; {KEYTEXT(10)} is translated for each backend.
    writeFile(
        root + QStringLiteral("/schema/steps/%1_weights.sql").arg(latest + 1, 3, 10, QLatin1Char('0')),
        "ALTER TABLE B_Goods ADD COLUMN Weight DOUBLE PRECISION;\n"
        "CREATE TABLE B_Color (ColorId INTEGER NOT NULL PRIMARY KEY, Code {KEYTEXT(10)} NOT NULL UNIQUE);\n");
    const AccountSchema newer{SchemaSource(root)};
    ASSERT_EQ(newer.latestStep(), latest + 1);

    ASSERT_TRUE(CreateDatabase(*m_conn, "old"));
    ASSERT_TRUE(UseDatabase(*m_conn, "old"));
    // The set is built only up to the old latest step, so it stands one step behind the newer
    // sources.
    ASSERT_TRUE(newer.createAccountSchema(*m_conn, latest)) << error();
    ASSERT_TRUE(newer.loadSystemData(*m_conn)) << error();
    EXPECT_DOUBLE_EQ(newer.recordedVersion(*m_conn), schemaVersionOfStep(latest));
    // Data the upgrade must keep or must not restore: a goods item, a bill counter at 57, a
    // missing S_Tables row, and no operators.
    run("INSERT INTO B_Goods (GoodsId, Code, Name) VALUES (1, '000001', '铅笔')");
    run("UPDATE B_BillNo SET Num = 57, BillDate = '2024-03-01' WHERE BillID = 'Buy'");
    run("DELETE FROM S_Tables WHERE TableName = 'B_Goods'");
    run("DELETE FROM B_Operator");

    ASSERT_TRUE(newer.upgradeAccountSchema(*m_conn)) << error();
    EXPECT_DOUBLE_EQ(newer.recordedVersion(*m_conn), newer.latestVersion());
    // One more step adds 0.01 to the version, as steps 1 and 2 give 1.00 and 1.01.
    EXPECT_DOUBLE_EQ(newer.latestVersion(), schemaVersionOfStep(latest) + 0.01);
    run("UPDATE B_Goods SET Weight = 0.25 WHERE GoodsId = 1");
    // The new column and the new table exist after the upgrade.
    run("INSERT INTO B_Color (ColorId, Code) VALUES (1, 'R')");
    EXPECT_EQ(m_conn->scalar("SELECT Name FROM B_Goods WHERE Weight = 0.25").toString(), "铅笔");
    EXPECT_EQ(count("SELECT Num FROM B_BillNo WHERE BillID = 'Buy'"), 57) << "numbering counters are kept";
    EXPECT_EQ(count("SELECT count(*) FROM S_Tables WHERE TableName = 'B_Goods'"), 1)
        << "clearing levels refreshed";
    EXPECT_EQ(count("SELECT count(*) FROM B_Operator"), 0) << "the defaults of a new set are not reloaded";
    EXPECT_EQ(count("SELECT count(*) FROM vstock"), 0) << "views are back: " << error();
    EXPECT_TRUE(m_conn->exec("Exec GoodsIsUsed 1")) << error();

    // Up to date: nothing to do.
    ASSERT_TRUE(newer.upgradeAccountSchema(*m_conn)) << error();
    EXPECT_DOUBLE_EQ(newer.recordedVersion(*m_conn), newer.latestVersion());

    // An empty set (no S_Version at all) is brought up from nothing.
    ASSERT_TRUE(UseDatabase(*m_conn, "msdb"));
    ASSERT_TRUE(CreateDatabase(*m_conn, "empty"));
    ASSERT_TRUE(UseDatabase(*m_conn, "empty"));
    ASSERT_TRUE(upgradeAccountSchema(*m_conn)) << error();
    EXPECT_EQ(lowered(m_conn->getTableNames()), lowered(kSetTables));
    EXPECT_DOUBLE_EQ(AccountSchema().recordedVersion(*m_conn), latestSchemaVersion());
}

TEST_P(SchemaTest, FailedUpgradeChangesNothingAndNewerSetsAreRefused) {
    const QString root = m_dir.filePath("sources");
    ASSERT_TRUE(copyBuiltInSources(root));
    const int latest = AccountSchema(SchemaSource(root)).latestStep();
    // The broken step's first statement is valid and its second names a missing table, so the step
    // fails part way.
    writeFile(root + QStringLiteral("/schema/steps/%1_broken.sql").arg(latest + 1, 3, 10, QLatin1Char('0')),
              "ALTER TABLE B_Goods ADD COLUMN Weight DOUBLE PRECISION;\nALTER TABLE NoSuchTable ADD COLUMN X "
              "INTEGER;\n");
    const AccountSchema broken{SchemaSource(root)};
    ASSERT_TRUE(CreateDatabase(*m_conn, "set1"));
    ASSERT_TRUE(UseDatabase(*m_conn, "set1"));
    ASSERT_TRUE(broken.createAccountSchema(*m_conn, latest)) << error();
    EXPECT_FALSE(broken.upgradeAccountSchema(*m_conn));
    // The error text names the step file that failed.
    EXPECT_NE(m_conn->lastError().description.indexOf("_broken.sql"), -1) << error();
    EXPECT_DOUBLE_EQ(broken.recordedVersion(*m_conn), schemaVersionOfStep(latest));
    EXPECT_FALSE(m_conn->exec("SELECT Weight FROM B_Goods")) << "the step's first statement was rolled back";
    EXPECT_EQ(count("SELECT count(*) FROM vstock"), 0) << "the views survive a failed upgrade: " << error();

    // A set made by a newer program is refused, whatever this program's steps could do.
    run(QStringLiteral("UPDATE S_Version SET Version = %1").arg(schemaVersionOfStep(latest + 5)));
    EXPECT_FALSE(upgradeAccountSchema(*m_conn));
    const QString why = m_conn->lastError().description;
    EXPECT_NE(why.indexOf("新"), -1) << why.toStdString();
    // The message shows that version with two decimals.
    EXPECT_NE(why.indexOf(QString::number(schemaVersionOfStep(latest + 5), 'f', 2)), -1) << why.toStdString();
    // Building a set for a restore refuses the newer version in the same way.
    EXPECT_FALSE(AccountSchema().createSchemaForRestore(*m_conn, schemaVersionOfStep(latest + 5)));
}

TEST(SchemaVersion, StepsAndVersions) {
    // Each step adds 0.01 from 1.00 at step 1: step 37 gives 1 + 36 × 0.01 = 1.36, and step 0
    // gives 0.
    EXPECT_DOUBLE_EQ(schemaVersionOfStep(1), 1.00);
    EXPECT_DOUBLE_EQ(schemaVersionOfStep(2), 1.01);
    EXPECT_DOUBLE_EQ(schemaVersionOfStep(37), 1.36);
    EXPECT_EQ(schemaVersionOfStep(0), 0.0);
    // schemaStepOfVersion undoes schemaVersionOfStep for steps 1 to 100 despite float rounding of
    // the 0.01 steps; 0 and 0.5 both give step 0.
    for (int step = 1; step <= 100; ++step)
        EXPECT_EQ(schemaStepOfVersion(schemaVersionOfStep(step)), step);
    EXPECT_EQ(schemaStepOfVersion(0), 0);
    EXPECT_EQ(schemaStepOfVersion(0.5), 0);
}

// A backup restored into a set gets the program's own structure: keys, views and all.
TEST_P(SchemaTest, RestoreBuildsTheSetFromTheSchemaSources) {
    ASSERT_NO_FATAL_FAILURE(makeSet("source"));
    ASSERT_NO_FATAL_FAILURE(addMasters());
    run("INSERT INTO D_Stock (GoodsId, StoreId, Quantity) VALUES (1, 1, 12)");
    run("INSERT INTO M_Report (RptId, ModuleId, RptName) VALUES (100000, 'frmBuy', '样式100000')");
    const QString file = m_dir.filePath("source.dat");
    ASSERT_TRUE(UseDatabase(*m_conn, "msdb"));
    // The backup is taken with msdb selected, naming the set to back up.
    ASSERT_TRUE(BackupDatabase(*m_conn, "source", file)) << error();

    ScriptedMessages messages;
    // The builder is set just for this restore and cleared before the first assertion, so a
    // failure cannot leave it in place for later cases.
    setRestoreSchemaBuilder(
        [](Connection& c, double v) { return AccountSchema().createSchemaForRestore(c, v); });
    const bool restored = RestoreDatabase(*m_conn, file, "copy");
    setRestoreSchemaBuilder({});
    ASSERT_TRUE(restored) << messages.lastText().toStdString();
    ASSERT_TRUE(UseDatabase(*m_conn, "copy"));
    EXPECT_DOUBLE_EQ(AccountSchema().recordedVersion(*m_conn), latestSchemaVersion());
    EXPECT_EQ(m_conn->scalar("SELECT StoreName FROM vstock WHERE GoodsId = 1 AND Quantity = 12").toString(),
              "总仓");
    // Goods 1 still has its stock row, so the restored foreign key blocks the delete.
    EXPECT_FALSE(m_conn->exec("DELETE FROM B_Goods WHERE GoodsId = 1")) << "the restored set keeps its keys";
    EXPECT_FALSE(m_conn->exec("INSERT INTO B_Goods (GoodsId, Code, Name) VALUES (9, '000001', 'x')"));
    EXPECT_EQ(m_conn->lastError().kind, ErrorKind::DuplicateKey);
    // RptId is left to the server and must come out above the restored 100000.
    EXPECT_TRUE(m_conn->exec("INSERT INTO M_Report (ModuleId, RptName) VALUES ('frmBuy', '新样式')"))
        << "server-filled keys continue after the restored ones: " << error();
    EXPECT_GT(m_conn->scalar("SELECT RptId FROM M_Report WHERE RptName = '新样式'").toInt(), 100000);
}

TEST(SchemaScriptText, StatementsSplitOutsideQuotesAndComments) {
    struct Case {
        const char* what;
        QString text;
        QStringList statements;
    };
    // A semicolon ends a statement only outside quoted text, quoted identifiers and comments; a
    // doubled quote stays in the text, and text that is only comments gives no statements.
    const QList<Case> cases = {
        {"plain", "A;\nB;", {"A", "B"}},
        {"last without semicolon", "A; B", {"A", "B"}},
        {"semicolon in a text", "INSERT INTO T VALUES ('a;b'); B", {"INSERT INTO T VALUES ('a;b')", "B"}},
        {"doubled quote stays in the text", "SELECT 'it''s; here'; B", {"SELECT 'it''s; here'", "B"}},
        {"quoted identifier", "SELECT 1 AS \"x;y\"; B", {"SELECT 1 AS \"x;y\"", "B"}},
        {"line comment", "A; -- note; not a statement\nB;", {"A", "B"}},
        {"comment after a row",
         "INSERT INTO T VALUES ('x'); -- 单据; 说明\n",
         {"INSERT INTO T VALUES ('x')"}},
        {"block comment", "A /* ; */; B", {"A", "B"}},
        {"dashes inside a text", "SELECT '--;'; B", {"SELECT '--;'", "B"}},
        {"comments only", "-- nothing\n/* here */\n;", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QStringList got = SchemaScript::splitStatements(c.text);
        // Whitespace is collapsed so the cases compare statement text only.
        for (QString& s : got)
            s = s.simplified();
        EXPECT_EQ(got, c.statements);
    }
}

TEST(SchemaScriptText, PlaceholdersPerBackend) {
    QString out, error;
    // KEYTEXT becomes a C-collated VARCHAR on PostgreSQL and a plain VARCHAR on SQLite; AUTOKEY
    // becomes each backend's server-numbered primary key.
    ASSERT_TRUE(SchemaScript::translate("Code {KEYTEXT(20)}, Data {BLOB}, Id {AUTOKEY}", Driver::PostgreSQL,
                                        out, &error));
    EXPECT_EQ(out, "Code VARCHAR(20) COLLATE \"C\", Data BYTEA, Id INTEGER GENERATED BY DEFAULT AS IDENTITY "
                   "PRIMARY KEY");
    ASSERT_TRUE(SchemaScript::translate("Code {KEYTEXT(20)}, Data {BLOB}, Id {AUTOKEY}", Driver::SQLite, out,
                                        &error));
    EXPECT_EQ(out, "Code VARCHAR(20), Data BLOB, Id INTEGER PRIMARY KEY AUTOINCREMENT");
    // A missing size, a size on BLOB and an unknown name all fail, and the error quotes the
    // placeholder.
    for (const char* bad : {"{KEYTEXT}", "{BLOB(3)}", "{SERIAL}"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(SchemaScript::translate(bad, Driver::SQLite, out, &error));
        EXPECT_NE(error.indexOf(bad), -1);
    }
}

TEST(SchemaScriptText, TextBytesInSystemData) {
    QString out, error;
    // The quoted text inside TEXT_BYTES holds a closing brace and a doubled quote; both stay part
    // of the text, and the placeholder ends only at the brace after the closing quote.
    const QString text = "VALUES ('m', {TEXT_BYTES:'{\"a\": \"it''s}\"}'}, 'x')";
    ASSERT_TRUE(SchemaScript::translateData(text, Driver::SQLite, out, &error));
    // SQLite gets a CAST to BLOB and PostgreSQL gets convert_to with UTF8, around the same quoted
    // text.
    EXPECT_EQ(out, "VALUES ('m', CAST('{\"a\": \"it''s}\"}' AS BLOB), 'x')");
    ASSERT_TRUE(SchemaScript::translateData(text, Driver::PostgreSQL, out, &error));
    EXPECT_EQ(out, "VALUES ('m', convert_to('{\"a\": \"it''s}\"}', 'UTF8'), 'x')");
    // Rejected: text that never closes, a space before the closing brace, and a doubled quote that
    // leaves the text open.
    for (const char* bad : {"{TEXT_BYTES:'abc", "{TEXT_BYTES:'abc' }", "{TEXT_BYTES:'a''}"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(SchemaScript::translateData(bad, Driver::SQLite, out, &error));
    }
}

// A template kept as text in a system-data file arrives in M_Report as the exact UTF-8 bytes, and an
// upgrade leaves a template the user changed alone.
TEST_P(SchemaTest, SystemDataCarriesTemplateBytes) {
    const QString root = m_dir.filePath("sources");
    ASSERT_TRUE(copyBuiltInSources(root));
    // A system-data file for M_Report, marked to be added on upgrade; ON CONFLICT DO NOTHING keeps
    // an existing row with the same ModuleId and RptName.
    writeFile(
        root + "/system/900_M_Report.sql",
        "-- @table M_Report\n-- @upgrade add\n"
        "INSERT INTO M_Report (ModuleId, RptName, RptData) VALUES ('frmTplTest', '标准样式', "
        "{TEXT_BYTES:'{\"title\": \"进货单; it''s\\n\"}'}) ON CONFLICT (ModuleId, RptName) DO NOTHING;\n");
    const int latest = AccountSchema(SchemaSource(root)).latestStep();
    // The added step holds only a comment, so the upgrade has a step to run without changing any
    // structure.
    writeFile(root +
                  QStringLiteral("/schema/steps/%1_templates.sql").arg(latest + 1, 3, 10, QLatin1Char('0')),
              "-- system data only\n");
    const AccountSchema schema{SchemaSource(root)};
    ASSERT_TRUE(CreateDatabase(*m_conn, "tpl"));
    ASSERT_TRUE(UseDatabase(*m_conn, "tpl"));
    ASSERT_TRUE(schema.createAccountSchema(*m_conn, latest)) << error();
    ASSERT_TRUE(schema.loadSystemData(*m_conn)) << error();
    // The doubled quote arrives as one quote, and backslash-n stays two characters, since the file
    // holds a literal backslash.
    const QByteArray expected = QStringLiteral("{\"title\": \"进货单; it's\\n\"}").toUtf8();
    EXPECT_EQ(m_conn->scalar("SELECT RptData FROM M_Report WHERE ModuleId = 'frmTplTest'").toByteArray(),
              expected);

    // A module no shipped template uses, so none of the set's own templates stands in its place.
    const QString mine = "SELECT RptData FROM M_Report WHERE ModuleId = 'frmTplTest'";
    ASSERT_TRUE(m_conn->exec("UPDATE M_Report SET RptData = :d WHERE ModuleId = 'frmTplTest'",
                             {{"d", QByteArray("mine")}}));
    ASSERT_TRUE(schema.upgradeAccountSchema(*m_conn)) << error();
    // The row changed to mine is neither overwritten nor duplicated by the upgrade.
    EXPECT_EQ(m_conn->scalar(mine).toByteArray(), QByteArray("mine"));
    EXPECT_EQ(count("SELECT count(*) FROM M_Report WHERE ModuleId = 'frmTplTest'"), 1);
}

TEST_P(SchemaTest, DemoSetGetsMasterDataWithOpeningStock) {
    ASSERT_NO_FATAL_FAILURE(makeSet("DemoSample01"));
    // Demo data must give each goods item a six-character type code whose first three characters
    // are a type too, a sale price above a positive cost, and positive stock; goods 1 is therefore
    // in use.
    ASSERT_TRUE(loadDemoData(*m_conn)) << error();
    EXPECT_GE(count("SELECT count(*) FROM B_Store"), 2);
    EXPECT_GE(count("SELECT count(*) FROM B_Goods"), 45);
    EXPECT_EQ(
        count("SELECT count(*) FROM B_Goods g WHERE NOT EXISTS (SELECT 1 FROM B_GoodsType t WHERE t.Code = "
              "g.TypeCode AND length(t.Code) = 6 AND EXISTS (SELECT 1 FROM B_GoodsType p WHERE p.Code = "
              "substr(t.Code, 1, 3)))"),
        0)
        << "every goods item sits on the second level of the type tree";
    EXPECT_EQ(count("SELECT count(*) FROM B_Goods WHERE NOT (SPrice1 > CPrice AND CPrice > 0)"), 0);
    EXPECT_EQ(
        count("SELECT count(*) FROM B_Goods g WHERE NOT EXISTS (SELECT 1 FROM vstock s WHERE s.GoodsId = "
              "g.GoodsId AND s.Quantity > 0)"),
        0)
        << "every goods item has opening stock";
    EXPECT_GE(count("SELECT count(*) FROM B_Client"), 3);
    EXPECT_GE(count("SELECT count(*) FROM B_Supplier"), 3);
    EXPECT_GE(count("SELECT count(*) FROM B_Employ WHERE IsExeMan = 1"), 1);
    EXPECT_EQ(goodsIsUsed(1), 1);
}
