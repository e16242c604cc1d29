// What the bill-save benchmarks share: a fresh demo-data set per backend, a message handler that
// answers every question Yes, bare prepared statements for the floors, the reporter that keeps the
// medians, and the summary of engine/floor and 100,000/1,000 ratios.
#pragma once

#include "TestBackends.h"
#include "db/AccountRegistry.h"
#include "db/AccountSchema.h"
#include "db/AccountSupport.h"
#include "db/CreateAccountSet.h"
#include "db/Messages.h"
#include "db/ServerOps.h"
#include "db/WorkingState.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace jxc::bench {

inline const QString kSet = QStringLiteral("benchset");

struct BenchServer {
    QTemporaryDir dir;
    Connection conn;
    int stored = 0; // bulk-filled bills so far
    int floorBills = 0;
    std::vector<std::unique_ptr<QSqlQuery>> statements; // the floor's, prepared once
};

inline std::map<Driver, std::unique_ptr<BenchServer>>& backends() {
    static std::map<Driver, std::unique_ptr<BenchServer>> b;
    return b;
}
inline std::map<std::string, double>& realTimes() { // benchmark name -> real time per iteration
    static std::map<std::string, double> t;
    return t;
}
inline QString& floorError() {
    static QString e;
    return e;
}

class QuietMessages : public MessageHandler {
public:
    void showMessage(const QString& text, const QString&, MsgKind) override { last = text; }
    bool ask(const QString&, const QString&) override { return true; }
    QString last;
};
inline QuietMessages& messages() {
    static QuietMessages m;
    return m;
}

inline bool makeSet(Driver driver, BenchServer& b) {
    QString error;
    if (!b.conn.open(test::freshServer(driver, b.dir)) ||
        (!AccountRegistry(b.conn).exists() && !createRegistry(b.conn)) ||
        !MakeAccountSet(b.conn, QStringLiteral("基准"), kSet, true, {}, nullptr, &error))
        return false;
    return UseDatabase(b.conn, kSet);
}

inline bool failed(const QSqlQuery& q) {
    floorError() = q.lastError().text();
    return false;
}

inline bool run(QSqlQuery& q, const QVariantList& values) {
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, values.at(i));
    return q.exec() || failed(q);
}

// Prepares the floor's statements once per backend; false (with floorError) when one does not prepare.
inline bool prepareFloor(BenchServer& b, const QStringList& sqls) {
    if (!b.statements.empty()) return true;
    for (const QString& sql : sqls) {
        auto q = std::make_unique<QSqlQuery>(b.conn.sqlDatabase());
        if (!q->prepare(sql)) return failed(*q);
        b.statements.push_back(std::move(q));
    }
    return true;
}

// Adds stored bills up to `total` by bulk inserts (not through the engine), `storedLines` lines each:
// head is "INSERT INTO table (columns) " and the select of its values over the series n (with %1 for the
// bill's date), lines the same over the series of line numbers n (with %1 for storedLines). `more`
// statements run in the same transaction.
inline bool fillStoredBills(Driver driver, BenchServer& b, int total, int storedLines, const QString& headInsert,
                            const QString& headSelect, const QString& lineInsert, const QString& lineSelect,
                            const QStringList& more = {}) {
    if (total <= b.stored) return true;
    const QString date = driver == Driver::SQLite ? QStringLiteral("date('2025-01-01', '+' || (n % 365) || ' days')")
                                                  : QStringLiteral("DATE '2025-01-01' + (n % 365)");
    const QString series =
        QStringLiteral("WITH RECURSIVE s(n) AS (SELECT %1 UNION ALL SELECT n + 1 FROM s WHERE n < %2) ");
    Transaction t(b.conn);
    bool ok = b.conn.exec(headInsert + series.arg(b.stored + 1).arg(total) + headSelect.arg(date)) &&
              b.conn.exec(lineInsert + series.arg(b.stored * storedLines).arg(total * storedLines - 1) +
                          lineSelect.arg(storedLines));
    for (const QString& sql : more)
        ok = ok && b.conn.exec(sql);
    if (!ok || !t.commit()) return false;
    b.stored = total;
    // PostgreSQL's autovacuum would analyse tables grown this much; do it now rather than by chance.
    return driver == Driver::SQLite || b.conn.exec(QStringLiteral("ANALYZE"));
}

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        // The machine is shared: the median of the repetitions is the figure.
        for (const Run& r : runs) {
            if (r.run_type != Run::RT_Aggregate || r.aggregate_name != "median") continue;
            std::string name = r.benchmark_name();
            realTimes()[name.substr(0, name.find("/iterations"))] = r.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

// The system manager's working state and a fresh set per backend (PostgreSQL when the JXC_TEST_PG*
// variables are set) in backends(); false after saying why.
inline bool startBenchSets(std::vector<Driver>& drivers) {
    setMessageHandler(&messages());
    initAccountSupport();
    WorkingState& ws = workingState();
    ws.operatorCode = QStringLiteral("01");
    ws.operatorName = QStringLiteral("系统管理员");
    ws.dbName = kSet;
    ws.workDate = QDateTime::currentDateTime();
    drivers = {Driver::SQLite};
    if (test::postgresConfigured()) drivers.push_back(Driver::PostgreSQL);
    for (Driver d : drivers) {
        auto b = std::make_unique<BenchServer>();
        if (!makeSet(d, *b)) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(driverName(d)), qPrintable(b->conn.lastError().description));
            return false;
        }
        backends()[d] = std::move(b);
    }
    return true;
}

// Drops the sets and the test server; the exit status.
inline int finishBenchSets() {
    backends().clear();
    setMessageHandler(nullptr);
    if (test::postgresConfigured()) test::PostgresTestEnvironment().TearDown();
    benchmark::Shutdown();
    return 0;
}

// Sets up the working state and a set per backend, then runs, for each stage of stored bills, the floor,
// the floor with the rules' reads and the engine; prints the ratios. fill(driver, server, total) adds
// stored bills up to total.
inline int runSaveBenchmarks(int argc, char** argv, const char* what,
                             const std::function<bool(Driver, BenchServer&, int)>& fill,
                             void (*engine)(benchmark::State&, Driver),
                             void (*floor)(benchmark::State&, Driver, bool)) {
    benchmark::Initialize(&argc, argv);
    std::vector<Driver> drivers;
    if (!startBenchSets(drivers)) return 1;
    const int iterations = 40;
    const int repetitions = 5;
    RatioReporter reporter;
    std::vector<int> stages{1000, 100000};
    // JXC_BENCH_STORED=N runs one stage only (profiling).
    if (const char* env = std::getenv("JXC_BENCH_STORED")) stages = {std::atoi(env)};
    for (const int stored : stages) {
        for (Driver d : drivers) {
            if (!fill(d, *backends()[d], stored)) {
                std::fprintf(stderr, "%s: %s\n", qPrintable(driverName(d)),
                             qPrintable(backends()[d]->conn.lastError().description));
                return 1;
            }
            const std::string suffix = "/" + driverName(d).toStdString() + "/" + std::to_string(stored);
            for (const auto& [name, withReads] : {std::pair{"Floor", false}, std::pair{"FloorWithReads", true}})
                benchmark::RegisterBenchmark((name + suffix).c_str(), floor, d, withReads)
                    ->Unit(benchmark::kMillisecond)
                    ->Iterations(iterations)
                    ->Repetitions(repetitions)
                    ->ReportAggregatesOnly(true)
                    ->UseRealTime();
            benchmark::RegisterBenchmark(("Engine" + suffix).c_str(), engine, d)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(iterations)
                ->Repetitions(repetitions)
                ->ReportAggregatesOnly(true)
                ->UseRealTime();
        }
        benchmark::RunSpecifiedBenchmarks(&reporter);
        benchmark::ClearRegisteredBenchmarks();
    }
    std::printf("\n%s\n", what);
    for (Driver d : drivers) {
        const std::string name = driverName(d).toStdString();
        for (const int stored : {1000, 100000}) {
            const std::string s = "/" + name + "/" + std::to_string(stored);
            const double floorTime = realTimes()["Floor" + s];
            const double reads = realTimes()["FloorWithReads" + s];
            const double engineTime = realTimes()["Engine" + s];
            if (floorTime > 0 && reads > 0)
                std::printf("%-10s %6d stored: engine %.2f ms, floor %.2f ms (with the rules' reads %.2f ms), "
                            "engine/floor %.2fx (%.2fx)\n",
                            name.c_str(), stored, engineTime, floorTime, reads, engineTime / floorTime,
                            engineTime / reads);
        }
        const double small = realTimes()["Engine/" + name + "/1000"];
        const double large = realTimes()["Engine/" + name + "/100000"];
        if (small > 0) std::printf("%-10s engine at 100000 / at 1000: %.2fx\n", name.c_str(), large / small);
    }
    return finishBenchSets();
}

} // namespace jxc::bench
