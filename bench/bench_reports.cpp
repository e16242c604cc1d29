// The reports over a large trade history: 1,000,000 sale lines (credit sales and cash sales, with
// purchases, returns and receipts) of 10,000 goods to 1,000 clients over two years, generated as
// jxc-admin generate makes it. Each report is timed as the engine runs
// it (rows into the result, the footer's sums, the ledger's balances) next to its bare statement (the
// same SQL, every value of every row read, without the data set), for a 30-day window and for the
// whole history: the
// goods sales summary, the detail of one goods item (its drill-down), the client summary and one
// client's receivable ledger. SQLite and, with the JXC_TEST_PG* variables, PostgreSQL.
// Run by hand: build/bench/bench_reports [--benchmark_filter=...]. JXC_BENCH_LINES makes the history
// smaller for a quick look.
#include "ReportBenchSupport.h"
#include "cli/AdminMessages.h"
#include "cli/GenerateCommand.h"
#include "db/DataSet.h"
#include "reports/Ledger.h"
#include "reports/ReportEngine.h"

using namespace jxc;
using namespace jxc::bench;
using namespace jxc::reports;

namespace {

constexpr int kGoods = 10000;
constexpr int kClients = 1000;
constexpr int kDays = 730;
const QDate kFirstDay(2023, 1, 1);
const QDate kLastDay = kFirstDay.addDays(kDays - 1);

// The set "bench" with the generated history, made through the bulk path of jxc-admin generate.
bool populate(Connection& conn, Driver) {
    if (!createBenchSet(conn)) return false;
    cli::GenerateRequest request;
    request.options.seed = 2023;
    request.options.goods = kGoods;
    request.options.clients = kClients;
    request.options.days = kDays;
    request.options.saleLines = saleLines();
    request.options.lastDay = kLastDay;
    QTextStream out(stderr);
    cli::AdminMessages messages(out);
    QString error;
    if (cli::runGenerate(conn, request, messages, out, out, &error)) return true;
    std::fprintf(stderr, "%s\n", qPrintable(error));
    return false;
}

void setWindow(ReportEngine& engine, Window w) {
    engine.setWindow(w == Window::Days30 ? kLastDay.addDays(-30) : kFirstDay, kLastDay);
}

// A report as its form runs it: rows, footers (and the ledger's balances).
void BM_Report(benchmark::State& state, Driver driver, const char* className, Window window, bool asShown) {
    Connection& conn = benchSets()[driver]->conn;
    ReportEngine engine(conn, *findReport(QString::fromLatin1(className)));
    setWindow(engine, window);
    const ReportSettings& s = engine.settings();
    // The detail reports are opened from a row of their summary: one goods item.
    if (QString::fromLatin1(className).endsWith(QLatin1String("_D")))
        engine.setCondition(QStringLiteral("GoodsId=4321 and ") + engine.condition(), engine.caption());
    engine.loadStatement();
    const QString statement = engine.statement();
    int rows = 0;
    timeWarm(state, [&] {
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
                if (!bare(conn,
                          QStringLiteral("Exec ChargeTotal %1")
                              .arg(ledgerArguments(engine.windowStart(), engine.windowEnd(),
                                                   QStringLiteral("ClientId=77"))),
                          &totals))
                    state.SkipWithError(qPrintable(conn.lastError().description));
                state.counters["totals"] = totals;
            }
            if (!bare(conn, sql, &rows)) state.SkipWithError(qPrintable(conn.lastError().description));
        }
    });
    state.counters["rows"] = rows;
}

} // namespace

int main(int argc, char** argv) {
    return runReportBenchmarks(argc, argv, populate, [](Driver d, const std::string& backend) {
        for (const char* report : {"TfrmRptGoodsSale_T", "TfrmRptGoodsSale_D", "TfrmRptClientSale_T",
                                   "TfrmRptChargeDetail"})
            for (Window w : {Window::Days30, Window::Whole})
                for (bool engine : {false, true}) {
                    const std::string name =
                        std::string(report) + windowName(w) + (engine ? "/report" : "/bare") + backend;
                    asReport(benchmark::RegisterBenchmark(name.c_str(), BM_Report, d, report, w, engine));
                }
    });
}
