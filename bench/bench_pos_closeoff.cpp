// The daily POS close-off of 1,000 and of 10,000 open POS bills with ten lines each (10,000 and 100,000
// lines) on a demo set: the bills are written by bulk inserts (not timed), then one close-off chooses,
// summarises and marks them and writes the cash sales with their monthly totals. The cost should grow no
// faster than the number of lines. On SQLite and, when the JXC_TEST_PG* variables are set, on PostgreSQL.
#include "SaveBenchSupport.h"

#include "pos/PosCloseOff.h"

#include <QCoreApplication>

using namespace jxc;
using namespace jxc::bench;

namespace {

constexpr int kLinesEach = 10;

// Open POS bills numbered from `first`, dated on the first of the month, in the three stores, with a
// salesman or none, ten lines of 40 goods items at three prices each.
bool writeOpenBills(Driver driver, BenchServer& b, int first, int bills) {
    const QString when = driver == Driver::SQLite ? QStringLiteral("'2026-12-01 10:00:00'")
                                                  : QStringLiteral("TIMESTAMP '2026-12-01 10:00:00'");
    const QString series =
        QStringLiteral("WITH RECURSIVE s(n) AS (SELECT %1 UNION ALL SELECT n + 1 FROM s WHERE n < %2) ");
    Transaction t(b.conn);
    const bool ok =
        b.conn.exec(QStringLiteral("INSERT INTO PosBill (BillNo, BillDate, StoreId, ExeManId, Amount, RealAmount, "
                                   "CardAmount1, IsCloseOff) ") +
                    series.arg(first).arg(first + bills - 1) +
                    QStringLiteral("SELECT 'P' || (10000000 + n), %1, n % 3 + 1, CASE WHEN n % 3 = 0 THEN NULL "
                                   "ELSE n % 2 + 1 END, 60, 60, 60, 0 FROM s")
                        .arg(when)) &&
        b.conn.exec(QStringLiteral("INSERT INTO PosDetail (BillNo, ItemNo, GoodsId, Quantity, Price, Discount, "
                                   "Amount) ") +
                    series.arg(qint64(first) * kLinesEach).arg(qint64(first + bills) * kLinesEach - 1) +
                    QStringLiteral("SELECT 'P' || (10000000 + n / %1), n % %1 + 1, n % 40 + 1, 2, n % 3 + 2, 100, "
                                   "2 * (n % 3 + 2) FROM s")
                        .arg(kLinesEach));
    if (!ok || !t.commit()) return false;
    return driver == Driver::SQLite || b.conn.exec(QStringLiteral("ANALYZE"));
}

void BM_CloseOff(benchmark::State& state, Driver driver, int bills) {
    BenchServer& b = *backends()[driver];
    for (auto _ : state) {
        state.PauseTiming();
        const int first = b.stored;
        b.stored += bills;
        if (!writeOpenBills(driver, b, first, bills)) {
            state.SkipWithError(b.conn.lastError().description.toStdString().c_str());
            break;
        }
        state.ResumeTiming();
        const QDateTime now = QDateTime::currentDateTime();
        const CloseOffResult r = RunPosCloseOff(b.conn, now, now.date());
        if (r.status != CloseOffResult::Done || r.posBills != bills) {
            state.SkipWithError(QStringLiteral("close-off: %1 bills, %2").arg(r.posBills).arg(r.error).toStdString().c_str());
            break;
        }
    }
    state.counters["lines"] = double(bills) * kLinesEach;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    std::vector<Driver> drivers;
    if (!startBenchSets(drivers)) return 1;
    const std::vector<int> sizes{1000, 10000};
    for (Driver d : drivers) {
        for (int bills : sizes)
            benchmark::RegisterBenchmark(("CloseOff/" + driverName(d).toStdString() + "/" + std::to_string(bills)).c_str(),
                                         BM_CloseOff, d, bills)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(1)
                ->Repetitions(3)
                ->ReportAggregatesOnly(true)
                ->UseRealTime();
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nPOS close-off of open bills with %d lines each\n", kLinesEach);
    for (Driver d : drivers) {
        const std::string name = driverName(d).toStdString();
        const double small = realTimes()["CloseOff/" + name + "/1000"];
        const double large = realTimes()["CloseOff/" + name + "/10000"];
        if (small > 0)
            std::printf("%-10s 1000 bills %.0f ms, 10000 bills (100000 lines) %.0f ms: 10x the lines, %.2fx the time\n",
                        name.c_str(), small, large, large / small);
    }
    return finishBenchSets();
}
