// The reports over a large trade history: 1,000,000 sale lines (credit sales, cash sales and returns)
// of 10,000 goods to 1,000 clients over two years, with receipts. Each report is timed as the engine runs
// it (rows into the result, the footer's sums, the ledger's balances) next to its bare statement (the
// same SQL read row by row without the data set), for a 30-day window and for the whole history: the
// goods sales summary, the detail of one goods item (its drill-down), the client summary and one
// client's receivable ledger. SQLite and, with the JXC_TEST_PG* variables, PostgreSQL.
// Run by hand: build/bench/bench_reports [--benchmark_filter=...]. JXC_BENCH_LINES makes the history
// smaller for a quick look.
#include "TestBackends.h"
#include "db/AccountSchema.h"
#include "db/DataSet.h"
#include "db/ServerOps.h"
#include "db/WorkingState.h"
#include "reports/Ledger.h"
#include "reports/ReportEngine.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <benchmark/benchmark.h>

#include <map>

using namespace jxc;
using namespace jxc::reports;

namespace {

constexpr int kGoods = 10000;
constexpr int kClients = 1000;
constexpr int kDays = 730;
constexpr int kLinesPerBill = 5;
const QDate kFirstDay(2023, 1, 1);
const QDate kLastDay = kFirstDay.addDays(kDays - 1);

int saleLines() {
    const int n = qEnvironmentVariableIntValue("JXC_BENCH_LINES");
    return n > 0 ? n : 1000000;
}

struct BenchSet {
    QTemporaryDir dir;
    Connection conn;
};
std::map<Driver, std::unique_ptr<BenchSet>> g_sets;

// The day of bill n as SQL: the bills spread evenly over the two years.
QString dayOf(Driver d, const QString& n) {
    return d == Driver::PostgreSQL ? QStringLiteral("(DATE '2023-01-01' + (%1 % %2))").arg(n).arg(kDays)
                                   : QStringLiteral("date('2023-01-01', '+' || (%1 % %2) || ' days')").arg(n).arg(kDays);
}

bool populate(Connection& conn, Driver d) {
    if (!createRegistry(conn) || !CreateDatabase(conn, QStringLiteral("bench")) ||
        !conn.exec(QStringLiteral("INSERT INTO msdb.AccountSet (AccSetName, DBName, SQLPath, Status, IsPos, "
                                  "Preview) VALUES ('基准帐套', 'bench', '', 1, 0, 1)")) ||
        !UseDatabase(conn, QStringLiteral("bench")) || !createAccountSchema(conn) || !loadSystemData(conn))
        return false;
    const int bills = saleLines() / kLinesPerBill;
    const QString series = QStringLiteral("WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < %1) ");
    QStringList sql = {
        QStringLiteral("INSERT INTO B_Store (StoreId, Code, Name) VALUES (1, '01', '主仓库'), (2, '02', '分仓库')"),
        QStringLiteral("INSERT INTO B_Employ (EmployID, Code, Name, IsExeMan) VALUES (1, 'E1', '业务员一', 1), "
                       "(2, 'E2', '业务员二', 1), (3, 'E3', '业务员三', 1)"),
        series.arg(kGoods) +
            QStringLiteral("INSERT INTO B_Goods (GoodsId, Code, Name, Unit1, CPrice, SPrice1, IsUsed, IsStock) "
                           "SELECT n, 'G' || (100000 + n), '货品' || n, '个', n % 50 + 1, n % 50 + 2, 1, 1 FROM s"),
        series.arg(kClients) +
            QStringLiteral("INSERT INTO B_Client (ClientId, Code, Name, FirstReceive, Receive) "
                           "SELECT n, 'C' || (10000 + n), '客户' || n, n % 7 * 100, 0 FROM s"),
        // Bills 1, 2, 3 ... : nine in ten on credit, the others in cash; every 25th bill is a return.
        series.arg(bills) +
            QStringLiteral("INSERT INTO O_Sale1 (BillNo, BillDate, ClientId, StoreId, ExeManId, TermDays, Amount, "
                           "Operator) SELECT 'XS' || n, %1, 1 + n % %2, 1 + n % 2, 1 + n % 3, 30, 0, '01' FROM s "
                           "WHERE n % 10 <> 0 AND n % 25 <> 0")
                .arg(dayOf(d, "n"))
                .arg(kClients),
        series.arg(bills) +
            QStringLiteral("INSERT INTO O_Sale2 (BillNo, BillDate, ClientId, StoreId, ExeManId, BankId, Amount, "
                           "Operator) SELECT 'XK' || n, %1, 1 + n % %2, 1 + n % 2, 1 + n % 3, 1, 0, '01' FROM s "
                           "WHERE n % 10 = 0 AND n % 25 <> 0")
                .arg(dayOf(d, "n"))
                .arg(kClients),
        series.arg(bills) +
            QStringLiteral("INSERT INTO O_SReturn (BillNo, BillDate, ClientId, StoreId, ExeManId, IsRCash, Amount, "
                           "Operator) SELECT 'XT' || n, %1, 1 + n % %2, 1 + n % 2, 1 + n % 3, 0, 0, '01' FROM s "
                           "WHERE n % 25 = 0")
                .arg(dayOf(d, "n"))
                .arg(kClients),
    };
    for (const char* t : {"O_Sale1", "O_Sale2", "O_SReturn"})
        sql << QStringLiteral("INSERT INTO %1Detail (BillNo, ItemNo, GoodsId, Quantity, Price, TPrice, TaxRate, "
                              "Discount, Amount, CPrice) SELECT h.BillNo, i.n, 1 + (length(h.BillNo) * 7919 + "
                              "i.n * 104729 + CAST(substr(h.BillNo, 3) AS INTEGER) * 31) % %2, i.n, 10, 11.3, 13, "
                              "100, 11.3 * i.n, 6 FROM %1 h CROSS JOIN (SELECT 1 AS n UNION ALL SELECT 2 UNION ALL "
                              "SELECT 3 UNION ALL SELECT 4 UNION ALL SELECT 5) i")
                   .arg(QString::fromLatin1(t))
                   .arg(kGoods);
    for (const char* t : {"O_Sale1", "O_Sale2", "O_SReturn"})
        sql << QStringLiteral("UPDATE %1 SET Amount = (SELECT sum(Amount) FROM %1Detail d WHERE d.BillNo = %1.BillNo)")
                   .arg(QString::fromLatin1(t));
    // A receipt per client a month.
    sql << series.arg(kClients * 24) +
               QStringLiteral("INSERT INTO O_Charge (BillNo, BillDate, ClientId, ChargeStyle, BankId, Amount, Operator) "
                              "SELECT 'SK' || n, %1, 1 + n % %2, '直接收款', 1, 500, '01' FROM s")
                   .arg(dayOf(d, QStringLiteral("(n * 30)")))
                   .arg(kClients);
    for (const QString& s : sql)
        if (!conn.exec(s)) return false;
    return conn.exec(d == Driver::PostgreSQL ? QStringLiteral("ANALYZE") : QStringLiteral("ANALYZE"));
}

// The bare statement: the same SQL, every row read once, no data set.
bool bare(Connection& conn, const QString& sql, int* rows) {
    *rows = 0;
    return conn.readQuery(sql, {}, [rows](QSqlQuery& q) {
        while (q.next()) {
            benchmark::DoNotOptimize(q.value(0));
            ++*rows;
        }
        return true;
    });
}

enum class Window { Days30, Whole };

void setWindow(ReportEngine& engine, Window w) {
    engine.setWindow(w == Window::Days30 ? kLastDay.addDays(-30) : kFirstDay, kLastDay);
}

// A report as its form runs it: rows, footers (and the ledger's balances).
void BM_Report(benchmark::State& state, Driver driver, const char* className, Window window, bool asShown) {
    Connection& conn = g_sets[driver]->conn;
    ReportEngine engine(conn, *findReport(QString::fromLatin1(className)));
    setWindow(engine, window);
    const ReportSettings& s = engine.settings();
    // The detail reports are opened from a row of their summary: one goods item.
    if (QString::fromLatin1(className).endsWith(QLatin1String("_D")))
        engine.setCondition(QStringLiteral("GoodsId=4321 and ") + engine.condition(), engine.caption());
    engine.loadStatement();
    const QString statement = engine.statement();
    int rows = 0;
    for (auto _ : state) {
        if (asShown) {
            DataSet result;
            bool ok = false;
            if (s.kind == ReportKind::LedgerDetail)
                ok = runLedgerDetail(engine, result, engine.windowStart(), engine.windowEnd(), 77);
            else
                ok = engine.run(result);
            if (!ok) state.SkipWithError(qPrintable(conn.lastError().description));
            if (s.footer == FooterKind::Server) benchmark::DoNotOptimize(engine.footerSums(result));
            rows = result.RecordCount();
        } else {
            QString sql = statement;
            if (s.kind == ReportKind::LedgerDetail) {
                engine.setCondition(dateWindowCondition(conn, QStringLiteral("BillDate"), engine.windowStart(),
                                                        engine.windowEnd()) +
                                        QStringLiteral("and ClientId=77 "),
                                    {});
                sql = engine.statement();
                int totals = 0;
                bare(conn,
                     QStringLiteral("Exec ChargeTotal %1")
                         .arg(ledgerArguments(engine.windowStart(), engine.windowEnd(), QStringLiteral("ClientId=77"))),
                     &totals);
            }
            if (!bare(conn, sql, &rows)) state.SkipWithError(qPrintable(conn.lastError().description));
        }
    }
    state.counters["rows"] = rows;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    WorkingStateGuard state;
    workingState().operatorCode = QStringLiteral("01");
    std::vector<Driver> drivers{Driver::SQLite};
    if (test::postgresConfigured()) drivers.push_back(Driver::PostgreSQL);
    for (Driver d : drivers) {
        auto set = std::make_unique<BenchSet>();
        QElapsedTimer made;
        made.start();
        if (!set->conn.open(test::freshServer(d, set->dir)) || !populate(set->conn, d)) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(driverName(d)), qPrintable(set->conn.lastError().description));
            return 1;
        }
        std::fprintf(stderr, "%s: %d sale lines made in %lld ms\n", qPrintable(driverName(d)), saleLines(),
                     made.elapsed());
        g_sets[d] = std::move(set);
        const std::string backend = "/" + driverName(d).toStdString();
        for (const char* report : {"TfrmRptGoodsSale_T", "TfrmRptGoodsSale_D", "TfrmRptClientSale_T",
                                   "TfrmRptChargeDetail"})
            for (Window w : {Window::Days30, Window::Whole})
                for (bool engine : {false, true}) {
                    const std::string name = std::string(report) + (w == Window::Days30 ? "/30days" : "/whole") +
                                             (engine ? "/report" : "/bare") + backend;
                    benchmark::RegisterBenchmark(name.c_str(), BM_Report, d, report, w, engine)
                        ->Unit(benchmark::kMillisecond)
                        ->UseRealTime()
                        ->Iterations(3);
                }
    }
    benchmark::RunSpecifiedBenchmarks();
    g_sets.clear();
    if (test::postgresConfigured()) test::PostgresTestEnvironment().TearDown();
    benchmark::Shutdown();
    return 0;
}
