// The goods list with 50,000 goods: opening the list form (rows, code order, columns, print menu),
// sorting by a title click, filtering by a search condition and back, and the goods selection dialog
// (unfiltered: the first 200 rows; filtered by code, name or barcode), on SQLite and, when the
// JXC_TEST_PG* variables are set, on PostgreSQL. Run by hand: build/bench/bench_master_list.
#include "TestBackends.h"
#include "db/AccountSchema.h"
#include "db/DataSet.h"
#include "db/ServerOps.h"
#include "db/WorkingState.h"
#include "framework/forms/DBGrid.h"
#include "masterdata/Lookup.h"
#include "masterdata/forms/MasterDataForms.h"
#include "masterdata/forms/TfrmGoods.h"
#include "masterdata/forms/TfrmSelect.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <map>

using namespace jxc;

namespace {

// The expected row count both when the list opens and after the filter is cleared.
constexpr int kGoods = 50000;
// Goods 4321, 14321, 24321, 34321, 44321 and 43210 to 43219: their names, codes and barcodes contain "4321".
constexpr int kMatches = 15;

// dir comes before conn, so the connection is destroyed before its directory.
struct BenchSet {
    QTemporaryDir dir;
    Connection conn;
};
std::map<Driver, std::unique_ptr<BenchSet>> g_sets;

// Registers the set "bench" in msdb.AccountSet, makes it current, builds its schema and system
// data, then adds 9 goods types and kGoods goods in one transaction. Returns false at the first
// failing step.
bool populate(Connection& conn) {
    if (!createRegistry(conn) || !CreateDatabase(conn, QStringLiteral("bench")) ||
        !conn.exec(QStringLiteral("INSERT INTO msdb.AccountSet (AccSetName, DBName, SQLPath, Status, IsPos, "
                                  "Preview) VALUES ('基准帐套', 'bench', '', 1, 0, 1)")) ||
        !UseDatabase(conn, QStringLiteral("bench")) || !createAccountSchema(conn) || !loadSystemData(conn))
        return false;
    Transaction trans(conn);
    // Type codes run from '001' to '009'.
    for (int t = 1; t <= 9; ++t)
        if (!conn.exec(QStringLiteral("INSERT INTO B_GoodsType (Code, Name) VALUES (:c, :n)"),
                       {{QStringLiteral("c"), QStringLiteral("00%1").arg(t)},
                        {QStringLiteral("n"), QStringLiteral("类别%1").arg(t)}}))
            return false;
    // Each goods row gets TypeCode '00' || (1 + n % 9): n = 9 gives '001' and n = 8 gives '009',
    // so every row joins to a type. n = 4321 gives Code 'G104321', Name '货品名称4321' and BarCode
    // '6910004321'. Codes run from G100001 to G150000, all six digits after the G, so ordering
    // them as text matches their numeric order.
    return conn.exec(
               QStringLiteral("INSERT INTO B_Goods (GoodsId, Code, Name, TypeCode, BarCode, Model, Unit1, "
                              "Unit2, UnitRate, "
                              "CPrice, SPrice1, SPrice2, SPrice3, SPrice4, IsUsed, IsStock, IsCombine) "
                              "WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < %1) "
                              "SELECT n, 'G' || (100000 + n), '货品名称' || n, '00' || (1 + n % 9), '69' || "
                              "(10000000 + n), "
                              "'规格' || (n % 50), '个', '箱', 12, n % 97 + 0.5, n % 89 + 1.5, n % 89 + 1.4, "
                              "n % 89 + 1.3, "
                              "n % 89 + 1.2, 1, 1, 0 FROM s")
                   .arg(kGoods)) &&
           trans.commit();
}

// The form is looked up by class name and cast to TfrmGoods, and it is given its connection before
// InitForm runs.
std::unique_ptr<TfrmGoods> openList(Connection& conn) {
    std::unique_ptr<TfrmGoods> form(qobject_cast<TfrmGoods*>(createMasterList(QStringLiteral("TfrmGoods"))));
    form->AssignConnection(&conn);
    form->InitForm();
    return form;
}

// Creating, initialising and destroying the whole form are all timed in each iteration.
void BM_OpenGoodsList(benchmark::State& state, Driver driver) {
    for (auto _ : state) {
        auto form = openList(g_sets[driver]->conn);
        if (form->qryBaseData().RecordCount() != kGoods) state.SkipWithError("wrong row count");
        benchmark::DoNotOptimize(form->gdBaseData()->model()->rowCount());
    }
}

// The list's statement alone into a DataSet, and the same with the client-side sort by code.
void BM_ListQuery(benchmark::State& state, Driver driver, bool sorted) {
    Connection& conn = g_sets[driver]->conn;
    // The list's own select, used without the form, to separate the cost of the statement and
    // DataSet from the form's extra work.
    const QString sql =
        QStringLiteral("select a.*, t.Name as TypeName from B_Goods a left join B_GoodsType t on "
                       "t.Code = a.TypeCode where 1=1");
    for (auto _ : state) {
        DataSet ds;
        if (!ds.open(conn, sql) || ds.RecordCount() != kGoods) state.SkipWithError("open failed");
        // The client-side sort by Code comes after open and is timed together with it.
        if (sorted) ds.setSort(QStringLiteral("Code"));
        benchmark::DoNotOptimize(ds.RecordCount());
    }
}

// The form is opened once outside the loop, so only the title clicks are timed. Consecutive
// iterations sort in alternating directions, and reading Code touches the current record after
// each sort.
void BM_SortByName(benchmark::State& state, Driver driver) {
    auto form = openList(g_sets[driver]->conn);
    DBGrid* grid = form->gdBaseData();
    const int column = grid->columnOfField(QStringLiteral("Name"));
    for (auto _ : state) {
        grid->titleClick(column, false); // ascending, then descending on the next click
        benchmark::DoNotOptimize(form->qryBaseData().FieldByName(QStringLiteral("Code")).AsString());
    }
}

void BM_FilterAndBack(benchmark::State& state, Driver driver) {
    auto form = openList(g_sets[driver]->conn);
    // Each iteration filters and then clears the condition, so the next iteration starts again
    // from all kGoods rows. Both steps are timed.
    for (auto _ : state) {
        if (!form->applyCondition(QStringLiteral("a.Name like '%4321%'")) ||
            form->qryBaseData().RecordCount() != kMatches)
            state.SkipWithError("filter failed");
        if (!form->applyCondition(QString()) || form->qryBaseData().RecordCount() != kGoods)
            state.SkipWithError("unfilter failed");
    }
}

// A new dialog is made in every iteration. An empty typed value expects 200 rows, and "4321"
// expects kMatches.
void BM_SelectGoods(benchmark::State& state, Driver driver, const QString& typed, int expected) {
    for (auto _ : state) {
        TfrmSelect dialog(selectionRequest(LookupKind::Goods, typed));
        dialog.AssignConnection(&g_sets[driver]->conn);
        if (!dialog.openInitial() || dialog.dtsTmp().RecordCount() != expected)
            state.SkipWithError("wrong row count");
    }
}

} // namespace

int main(int argc, char** argv) {
    // When no platform is set, the offscreen platform is used so the widgets can be created
    // without a display. QApplication rather than QCoreApplication is used because the forms are
    // widgets.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    WorkingStateGuard state;
    workingState().operatorCode = QStringLiteral("01");
    std::vector<Driver> drivers{Driver::SQLite};
    if (test::postgresConfigured()) drivers.push_back(Driver::PostgreSQL);
    for (Driver d : drivers) {
        auto set = std::make_unique<BenchSet>();
        // A failed open or populate stops the program with status 1 before anything runs.
        if (!set->conn.open(test::freshServer(d, set->dir)) || !populate(set->conn)) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(driverName(d)),
                         qPrintable(set->conn.lastError().description));
            return 1;
        }
        g_sets[d] = std::move(set);
        const std::string name = "/" + driverName(d).toStdString();
        // The heavier benchmarks are fixed at 5 iterations, while SortByName and the selection
        // dialog use the library's own iteration count.
        benchmark::RegisterBenchmark(("OpenGoodsList" + name).c_str(), BM_OpenGoodsList, d)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(5);
        benchmark::RegisterBenchmark(("ListQuery" + name).c_str(), BM_ListQuery, d, false)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(5);
        benchmark::RegisterBenchmark(("ListQuerySorted" + name).c_str(), BM_ListQuery, d, true)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(5);
        benchmark::RegisterBenchmark(("SortByName" + name).c_str(), BM_SortByName, d)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark(("FilterAndBack" + name).c_str(), BM_FilterAndBack, d)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(5);
        benchmark::RegisterBenchmark(("SelectGoodsUnfiltered" + name).c_str(), BM_SelectGoods, d, QString(),
                                     200)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark(("SelectGoodsTyped" + name).c_str(), BM_SelectGoods, d,
                                     QStringLiteral("4321"), kMatches)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    benchmark::RunSpecifiedBenchmarks();
    std::printf("\n%d goods\n", kGoods);
    // The sets are dropped before the PostgreSQL test environment is torn down.
    g_sets.clear();
    if (test::postgresConfigured()) test::PostgresTestEnvironment().TearDown();
    benchmark::Shutdown();
    return 0;
}
