// Saving a 20-line purchase through the bill engine (BillSaver::saveBill: checks, one
// transaction with the goods locked, rows inserted, cost, stock, payable and last-purchase date
// updated, the head read back) against the floor: the same inserts and updates as bare prepared
// statements (prepared once, run for every bill) in one transaction, and the floor with the reads the stock
// and cost rules need. Measured with 1,000 and then 100,000 purchases already stored (filled by bulk inserts,
// five lines each), on SQLite and, when the JXC_TEST_PG* variables are set, on PostgreSQL. Prints
// engine/floor and 100,000/1,000 ratios.
#include "TestBackends.h"
#include "bills/engine/BillDocument.h"
#include "bills/engine/BillSaver.h"
#include "bills/engine/PurchaseKinds.h"
#include "db/AccountRegistry.h"
#include "db/AccountSchema.h"
#include "db/AccountSupport.h"
#include "db/CreateAccountSet.h"
#include "db/Messages.h"
#include "db/ServerOps.h"
#include "db/WorkingState.h"

#include <QCoreApplication>
#include <QSqlError>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <map>
#include <memory>

using namespace jxc;

namespace {

constexpr int kLines = 20;
constexpr int kStoredLines = 5; // lines of each bulk-filled purchase
const QString kSet = QStringLiteral("benchset");

// The floor's statements, prepared once and run for every bill, as the engine's connection keeps its own.
struct FloorStatements {
    explicit FloorStatements(QSqlDatabase& db)
        : head(db), line(db), cost(db), stock(db), endBuy(db), payable(db), goods(db), storeQty(db),
          totalQty(db) {}
    QSqlQuery head, line, cost, stock, endBuy, payable, goods, storeQty, totalQty;
    bool prepared = false;
};

struct BenchServer {
    QTemporaryDir dir;
    Connection conn;
    int stored = 0; // bulk-filled purchases so far
    int floorBills = 0;
    std::unique_ptr<FloorStatements> floor;
};
std::map<Driver, std::unique_ptr<BenchServer>> g_backends;
std::map<std::string, double> g_realTimes; // benchmark name -> real time per iteration

class QuietMessages : public MessageHandler {
public:
    void showMessage(const QString& text, const QString&, MsgKind) override { last = text; }
    bool ask(const QString&, const QString&) override { return true; }
    QString last;
};
QuietMessages g_messages;

bool makeSet(Driver driver, BenchServer& b) {
    QString error;
    if (!b.conn.open(test::freshServer(driver, b.dir)) ||
        (!AccountRegistry(b.conn).exists() && !createRegistry(b.conn)) ||
        !MakeAccountSet(b.conn, QStringLiteral("基准"), kSet, true, {}, nullptr, &error))
        return false;
    return UseDatabase(b.conn, kSet);
}

// Adds stored purchases up to `total`, by bulk inserts (not through the engine).
bool fill(Driver driver, BenchServer& b, int total) {
    if (total <= b.stored) return true;
    const QString date = driver == Driver::SQLite
                             ? QStringLiteral("date('2025-01-01', '+' || (n % 365) || ' days')")
                             : QStringLiteral("DATE '2025-01-01' + (n % 365)");
    const QString series =
        QStringLiteral("WITH RECURSIVE s(n) AS (SELECT %1 UNION ALL SELECT n + 1 FROM s WHERE n < %2) ");
    Transaction t(b.conn);
    const bool ok =
        b.conn.exec(
            QStringLiteral("INSERT INTO I_Buy (BillNo, BillDate, SupplierId, StoreId, Amount, Operator, "
                           "TakeAmount, ReturnAmount) ") +
            series.arg(b.stored + 1).arg(total) +
            QStringLiteral("SELECT 'S' || (1000000 + n), %1, n % 5 + 1, n % 3 + 1, %2, '系统管理员', "
                           "0, 0 FROM s")
                .arg(date)
                .arg(kStoredLines * 25)) &&
        b.conn.exec(
            QStringLiteral("INSERT INTO I_BuyDetail (BillNo, ItemNo, GoodsId, Quantity, Price, Amount, "
                           "ReturnQty) ") +
            series.arg(b.stored * kStoredLines).arg(total * kStoredLines - 1) +
            QStringLiteral("SELECT 'S' || (1000001 + n / %1), n % %1 + 1, n % 49 + 1, 10, 2.5, 25, 0 "
                           "FROM s")
                .arg(kStoredLines)) &&
        t.commit();
    if (!ok) return false;
    b.stored = total;
    // PostgreSQL's autovacuum would analyse tables grown this much; do it now rather than by chance.
    return driver == Driver::SQLite || b.conn.exec(QStringLiteral("ANALYZE"));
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
    Connection& conn = g_backends[driver]->conn;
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
            state.SkipWithError(QString(r.errorText + g_messages.last).toStdString().c_str());
            break;
        }
    }
    doc.reset();
}

QString g_floorError;

bool run(QSqlQuery& q, const QVariantList& values) {
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, values.at(i));
    return q.exec();
}

bool failed(const QSqlQuery& q) {
    g_floorError = q.lastError().text();
    return false;
}

// What the engine writes for the same bill, as prepared statements and nothing else.
// withReads: also the reads the stock and cost rules need per line (the goods' stock flag and cost, the
// store's stock, the total stock), each one prepared statement.
bool prepareFloor(FloorStatements& f) {
    // Every column of the tables, as the engine stores every column its data sets share with them.
    auto& [head, line, cost, stock, endBuy, payable, goods, storeQty, totalQty, prepared] = f;
    const auto prep = [&](QSqlQuery& q, const QString& sql) {
        prepared = prepared && (q.prepare(sql) || failed(q));
    };
    prepared = true;
    prep(head, QStringLiteral("insert into I_Buy(BillNo,BillDate,SupplierId,StoreId,ExeManId,Memo,Amount,"
                              "Operator,TakeAmount,ReturnAmount) values(?,?,?,?,?,?,?,?,?,?)"));
    prep(line, QStringLiteral("insert into I_BuyDetail(BillNo,ItemNo,GoodsId,Quantity,Price,TPrice,TaxRate,"
                              "Discount,Amount,SPrice1,PPrice,ReturnQty,OrderBillNo,OrderItemNo,Memo) "
                              "values(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"));
    prep(cost, QStringLiteral("update B_Goods set CPrice=? where GoodsId=?"));
    prep(stock, QStringLiteral("update D_Stock set Quantity=COALESCE(Quantity,0)+? where GoodsId=? and "
                               "StoreId=?"));
    prep(endBuy, QStringLiteral("update B_Goods set EndBuy=? where GoodsId=?"));
    prep(payable, QStringLiteral("update B_Supplier set Payable=COALESCE(Payable,0)+? where SupplierId=?"));
    prep(goods, QStringLiteral("select IsStock,CPrice from B_Goods where GoodsId=?"));
    prep(storeQty, QStringLiteral("select Quantity from D_Stock where GoodsId=? and StoreId=?"));
    prep(totalQty, QStringLiteral("select sum(Quantity) from D_Stock where GoodsId=?"));
    return prepared;
}

bool floorSave(BenchServer& b, int number, bool withReads) {
    if (!b.floor) {
        b.floor = std::make_unique<FloorStatements>(b.conn.sqlDatabase());
        if (!prepareFloor(*b.floor)) return false;
    }
    auto& [head, line, cost, stock, endBuy, payable, goods, storeQty, totalQty, prepared] = *b.floor;
    const QString billNo = QStringLiteral("F%1").arg(number);
    const QString date = QStringLiteral("2026-12-13");
    Transaction t(b.conn);
    if (!run(head, {billNo, date, 1, 1, QVariant(), QVariant(), 400.0, QStringLiteral("系统管理员"), 0, 0}))
        return failed(head);
    for (int i = 1; i <= kLines; ++i) {
        const double price = 1.5 + i * 0.1;
        if (!run(line, {billNo, i, i, 10.0, price, price, 0, 0, 10 * price, 2.0, 10 * (2.0 - price), 0,
                        QVariant(), QVariant(), QVariant()}))
            return failed(line);
        if (withReads) {
            if (!run(goods, {i}) || !goods.next()) return failed(goods);
            if (!run(storeQty, {i, 1}) || !storeQty.next()) return failed(storeQty);
            if (!run(totalQty, {i}) || !totalQty.next()) return failed(totalQty);
            goods.finish();
            storeQty.finish();
            totalQty.finish();
        }
        if (!run(cost, {price, i})) return failed(cost);
        if (!run(stock, {10.0, i, 1})) return failed(stock);
        if (!run(endBuy, {date, i})) return failed(endBuy);
    }
    if (!run(payable, {400.0, 1})) return failed(payable);
    return t.commit();
}

void BM_Floor(benchmark::State& state, Driver driver, bool withReads) {
    BenchServer& b = *g_backends[driver];
    for (auto _ : state) {
        if (!floorSave(b, ++b.floorBills, withReads)) {
            state.SkipWithError(g_floorError.toStdString().c_str());
            break;
        }
    }
}

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        // The machine is shared: the median of the repetitions is the figure.
        for (const Run& r : runs) {
            if (r.run_type != Run::RT_Aggregate || r.aggregate_name != "median") continue;
            std::string name = r.benchmark_name();
            g_realTimes[name.substr(0, name.find("/iterations"))] = r.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    setMessageHandler(&g_messages);
    initAccountSupport();
    WorkingState& ws = workingState();
    ws.operatorCode = QStringLiteral("01");
    ws.operatorName = QStringLiteral("系统管理员");
    ws.dbName = kSet;
    ws.workDate = QDateTime::currentDateTime();
    std::vector<Driver> drivers{Driver::SQLite};
    if (test::postgresConfigured()) drivers.push_back(Driver::PostgreSQL);
    for (Driver d : drivers) {
        auto b = std::make_unique<BenchServer>();
        if (!makeSet(d, *b)) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(driverName(d)),
                         qPrintable(b->conn.lastError().description));
            return 1;
        }
        g_backends[d] = std::move(b);
    }
    const int iterations = 40;
    const int repetitions = 5;
    RatioReporter reporter;
    std::vector<int> stages{1000, 100000};
    // JXC_BENCH_STORED=N runs one stage only (profiling).
    if (const char* env = std::getenv("JXC_BENCH_STORED")) stages = {std::atoi(env)};
    for (const int stored : stages) {
        for (Driver d : drivers) {
            if (!fill(d, *g_backends[d], stored)) {
                std::fprintf(stderr, "%s: %s\n", qPrintable(driverName(d)),
                             qPrintable(g_backends[d]->conn.lastError().description));
                return 1;
            }
            const std::string suffix = "/" + driverName(d).toStdString() + "/" + std::to_string(stored);
            benchmark::RegisterBenchmark(("Floor" + suffix).c_str(), BM_Floor, d, false)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(iterations)
                ->Repetitions(repetitions)
                ->ReportAggregatesOnly(true)
                ->UseRealTime();
            benchmark::RegisterBenchmark(("FloorWithReads" + suffix).c_str(), BM_Floor, d, true)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(iterations)
                ->Repetitions(repetitions)
                ->ReportAggregatesOnly(true)
                ->UseRealTime();
            benchmark::RegisterBenchmark(("Engine" + suffix).c_str(), BM_Engine, d)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(iterations)
                ->Repetitions(repetitions)
                ->ReportAggregatesOnly(true)
                ->UseRealTime();
        }
        benchmark::RunSpecifiedBenchmarks(&reporter);
        benchmark::ClearRegisteredBenchmarks();
    }
    std::printf("\n%d-line purchase; stored purchases of %d lines each\n", kLines, kStoredLines);
    for (Driver d : drivers) {
        const std::string name = driverName(d).toStdString();
        for (const int stored : {1000, 100000}) {
            const std::string s = "/" + name + "/" + std::to_string(stored);
            const double floor = g_realTimes["Floor" + s];
            const double reads = g_realTimes["FloorWithReads" + s];
            const double engine = g_realTimes["Engine" + s];
            if (floor > 0 && reads > 0)
                std::printf(
                    "%-10s %6d stored: engine %.2f ms, floor %.2f ms (with the rules' reads %.2f ms), "
                    "engine/floor %.2fx (%.2fx)\n",
                    name.c_str(), stored, engine, floor, reads, engine / floor, engine / reads);
        }
        const double small = g_realTimes["Engine/" + name + "/1000"];
        const double large = g_realTimes["Engine/" + name + "/100000"];
        if (small > 0) std::printf("%-10s engine at 100000 / at 1000: %.2fx\n", name.c_str(), large / small);
    }
    g_backends.clear();
    setMessageHandler(nullptr);
    if (test::postgresConfigured()) test::PostgresTestEnvironment().TearDown();
    benchmark::Shutdown();
    return 0;
}
