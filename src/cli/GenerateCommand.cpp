/*
 * Parses the words of the generate command and runs it. parseGenerateArgs fills a GenerateRequest,
 * and runGenerate then calls prepareHistory to check the set and read its numbering and accounts,
 * and has TradeHistory plan every bill in memory. The plan is written in one of two ways: by the
 * bulk writers inside one transaction, or bill by bill through BillPoster as historyBillJson
 * objects. A tally per bill kind goes to `out` at the end. runGenerate expects a request that
 * parsed, and takes the operator name from the working state.
 */
#include "GenerateCommand.h"

#include "AdminMessages.h"
#include "BillPosting.h"
#include "HistoryPosting.h"
#include "HistoryWriter.h"

#include "bills/engine/TradeTotals.h"
#include "db/Connection.h"
#include "db/WorkingState.h"

#include <QElapsedTimer>
#include <QMap>

namespace jxc::cli {

namespace {

// Fails when the text is not an integer or lies outside min..max, bounds included. `value` is
// overwritten even when the check fails.
bool readCount(const QString& text, qint64 min, qint64 max, qint64& value) {
    bool ok = false;
    value = text.toLongLong(&ok);
    return ok && value >= min && value <= max;
}

} // namespace

// Resetting the request first keeps values from an earlier call out of it. Every option except
// --engine takes the next word as its value. A word without "--" is DBNAME, and only one is
// allowed. An option given twice keeps its last value.
bool parseGenerateArgs(const QStringList& args, const QDate& today, GenerateRequest& request, QString* error) {
    request = {};
    request.options.lastDay = today;
    QStringList given;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        if (a == QLatin1String("--engine")) {
            request.throughEngine = true;
            continue;
        }
        if (!a.startsWith(QLatin1String("--"))) {
            if (!request.dbName.isEmpty()) {
                *error = QStringLiteral("命令 generate 只需要一个参数 DBNAME。");
                return false;
            }
            request.dbName = a;
            continue;
        }
        // An option that is the last word has no value to take.
        if (i + 1 >= args.size()) {
            *error = QStringLiteral("选项 %1 缺少参数。").arg(a);
            return false;
        }
        const QString value = args.at(++i);
        qint64 n = 0;
        struct Count {
            const char* option;
            qint64 min;
            qint64 max;
        };
        // Inclusive bounds for each numeric option. For example, "--days 0" is refused and "--days
        // 36500" is accepted.
        static const Count counts[] = {{"--seed", 0, Q_INT64_C(9007199254740991)},
                                       {"--goods", 1, 999999},
                                       {"--clients", 1, 999999},
                                       {"--days", 1, 36500},
                                       {"--sale-lines", 0, 100000000}};
        // Finds the option in the table. The chain of ifs below stores the checked value in its
        // field, so "--goods 50" sets options.goods to 50.
        const auto c = std::find_if(std::begin(counts), std::end(counts),
                                    [&](const Count& c) { return a == QLatin1String(c.option); });
        if (c != std::end(counts)) {
            if (!readCount(value, c->min, c->max, n)) {
                *error = QStringLiteral("选项 %1 的值“%2”无效（应为 %3 到 %4 的整数）。").arg(a, value).arg(c->min).arg(c->max);
                return false;
            }
            if (a == QLatin1String("--seed")) request.options.seed = quint64(n);
            if (a == QLatin1String("--goods")) request.options.goods = int(n);
            if (a == QLatin1String("--clients")) request.options.clients = int(n);
            if (a == QLatin1String("--days")) request.options.days = int(n);
            if (a == QLatin1String("--sale-lines")) request.options.saleLines = int(n);
        } else if (a == QLatin1String("--end")) {
            // The length check refuses any value that is not exactly ten characters, even one that
            // fromString would accept.
            request.options.lastDay = QDate::fromString(value, Qt::ISODate);
            if (value.size() != 10 || !request.options.lastDay.isValid()) {
                *error = QStringLiteral("日期“%1”无效，应为 YYYY-MM-DD。").arg(value);
                return false;
            }
        } else {
            *error = QStringLiteral("命令 generate 没有选项 %1。").arg(a);
            return false;
        }
        // Records which options appeared, so the check below can insist on each count option.
        // --end stays optional.
        given << a;
    }
    if (request.dbName.isEmpty()) {
        *error = QStringLiteral("命令 generate 需要参数 DBNAME。");
        return false;
    }
    // The five count options have no defaults, so each must be given.
    for (const char* required : {"--seed", "--goods", "--clients", "--days", "--sale-lines"})
        if (!given.contains(QLatin1String(required))) {
            *error = QStringLiteral("命令 generate 需要选项 %1。").arg(QLatin1String(required));
            return false;
        }
    return true;
}

// `error` is written without a null check, so callers must pass one.
bool runGenerate(Connection& conn, const GenerateRequest& request, AdminMessages& messages, QTextStream& out,
                 QTextStream& progressStream, QString* error) {
    QElapsedTimer clock;
    clock.start();
    const auto progress = [&](const QString& text) {
        // Prefixes elapsed seconds with one decimal (2345 ms gives "[2.3 s] ") and flushes so each
        // line shows at once.
        progressStream << QStringLiteral("[%1 s] ").arg(clock.elapsed() / 1000.0, 0, 'f', 1) << text << '\n';
        progressStream.flush();
    };
    QHash<QString, NumberingRow> numbering;
    HistoryMaster master;
    double cashOpening = 0;
    double receiptOpening = 0;
    if (!prepareHistory(conn, numbering, master, cashOpening, receiptOpening, error)) {
        // prepareHistory can fail on a query without giving a reason; the connection's last error
        // stands in.
        if (error->isEmpty()) *error = conn.lastError().description;
        return false;
    }
    TradeHistory history(request.options, numbering);
    history.master() = master;
    // Plans every bill and the final figures from the two account openings before anything is
    // written.
    history.plan(cashOpening, receiptOpening, progress);
    const QString operatorName = workingState().operatorName;
    if (request.throughEngine) {
        {
            Transaction tx(conn);
            // Master rows go in with opening figures, not final ones, and are committed before
            // posting so that every bill finds them. The engine then moves cost, balances and
            // stock as it posts each bill.
            if (!tx.isActive() || !writeHistoryMaster(conn, history, false) || !tx.commit()) {
                *error = conn.lastError().description;
                return false;
            }
        }
        // Confirmation stays on only while posting, and is switched off again on both the failure
        // and the success exit.
        messages.setConfirmed(true);
        BillPoster poster(conn, messages);
        qsizetype done = 0;
        for (const HistoryBill& b : history.bills()) {
            if (poster.post(historyBillJson(b, history.master())).isEmpty()) {
                messages.setConfirmed(false);
                *error = QStringLiteral("单据“%1”未能保存。").arg(b.billNo);
                return false;
            }
            // Reports after every 100 bills and once more at the last bill.
            if (++done % 100 == 0 || done == history.bills().size())
                progress(QStringLiteral("已保存 %1/%2 张单据").arg(done).arg(history.bills().size()));
        }
        messages.setConfirmed(false);
    } else {
        Transaction tx(conn);
        // The master with final figures, the bill rows and the rebuilt tallies share one
        // transaction; a failure at any step returns before commit.
        if (!tx.isActive() || !writeHistoryMaster(conn, history, true) ||
            !writeHistoryBills(conn, history, operatorName, progress) || !RebuildTradeTotals(conn) || !tx.commit()) {
            *error = conn.lastError().description;
            return false;
        }
        // Fresh statistics, so that the reports' plans see the tables as they now are.
        if (!conn.exec(QStringLiteral("ANALYZE"))) {
            *error = conn.lastError().description;
            return false;
        }
    }
    // QMap keeps the kinds sorted in the output. Each pair holds bills and lines, so two bills of
    // one kind with 3 and 4 lines print as that kind, 2 and 7.
    QMap<QString, QPair<qint64, qint64>> counts;
    for (const HistoryBill& b : history.bills()) {
        auto& c = counts[TradeHistory::numberKind(b.kind)];
        ++c.first;
        c.second += b.lines.size();
    }
    for (auto it = counts.begin(); it != counts.end(); ++it)
        out << it.key() << '\t' << it->first << '\t' << it->second << '\n';
    progress(QStringLiteral("完成"));
    return true;
}

} // namespace jxc::cli
