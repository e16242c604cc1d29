// Saving a 20-line credit sale through the bill engine (BillSaver::saveBill: the credit question, the
// checks, one transaction with the goods locked, rows inserted, stock out with its negative-stock test,
// receivable, last-sale date and monthly totals updated, the head read back) against the floor: the
// same inserts and updates as bare prepared statements in one transaction, and the floor with the reads
// the rules need (the client's credit, each goods item's stock flag and the store's stock). Measured
// with 1,000 and then 100,000 credit sales already stored (bulk inserts, five lines each), on SQLite
// and, when the JXC_TEST_PG* variables are set, on PostgreSQL.
#include "SaveBenchSupport.h"

#include "bills/engine/BillDocument.h"
#include "bills/engine/BillSaver.h"
#include "bills/engine/SalesKinds.h"
#include "bills/engine/TradeTotals.h"

#include <QCoreApplication>

using namespace jxc;
using namespace jxc::bench;

namespace {

constexpr int kLines = 20;
constexpr int kStoredLines = 5;

double priceOf(int line) {
    return 5 + line * 0.1;
}

// Adds stored credit sales up to `total` by bulk inserts, and keeps store 1 stocked for the lines sold.
bool fill(Driver driver, BenchServer& b, int total) {
    return fillStoredBills(
        driver, b, total, kStoredLines,
        QStringLiteral("INSERT INTO O_Sale1 (BillNo, BillDate, ClientId, StoreId, Amount, Operator, TakeAmount, "
                       "ReturnAmount) "),
        QStringLiteral("SELECT 'S' || (1000000 + n), %1, n % 6 + 1, n % 3 + 1, ") +
            QString::number(kStoredLines * 30) + QStringLiteral(", '系统管理员', 0, 0 FROM s"),
        QStringLiteral("INSERT INTO O_Sale1Detail (BillNo, ItemNo, GoodsId, Quantity, Price, Amount, CPrice, "
                       "ReturnQty) "),
        QStringLiteral("SELECT 'S' || (1000001 + n / %1), n % %1 + 1, n % 49 + 1, 10, 3, 30, 2, 0 FROM s"),
        {QStringLiteral("DELETE FROM D_Stock WHERE StoreId = 1 AND GoodsId <= %1").arg(kLines),
         QStringLiteral("INSERT INTO D_Stock (GoodsId, StoreId, Quantity) SELECT GoodsId, 1, 100000000 FROM B_Goods "
                        "WHERE GoodsId <= %1")
             .arg(kLines)});
}

std::unique_ptr<BillDocument> enterSale(Connection& conn) {
    auto doc = std::make_unique<BillDocument>(conn, creditSaleKind());
    if (!doc->newBill()) return nullptr;
    DataSet& head = doc->head();
    head.FieldByName(QStringLiteral("ClientId")).setValue(1);
    head.FieldByName(QStringLiteral("StoreId")).setValue(1);
    DataSet& lines = doc->lines();
    for (int i = 1; i <= kLines; ++i) {
        if (!doc->appendLine()) return nullptr;
        lines.FieldByName(QStringLiteral("Code")).setValue(QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0')));
        lines.FieldByName(QStringLiteral("Quantity")).setValue(10);
        lines.FieldByName(QStringLiteral("Price")).setValue(priceOf(i));
        if (!lines.Post()) return nullptr;
    }
    return doc;
}

void BM_Engine(benchmark::State& state, Driver driver) {
    Connection& conn = backends()[driver]->conn;
    std::unique_ptr<BillDocument> doc;
    for (auto _ : state) {
        state.PauseTiming();
        doc = enterSale(conn);
        state.ResumeTiming();
        if (!doc) {
            state.SkipWithError("entering the sale failed");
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

enum Statement { Head, Line, Stock, EndSale, Receive, Goods, StoreQty, Credit, Totals };

// What the engine writes for the same sale as bare prepared statements; with the rules' reads the
// client's credit once and each line's stock flag and store stock.
bool floorSave(BenchServer& b, int number, bool withReads) {
    // Every column of the tables, as the engine stores every column its data sets share with them.
    if (!prepareFloor(b, QStringList{QStringLiteral("insert into O_Sale1(BillNo,BillDate,ClientId,StoreId,ExeManId,TermDays,"
                                         "Memo,Amount,Operator,TakeAmount,ReturnAmount) values(?,?,?,?,?,?,?,?,?,?,?)"),
                          QStringLiteral("insert into O_Sale1Detail(BillNo,ItemNo,GoodsId,Quantity,Price,TPrice,"
                                         "TaxRate,Discount,Amount,CPrice,ReturnQty,OrderBillNo,OrderItemNo,Memo) "
                                         "values(?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                          QStringLiteral("update D_Stock set Quantity=COALESCE(Quantity,0)+? where GoodsId=? and "
                                         "StoreId=?"),
                          QStringLiteral("update B_Goods set EndSale=? where GoodsId=?"),
                          QStringLiteral("update B_Client set Receive=COALESCE(Receive,0)+? where ClientId=?"),
                          QStringLiteral("select IsStock,CPrice from B_Goods where GoodsId=?"),
                          QStringLiteral("select Quantity from D_Stock where GoodsId=? and StoreId=?"),
                          QStringLiteral("select Credit,COALESCE(Receive,0)-COALESCE(PreReceive,0) from B_Client "
                                         "where ClientId=?")} +
                             tradeTotalUpserts(TradeBill::Sale1, 1)))
        return false;
    auto q = [&](Statement s) -> QSqlQuery& { return *b.statements[s]; };
    const QString billNo = QStringLiteral("F%1").arg(number);
    const QString date = QStringLiteral("2026-12-13");
    double amount = 0;
    for (int i = 1; i <= kLines; ++i)
        amount += 10 * priceOf(i);
    if (withReads) {
        if (!run(q(Credit), {1}) || !q(Credit).next()) return failed(q(Credit));
        q(Credit).finish();
    }
    Transaction t(b.conn);
    if (!run(q(Head), {billNo, date, 1, 1, QVariant(), 30, QVariant(), amount, QStringLiteral("系统管理员"), 0, 0}))
        return false;
    for (int i = 1; i <= kLines; ++i) {
        const double price = priceOf(i);
        if (!run(q(Line), {billNo, i, i, 10.0, price, price, 0, 0, 10 * price, 2.0, 0, QVariant(), QVariant(),
                           QVariant()}))
            return false;
        if (withReads) {
            if (!run(q(Goods), {i}) || !q(Goods).next()) return failed(q(Goods));
            if (!run(q(StoreQty), {i, 1}) || !q(StoreQty).next()) return failed(q(StoreQty));
            q(Goods).finish();
            q(StoreQty).finish();
        }
        if (!run(q(Stock), {-10.0, i, 1}) || !run(q(EndSale), {date, i})) return false;
    }
    if (!run(q(Receive), {amount, 1})) return false;
    // The monthly totals by goods and store, by goods and by client.
    for (int s = Totals; s < int(b.statements.size()); ++s)
        if (!run(q(Statement(s)), {billNo})) return false;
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
    return runSaveBenchmarks(argc, argv, "20-line credit sale; stored credit sales of 5 lines each", fill, BM_Engine,
                             BM_Floor);
}
