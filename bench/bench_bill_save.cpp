// Saving a 20-line purchase through the bill engine (BillSaver::saveBill: checks, one
// transaction with the goods locked, rows inserted, cost, stock, payable and last-purchase date
// updated, the head read back) against the floor: the same inserts and updates as bare prepared
// statements (prepared once, run for every bill) in one transaction, and the floor with the reads the stock
// and cost rules need. Measured with 1,000 and then 100,000 purchases already stored (filled by bulk inserts,
// five lines each), on SQLite and, when the JXC_TEST_PG* variables are set, on PostgreSQL. Prints
// engine/floor and 100,000/1,000 ratios.
#include "SaveBenchSupport.h"

#include "bills/engine/BillDocument.h"
#include "bills/engine/BillSaver.h"
#include "bills/engine/PurchaseKinds.h"

#include <QCoreApplication>

using namespace jxc;
using namespace jxc::bench;

namespace {

constexpr int kLines = 20;
constexpr int kStoredLines = 5; // lines of each bulk-filled purchase

// Adds stored purchases up to `total`, by bulk inserts (not through the engine).
bool fill(Driver driver, BenchServer& b, int total) {
    return fillStoredBills(
        driver, b, total, kStoredLines,
        QStringLiteral("INSERT INTO I_Buy (BillNo, BillDate, SupplierId, StoreId, Amount, Operator, TakeAmount, "
                       "ReturnAmount) "),
        QStringLiteral("SELECT 'S' || (1000000 + n), %1, n % 5 + 1, n % 3 + 1, ") +
            QString::number(kStoredLines * 25) + QStringLiteral(", '系统管理员', 0, 0 FROM s"),
        QStringLiteral("INSERT INTO I_BuyDetail (BillNo, ItemNo, GoodsId, Quantity, Price, Amount, ReturnQty) "),
        QStringLiteral("SELECT 'S' || (1000001 + n / %1), n % %1 + 1, n % 49 + 1, 10, 2.5, 25, 0 FROM s"));
}

std::unique_ptr<BillDocument> enterPurchase(Connection& conn) {
    auto doc = std::make_unique<BillDocument>(conn, purchaseKind());
    if (!doc->newBill()) return nullptr;
    DataSet& head = doc->head();
    head.FieldByName(QStringLiteral("SupplierId")).setValue(1);
    head.FieldByName(QStringLiteral("StoreId")).setValue(1);
    DataSet& lines = doc->lines();
    for (int i = 1; i <= kLines; ++i) {
        if (!doc->appendLine()) return nullptr;
        lines.FieldByName(QStringLiteral("Code"))
            .setValue(QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0')));
        lines.FieldByName(QStringLiteral("Quantity")).setValue(10);
        lines.FieldByName(QStringLiteral("Price")).setValue(1.5 + i * 0.1);
        if (!lines.Post()) return nullptr;
    }
    return doc;
}

void BM_Engine(benchmark::State& state, Driver driver) {
    Connection& conn = backends()[driver]->conn;
    std::unique_ptr<BillDocument> doc;
    for (auto _ : state) {
        state.PauseTiming();
        doc = enterPurchase(conn);
        state.ResumeTiming();
        if (!doc) {
            state.SkipWithError("entering the purchase failed");
            break;
        }
        const SaveResult r = BillSaver(*doc).saveBill();
        if (r.status != SaveResult::Saved) {
            state.SkipWithError(QString(r.errorText + messages().last).toStdString().c_str());
            break;
        }
    }
    doc.reset();
}

enum Statement { Head, Line, Cost, Stock, EndBuy, Payable, Goods, StoreQty, TotalQty };

// What the engine writes for the same bill, as prepared statements and nothing else.
// withReads: also the reads the stock and cost rules need per line (the goods' stock flag and cost, the
// store's stock, the total stock), each one prepared statement.
bool floorSave(BenchServer& b, int number, bool withReads) {
    // Every column of the tables, as the engine stores every column its data sets share with them.
    if (!prepareFloor(b, {QStringLiteral("insert into I_Buy(BillNo,BillDate,SupplierId,StoreId,ExeManId,Memo,Amount,"
                                         "Operator,TakeAmount,ReturnAmount) values(?,?,?,?,?,?,?,?,?,?)"),
                          QStringLiteral("insert into I_BuyDetail(BillNo,ItemNo,GoodsId,Quantity,Price,TPrice,TaxRate,"
                                         "Discount,Amount,SPrice1,PPrice,ReturnQty,OrderBillNo,OrderItemNo,Memo) "
                                         "values(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                          QStringLiteral("update B_Goods set CPrice=? where GoodsId=?"),
                          QStringLiteral("update D_Stock set Quantity=COALESCE(Quantity,0)+? where GoodsId=? and "
                                         "StoreId=?"),
                          QStringLiteral("update B_Goods set EndBuy=? where GoodsId=?"),
                          QStringLiteral("update B_Supplier set Payable=COALESCE(Payable,0)+? where SupplierId=?"),
                          QStringLiteral("select IsStock,CPrice from B_Goods where GoodsId=?"),
                          QStringLiteral("select Quantity from D_Stock where GoodsId=? and StoreId=?"),
                          QStringLiteral("select sum(Quantity) from D_Stock where GoodsId=?")}))
        return false;
    auto q = [&](Statement s) -> QSqlQuery& { return *b.statements[s]; };
    const QString billNo = QStringLiteral("F%1").arg(number);
    const QString date = QStringLiteral("2026-12-13");
    Transaction t(b.conn);
    if (!run(q(Head), {billNo, date, 1, 1, QVariant(), QVariant(), 400.0, QStringLiteral("系统管理员"), 0, 0}))
        return false;
    for (int i = 1; i <= kLines; ++i) {
        const double price = 1.5 + i * 0.1;
        if (!run(q(Line), {billNo, i, i, 10.0, price, price, 0, 0, 10 * price, 2.0, 10 * (2.0 - price), 0,
                           QVariant(), QVariant(), QVariant()}))
            return false;
        if (withReads) {
            for (const auto& [s, args] : {std::pair{Goods, QVariantList{i}}, std::pair{StoreQty, QVariantList{i, 1}},
                                          std::pair{TotalQty, QVariantList{i}}})
                if (!run(q(s), args) || !q(s).next()) return failed(q(s));
            q(Goods).finish();
            q(StoreQty).finish();
            q(TotalQty).finish();
        }
        if (!run(q(Cost), {price, i}) || !run(q(Stock), {10.0, i, 1}) || !run(q(EndBuy), {date, i})) return false;
    }
    if (!run(q(Payable), {400.0, 1})) return false;
    return t.commit();
}

void BM_Floor(benchmark::State& state, Driver driver, bool withReads) {
    BenchServer& b = *backends()[driver];
    for (auto _ : state) {
        if (!floorSave(b, ++b.floorBills, withReads)) {
            state.SkipWithError(floorError().toStdString().c_str());
            break;
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    return runSaveBenchmarks(argc, argv, "20-line purchase; stored purchases of 5 lines each", fill, BM_Engine,
                             BM_Floor);
}
