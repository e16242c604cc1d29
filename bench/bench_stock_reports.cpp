// The stock quantity summary and the cash and bank ledger over a generated history: purchases and sales
// of 10,000 goods in two stores over two years (JXC_BENCH_LINES sale lines, 1,000,000 by default, and a
// purchase line for every four of them), stock on hand for every goods item, and every day expenses,
// other income and transfers between two accounts besides the cash sales and receipts. Each report is
// timed as the engine runs it (rows into the data set, the filter, the running balances) next to its bare
// statements (the same SQL, every value of every row read, without a data set), for a 30-day window
// and for the whole history. SQLite and, with the JXC_TEST_PG* variables, PostgreSQL.
// Run by hand: build/bench/bench_stock_reports [--benchmark_filter=...].
#include "ReportBenchSupport.h"
#include "bills/engine/TradeTotals.h"
#include "db/DataSet.h"
#include "reports/Ledger.h"
#include "reports/ReportEngine.h"
#include "reports/StockReports.h"

using namespace jxc;
using namespace jxc::bench;
using namespace jxc::reports;

namespace {

constexpr int kGoods = 10000;
constexpr int kDays = 730;
constexpr int kLinesPerBill = 5;
const QDate kFirstDay(2023, 1, 1);
const QDate kLastDay = kFirstDay.addDays(kDays - 1);

QString dayOf(Driver d, const QString& n) {
    return d == Driver::PostgreSQL ? QStringLiteral("(DATE '2023-01-01' + (%1 % %2))").arg(n).arg(kDays)
                                   : QStringLiteral("date('2023-01-01', '+' || (%1 % %2) || ' days')").arg(n).arg(kDays);
}

// Lines of five goods for every head of a table.
QString linesOf(const char* head, const char* withCost) {
    return QStringLiteral("INSERT INTO %1Detail (BillNo, ItemNo, GoodsId, Quantity, Price, TPrice, TaxRate, Discount, "
                          "Amount%2) SELECT h.BillNo, i.n, 1 + (CAST(substr(h.BillNo, 3) AS INTEGER) * 31 + i.n * "
                          "104729) % %3, i.n, 10, 10, 0, 100, 10 * i.n%4 FROM %1 h CROSS JOIN (SELECT 1 AS n UNION "
                          "ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4 UNION ALL SELECT 5) i")
        .arg(QString::fromLatin1(head), withCost[0] ? QStringLiteral(", CPrice") : QString())
        .arg(kGoods)
        .arg(withCost[0] ? QStringLiteral(", 6") : QString());
}

bool populate(Connection& conn, Driver d) {
    if (!createBenchSet(conn)) return false;
    Connection::NoTimeoutScope unlimited(conn); // making a million lines outlasts the command timeout
    const int bills = saleLines() / kLinesPerBill;
    const QString series = QStringLiteral("WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < %1) ");
    QStringList sql = {
        QStringLiteral("INSERT INTO B_Store (StoreId, Code, Name) VALUES (1, '01', '主仓库'), (2, '02', '分仓库')"),
        QStringLiteral("INSERT INTO B_Supplier (SupplierId, Code, Name) VALUES (1, 'S1', '供应商')"),
        QStringLiteral("INSERT INTO B_Client (ClientId, Code, Name) VALUES (1, 'C1', '客户')"),
        QStringLiteral("INSERT INTO B_Bank (BankID, Code, Name, FirstAmount) VALUES (2, '02', '银行', 1000)"),
        series.arg(kGoods) +
            QStringLiteral("INSERT INTO B_Goods (GoodsId, Code, Name, Unit1, CPrice, IsUsed, IsStock) "
                           "SELECT n, 'G' || (100000 + n), '货品' || n, '个', n % 50 + 1, 1, 1 FROM s"),
        series.arg(kGoods) + QStringLiteral("INSERT INTO D_Stock (GoodsId, StoreId, Quantity) SELECT n, 1 + n % 2, "
                                            "n % 100 FROM s"),
        series.arg(bills) + QStringLiteral("INSERT INTO O_Sale1 (BillNo, BillDate, ClientId, StoreId, Amount) "
                                           "SELECT 'XS' || n, %1, 1, 1 + n % 2, 150 FROM s WHERE n % 10 <> 0")
                                .arg(dayOf(d, "n")),
        series.arg(bills) + QStringLiteral("INSERT INTO O_Sale2 (BillNo, BillDate, ClientId, StoreId, BankId, Amount) "
                                           "SELECT 'XK' || n, %1, 1, 1 + n % 2, 1, 150 FROM s WHERE n % 10 = 0")
                                .arg(dayOf(d, "n")),
        series.arg(bills / 4) + QStringLiteral("INSERT INTO I_Buy (BillNo, BillDate, SupplierId, StoreId, Amount) "
                                               "SELECT 'JH' || n, %1, 1, 1 + n % 2, 150 FROM s")
                                    .arg(dayOf(d, "(n * 4)")),
        linesOf("O_Sale1", "c"),
        linesOf("O_Sale2", "c"),
        linesOf("I_Buy", ""),
        // Every day: three expenses from cash, an income into the bank, a transfer and a receipt.
        series.arg(kDays * 3) + QStringLiteral("INSERT INTO C_Expense (BillNo, BillDate, BankId, Amount) SELECT "
                                               "'FY' || n, %1, 1, 20 FROM s")
                                    .arg(dayOf(d, "n")),
        series.arg(kDays) + QStringLiteral("INSERT INTO C_Income (BillNo, BillDate, BankId, Amount) SELECT "
                                           "'SR' || n, %1, 2, 30 FROM s")
                                .arg(dayOf(d, "n")),
        series.arg(kDays) + QStringLiteral("INSERT INTO C_BankInOut (BillNo, BillDate, OutBankId, InBankId, Amount) "
                                           "SELECT 'ZZ' || n, %1, 1 + n % 2, 2 - n % 2, 100 FROM s")
                                .arg(dayOf(d, "n")),
        series.arg(kDays) + QStringLiteral("INSERT INTO O_Charge (BillNo, BillDate, ClientId, ChargeStyle, BankId, "
                                           "Amount) SELECT 'SK' || n, %1, 1, '直接收款', 1, 500 FROM s")
                                .arg(dayOf(d, "n")),
    };
    for (const QString& s : sql)
        if (!conn.exec(s)) return false;
    // The bills were written past the engine: their monthly totals are made as the engine keeps them.
    return RebuildTradeTotals(conn) && conn.exec(QStringLiteral("ANALYZE"));
}

QDate startOf(Window w) {
    return w == Window::Days30 ? kLastDay.addDays(-30) : kFirstDay;
}

// 库存数量汇总表 over every store with an end-quantity filter, as its search runs it, or its procedure
// read bare.
void BM_StockSummary(benchmark::State& state, Driver driver, Window window, bool asShown) {
    Connection& conn = benchSets()[driver]->conn;
    ReportEngine engine(conn, *findReport(QStringLiteral("TfrmRptGoodsInOut_T")));
    engine.loadStatement();
    StockQuery query;
    query.start = startOf(window);
    query.end = kLastDay;
    query.filter = stockQtyFilter(QStringLiteral("大于"), QStringLiteral("0"));
    int rows = 0;
    timeWarm(state, [&] {
        if (asShown) {
            DataSet result;
            if (!runStockQuantity(engine, query, QString(), result))
                state.SkipWithError(qPrintable(conn.lastError().description));
            benchmark::DoNotOptimize(ReportEngine::gridSums(result, engine.settings().footerFields.mid(1)));
            rows = result.RecordCount();
        } else if (!bare(conn, QStringLiteral("Exec GoodsInOutTotal %1").arg(stockArguments(query)), &rows)) {
            state.SkipWithError(qPrintable(conn.lastError().description));
        }
    });
    state.counters["rows"] = rows;
}

// 现金银行明细表 of the cash account: its movements, BankInOut and the running balances, or the two
// statements read bare.
void BM_BankLedger(benchmark::State& state, Driver driver, Window window, bool asShown) {
    Connection& conn = benchSets()[driver]->conn;
    ReportEngine engine(conn, *findReport(QStringLiteral("TfrmRptBank_D")));
    engine.loadStatement();
    const QDate start = startOf(window);
    int rows = 0;
    timeWarm(state, [&] {
        if (asShown) {
            DataSet result;
            if (!runBankDetail(engine, result, start, kLastDay, 1))
                state.SkipWithError(qPrintable(conn.lastError().description));
            rows = result.RecordCount();
        } else {
            engine.setCondition(dateWindowCondition(conn, QStringLiteral("BillDate"), start, kLastDay) +
                                    QStringLiteral("and BankId=1 "),
                                {});
            int totals = 0;
            if (!bare(conn, QStringLiteral("Exec BankInOut %1").arg(ledgerArguments(start, kLastDay,
                                                                                     QStringLiteral("a.BankId=1"))),
                      &totals) ||
                !bare(conn, engine.statement(), &rows))
                state.SkipWithError(qPrintable(conn.lastError().description));
        }
    });
    state.counters["rows"] = rows;
}

} // namespace

int main(int argc, char** argv) {
    return runReportBenchmarks(argc, argv, populate, [](Driver d, const std::string& backend) {
        for (Window w : {Window::Days30, Window::Whole})
            for (bool engine : {false, true}) {
                const std::string suffix = windowName(w) + (engine ? "/report" : "/bare") + backend;
                asReport(benchmark::RegisterBenchmark(("GoodsInOut_T" + suffix).c_str(), BM_StockSummary, d, w, engine));
                asReport(benchmark::RegisterBenchmark(("Bank_D" + suffix).c_str(), BM_BankLedger, d, w, engine));
            }
    });
}
