// Opening a 100,000-row result into a DataSet (and its DataSetModel) against a bare forward-only
// QSqlQuery loop holding the same values in a QList<QVariantList>, on SQLite and, when the JXC_TEST_PG*
// variables are set, on PostgreSQL. Prints the time ratio and the resident-memory growth of each.
#include "TestBackends.h"
#include "db/DataSet.h"
#include "db/DataSetModel.h"
#include "db/ServerOps.h"

#include <QCoreApplication>
#include <QFile>
#include <QSqlRecord>
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <map>

using namespace jxc;

namespace {

// kRows is both the number of rows populate inserts and the count every benchmark checks, so
// changing it changes both.
constexpr int kRows = 100000;
// BareLoop, DataSet and DataSetModel all run this one statement, so each reads the same ten
// columns in the same Id order; the summary's "x 10 columns" heading assumes these columns.
const QString kSelect = QStringLiteral(
    "SELECT Id, Code, Name, Spec, Qty, Price, Amount, BillDate, Flag, Memo FROM Bench ORDER BY Id");

// dir is declared before conn, so conn is destroyed first and the connection closes before the
// temporary directory is removed.
struct BenchServer {
    QTemporaryDir dir;
    Connection conn;
};
// One server per backend, filled in main before any benchmark runs, because the benchmark
// functions look their connection up here by Driver.
std::map<Driver, std::unique_ptr<BenchServer>> g_backends;
// Filled by RatioReporter and read by main's summary; a name that never ran reads as 0 through
// operator[].
std::map<std::string, double> g_realTimes; // benchmark name -> real time per iteration

// Creates and selects the database "bench", then makes all kRows rows in a single INSERT driven by
// a recursive series. For example, n = 3 gives Code 'G3', Qty 3, Price 0.03, Amount 3 * 3 * 0.01 =
// 0.09, Flag 1 and a NULL Memo (3 % 3 = 0), while n = 4 gives Memo 'memo 4'. Amount is REAL on
// SQLite and DOUBLE PRECISION on PostgreSQL.
bool populate(Driver driver, Connection& conn) {
    const bool sqlite = driver == Driver::SQLite;
    // The day offset is n % 365, so n = 365 gives offset 0, 2024-01-01, and the dates repeat
    // yearly.
    const QString date = sqlite ? QStringLiteral("date('2024-01-01', '+' || (n % 365) || ' days')")
                                : QStringLiteral("DATE '2024-01-01' + (n % 365)");
    return CreateDatabase(conn, "bench") && UseDatabase(conn, "bench") &&
           conn.exec(QStringLiteral(
                         "CREATE TABLE Bench (Id INTEGER PRIMARY KEY, Code VARCHAR(20), Name VARCHAR(40), "
                         "Spec VARCHAR(20), Qty INTEGER, Price NUMERIC(18,4), Amount %1, BillDate DATE, "
                         "Flag INTEGER, Memo VARCHAR(100))")
                         .arg(sqlite ? "REAL" : "DOUBLE PRECISION")) &&
           conn.exec(QStringLiteral(
                         "INSERT INTO Bench WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s "
                         "WHERE n < %1) SELECT n, 'G' || n, '货品名称' || n, 'spec', n % 100, n * 0.01, "
                         "(n % 100) * n * 0.01, %2, n % 2, CASE WHEN n % 3 = 0 THEN NULL ELSE 'memo ' "
                         "|| n END FROM s")
                         .arg(kRows)
                         .arg(date));
}

// If the query cannot be made, this returns an empty list, which BM_BareLoop then reports as a
// wrong row count.
QList<QVariantList> bareLoop(Connection& conn) {
    QList<QVariantList> rows;
    std::optional<QSqlQuery> q = conn.query(kSelect);
    if (!q) return rows;
    const int columns = q->record().count();
    while (q->next()) {
        QVariantList row;
        // The column count is read once from the record, so each row is reserved to its final size
        // before its values are appended.
        row.reserve(columns);
        for (int i = 0; i < columns; ++i)
            row.append(q->value(i));
        rows.append(std::move(row));
    }
    return rows;
}

void BM_BareLoop(benchmark::State& state, Driver driver) {
    for (auto _ : state) {
        QList<QVariantList> rows = bareLoop(g_backends[driver]->conn);
        if (rows.size() != kRows) state.SkipWithError("wrong row count");
        benchmark::DoNotOptimize(rows);
    }
}

// The DataSet is built and destroyed inside the loop, so opening it and freeing its rows are both
// timed.
void BM_DataSet(benchmark::State& state, Driver driver) {
    for (auto _ : state) {
        DataSet ds;
        if (!ds.open(g_backends[driver]->conn, kSelect) || ds.RecordCount() != kRows)
            state.SkipWithError("open failed");
        benchmark::DoNotOptimize(ds.RecordCount());
    }
}

void BM_DataSetModel(benchmark::State& state, Driver driver) {
    for (auto _ : state) {
        DataSet ds;
        // The model is attached before open, so its handling of the newly opened rows is timed as
        // well. Reading row kRows - 1, column 7 (BillDate) takes one value through the model.
        DataSetModel model(&ds);
        if (!ds.open(g_backends[driver]->conn, kSelect) || model.rowCount() != kRows)
            state.SkipWithError("open failed");
        benchmark::DoNotOptimize(model.data(model.index(kRows - 1, 7)));
    }
}

// The second field of /proc/self/statm is the resident page count, and multiplying it by the page
// size gives bytes. The result is 0 if the file cannot be opened or has fewer than two fields.
long residentBytes() {
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> parts = f.readAll().split(' ');
    return parts.size() > 1 ? parts[1].toLong() * sysconf(_SC_PAGESIZE) : 0;
}

// Resident growth while the values are held (the query itself is gone by then).
template <typename Fn> long residentGrowth(Fn&& hold) {
    // Returns freed heap pages to the system first, so memory freed by an earlier measurement does
    // not hide the growth of this one.
    malloc_trim(0);
    const long before = residentBytes();
    // hold measures before its locals go out of scope, so the figure covers the values while they
    // are still held.
    return hold(before);
}

// The three measurements run one after another. Each lambda's rows are freed before the next trim,
// so every figure starts from a trimmed heap. The ratios divide by the bare loop's growth, and
// figures are in millions of bytes.
void reportMemory(Driver driver) {
    Connection& conn = g_backends[driver]->conn;
    const long bare = residentGrowth([&](long before) {
        QList<QVariantList> rows = bareLoop(conn);
        return residentBytes() - before;
    });
    const long dataSet = residentGrowth([&](long before) {
        DataSet ds;
        ds.open(conn, kSelect);
        return residentBytes() - before;
    });
    const long withModel = residentGrowth([&](long before) {
        DataSet ds;
        DataSetModel model(&ds);
        ds.open(conn, kSelect);
        return residentBytes() - before;
    });
    std::printf("%-10s memory: bare loop %.1f MB, DataSet %.1f MB (%.2fx), DataSet+model %.1f MB (%.2fx)\n",
                qPrintable(driverName(driver)), bare / 1e6, dataSet / 1e6, double(dataSet) / double(bare),
                withModel / 1e6, double(withModel) / double(bare));
}

// Keeps every run's adjusted real time under its name with the "/real_time" suffix that
// UseRealTime appends removed, so "DataSet/SQLite/real_time" becomes "DataSet/SQLite". If the
// suffix is missing, rfind gives npos and the whole name is kept.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            std::string name = r.benchmark_name();
            name = name.substr(0, name.rfind("/real_time"));
            g_realTimes[name] = r.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // SQLite always runs, and PostgreSQL runs only when the test environment is configured.
    std::vector<Driver> drivers{Driver::SQLite};
    if (test::postgresConfigured()) drivers.push_back(Driver::PostgreSQL);
    for (Driver d : drivers) {
        auto b = std::make_unique<BenchServer>();
        // A failed open or populate stops the program with status 1 before any benchmark is
        // registered or run.
        if (!b->conn.open(test::freshServer(d, b->dir)) || !populate(d, b->conn)) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(driverName(d)),
                         qPrintable(b->conn.lastError().description));
            return 1;
        }
        g_backends[d] = std::move(b);
        const std::string name = driverName(d).toStdString();
        // Registers three benchmarks per backend, named for example "BareLoop/SQLite", which are
        // the keys the summary looks up.
        for (auto [label, fn] : {std::pair{"BareLoop", &BM_BareLoop}, std::pair{"DataSet", &BM_DataSet},
                                 std::pair{"DataSetModel", &BM_DataSetModel}})
            benchmark::RegisterBenchmark((std::string(label) + "/" + name).c_str(), fn, d)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n%d rows x 10 columns\n", kRows);
    for (Driver d : drivers) {
        const std::string name = driverName(d).toStdString();
        const double bare = g_realTimes["BareLoop/" + name];
        // The bare > 0 check skips a backend whose BareLoop did not run, such as when a filter
        // excluded it, instead of dividing by 0.
        if (bare > 0)
            std::printf("%-10s time: DataSet %.2fx, DataSet+model %.2fx the bare loop (%.1f ms)\n",
                        name.c_str(), g_realTimes["DataSet/" + name] / bare,
                        g_realTimes["DataSetModel/" + name] / bare, bare);
        // Memory is measured after all timing has finished, outside the benchmark loop.
        reportMemory(d);
    }
    // The connections are closed before the PostgreSQL test environment is torn down.
    g_backends.clear();
    if (test::postgresConfigured()) test::PostgresTestEnvironment().TearDown();
    benchmark::Shutdown();
    return 0;
}
