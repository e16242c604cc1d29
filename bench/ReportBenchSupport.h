// What the report benchmarks share: the history's size, a set per backend filled by the bench's own
// populate, the bare statement, the two windows, and the run that warms a statement up before timing.
#pragma once

#include "TestBackends.h"
#include "db/AccountSchema.h"
#include "db/ServerOps.h"
#include "db/WorkingState.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace jxc::bench {

// JXC_BENCH_LINES makes the history smaller for a quick look.
inline int saleLines() {
    const int n = qEnvironmentVariableIntValue("JXC_BENCH_LINES");
    return n > 0 ? n : 1000000;
}

struct BenchSet {
    QTemporaryDir dir;
    Connection conn;
};

inline std::map<Driver, std::unique_ptr<BenchSet>>& benchSets() {
    static std::map<Driver, std::unique_ptr<BenchSet>> sets;
    return sets;
}

// The empty set "bench", registered and current.
inline bool createBenchSet(Connection& conn) {
    return createRegistry(conn) && CreateDatabase(conn, QStringLiteral("bench")) &&
           conn.exec(QStringLiteral("INSERT INTO msdb.AccountSet (AccSetName, DBName, SQLPath, Status, IsPos, "
                                    "Preview) VALUES ('基准帐套', 'bench', '', 1, 0, 1)")) &&
           UseDatabase(conn, QStringLiteral("bench")) && createAccountSchema(conn) && loadSystemData(conn);
}

// The bare statement: the same SQL, every value of every row read once, no data set.
inline bool bare(Connection& conn, const QString& sql, int* rows) {
    *rows = 0;
    return conn.readQuery(sql, {}, [rows](QSqlQuery& q) {
        const int columns = q.record().count();
        while (q.next()) {
            for (int c = 0; c < columns; ++c)
                benchmark::DoNotOptimize(q.value(c));
            ++*rows;
        }
        return true;
    });
}

enum class Window { Days30, Whole };

inline std::string windowName(Window w) { return w == Window::Days30 ? "/30days" : "/whole"; }

// One run before timing, so that statements are prepared and pages read either way, then the timed runs.
template <typename Run> void timeWarm(benchmark::State& state, Run&& once) {
    once();
    for (auto _ : state)
        once();
}

// Milliseconds of real time, each statement run for at least a second.
inline void asReport(benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
}

// Makes a set on SQLite and, with the JXC_TEST_PG* variables, on PostgreSQL, fills it with populate,
// registers its benchmarks ("/SQLite" or "/PostgreSQL" to end their names) and runs them all.
inline int runReportBenchmarks(int& argc, char** argv, const std::function<bool(Connection&, Driver)>& populate,
                               const std::function<void(Driver, const std::string&)>& registerFor) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    WorkingStateGuard state;
    workingState().operatorCode = QStringLiteral("01");
    workingState().operatorName = QStringLiteral("系统管理员");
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
        benchSets()[d] = std::move(set);
        registerFor(d, "/" + driverName(d).toStdString());
    }
    benchmark::RunSpecifiedBenchmarks();
    benchSets().clear();
    if (test::postgresConfigured()) test::PostgresTestEnvironment().TearDown();
    benchmark::Shutdown();
    return 0;
}

} // namespace jxc::bench
