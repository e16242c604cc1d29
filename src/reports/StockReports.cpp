/*
 * Turns the condition dialog's rows into the argument lists of the stock and profit report
 * procedures and runs them through a ReportEngine. stockQueryFrom collects the rows into a
 * StockQuery, and stockArguments renders that query as quoted procedure arguments.
 * runStockQuantity installs the arguments on the engine, runs it and applies the optional
 * end-quantity filter to the result. searchProfit does the same for the two-day profit list.
 * goodsStockStatement builds the goods-by-store statement with one column per row of B_Store.
 */
#include "StockReports.h"

#include "MonthWindow.h"
#include "ReportEngine.h"

#include "db/Connection.h"
#include "db/DataSet.h"
#include "framework/SqlHelpers.h"

#include <QSet>

namespace jxc::reports {

namespace {

QString quotedArgument(const QString& text) {
    // Doubles every single quote before wrapping, so a'b becomes 'a''b'.
    QString t = text;
    t.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + t + QLatin1Char('\'');
}

// Days the procedures can compare with: a missing start reaches back before any bill, a missing end on.
QDate startOrFirst(const QDate& d) { return d.isValid() ? d : QDate(1900, 1, 1); }
QDate endOrLast(const QDate& d) { return d.isValid() ? d : QDate(9999, 12, 31); }

QString dayArgument(const QDate& d) { return quotedArgument(d.toString(QStringLiteral("yyyy-MM-dd"))); }

QDate dayOf(const QString& text) {
    // Only the first ten characters are read, so a date-time text yields its date; text that does
    // not parse gives an invalid date, which startOrFirst and endOrLast then widen.
    return QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd"));
}

bool named(const QueryCondition& c, const char* name) {
    return c.eName.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

// PostgreSQL keeps 63 bytes of a name: a longer store name is cut where both servers cut it alike. Qt's
// SQLite driver drops double quotes from column names, so the title leaves them out on both.
QString identifierText(const QString& name) {
    // Chops whole characters until the UTF-8 form is at most 60 bytes: a name of 25 Chinese
    // characters (75 bytes) keeps 20 of them (60 bytes).
    QString n = name;
    n.remove(QLatin1Char('"'));
    while (n.toUtf8().size() > 60) n.chop(1);
    return n;
}

} // namespace

QString stockArguments(const StockQuery& q) {
    const QDate start = startOrFirst(q.start);
    const QDate end = endOrLast(q.end);
    // The first arg fills %1 to %5, the next puts the store id into %6 and the last puts the month
    // split into %7; the empty '' between the store and the split is passed as is.
    return QStringLiteral("%1,%2,%3,%4,%5,%6,'',%7")
        .arg(dayArgument(start), dayArgument(end), quotedArgument(likeEscaped(q.goodsCode)),
             quotedArgument(likeEscaped(q.goodsName)), quotedArgument(likeEscaped(q.goodsTypeCode)))
        .arg(q.storeId)
        .arg(monthWindowArguments(splitByMonths(start, end)));
}

QString stockQtyFilter(const QString& op, const QString& value) {
    static const QList<QPair<QString, QString>> operators = {
        {QStringLiteral("等于"), QStringLiteral("=")},     {QStringLiteral("大于等于"), QStringLiteral(">=")},
        {QStringLiteral("大于"), QStringLiteral(">")},     {QStringLiteral("小于等于"), QStringLiteral("<=")},
        {QStringLiteral("小于"), QStringLiteral("<")},     {QStringLiteral("不等于"), QStringLiteral("<>")}};
    bool number = false;
    // A value that is not a number makes no filter; for example "大于" with " 10 " gives
    // "StockQty_E>10".
    const double v = value.trimmed().toDouble(&number);
    if (!number) return QStringLiteral("1=1");
    for (const auto& [text, symbol] : operators)
        if (op.trimmed() == text) return QStringLiteral("StockQty_E") + symbol + QString::number(v, 'g', 15);
    return QStringLiteral("1=1");
}

StockQuery stockQueryFrom(const QList<QueryCondition>& conditions, bool withFilter) {
    StockQuery q;
    for (const QueryCondition& c : conditions) {
        // A later row of the same name overwrites an earlier one, and rows with other names are
        // ignored.
        if (named(c, "BillDate")) {
            q.start = dayOf(c.value1);
            q.end = dayOf(c.value2);
        } else if (named(c, "StoreId")) {
            bool ok = false;
            const int id = c.value1.trimmed().toInt(&ok);
            // A store key that is not an integer means every store.
            q.storeId = ok ? id : -1;
        } else if (named(c, "GoodsCode")) {
            q.goodsCode = c.value1;
        } else if (named(c, "GoodsName")) {
            q.goodsName = c.value1;
        } else if (named(c, "GoodsTypeCode")) {
            q.goodsTypeCode = c.value1;
        } else if (withFilter && named(c, "StockQty_E")) {
            q.filter = stockQtyFilter(c.op, c.value1);
        }
    }
    return q;
}

bool runStockQuantity(ReportEngine& engine, const StockQuery& query, const QString& caption, DataSet& result,
                      QString* error) {
    // Saved so that a failed run leaves the engine with the condition, caption and query it had
    // before.
    const QString previousCondition = engine.condition();
    const QString previousCaption = engine.caption();
    const StockQuery previousQuery = engine.stockQuery();
    engine.setCondition(stockArguments(query), caption);
    engine.setStockQuery(query);
    // Turns off any earlier filter on the data set before the new rows are fetched.
    result.setFiltered(false);
    if (!engine.run(result, error)) {
        engine.setCondition(previousCondition, previousCaption);
        engine.setStockQuery(previousQuery);
        return false;
    }
    if (!query.filter.isEmpty() && query.filter != QLatin1String("1=1")) {
        // When the data set rejects the filter, its error text is reported and the engine keeps
        // the new condition.
        if (!result.setFilter(query.filter) || !result.setFiltered(true)) {
            if (error) *error = result.errorText();
            return false;
        }
    } else {
        // With no filter the old filter text is cleared, so every row shows.
        result.setFilter(QString());
    }
    // Leaves the cursor on the first row for the caller.
    result.First();
    return true;
}

QString goodsStockStatement(Connection& conn, QString* error) {
    DataSet stores;
    stores.setLockType(ltReadOnly);
    if (!stores.open(conn, QStringLiteral("select StoreId, Code, Name from B_Store order by StoreId"))) {
        if (error) *error = conn.lastError().description;
        return {};
    }
    // Seeded with the fixed column titles, so a store named like one of them, in any letter case,
    // gets its code appended.
    QSet<QString> used = {QStringLiteral("货品代码"), QStringLiteral("货品名称"), QStringLiteral("单位"),
                          QStringLiteral("合计")};
    QString columns;
    for (int r = 0; r < stores.RecordCount(); ++r) {
        stores.setCurrentRow(r);
        QString title = identifierText(stores.FieldByName(QStringLiteral("Name")).AsString());
        // For example, a second store named "总店" with code 02 becomes "总店(02)"; the bracketed
        // title is shortened again so it fits.
        if (used.contains(title.toLower()) || used.contains(title))
            title = identifierText(title + QLatin1Char('(') + stores.FieldByName(QStringLiteral("Code")).AsString() +
                                   QLatin1Char(')'));
        used.insert(title);
        used.insert(title.toLower());
        // Each store column reads that store's quantity for the goods, 0.0 when there is no stock
        // row; the trailing ", " lets goodsStockStatementWith put the total right after it.
        columns += QStringLiteral("COALESCE((select Quantity from D_Stock b where b.GoodsId = a.GoodsId and "
                                  "b.StoreId = %1), 0.0) as %2, ")
                       .arg(stores.FieldByName(QStringLiteral("StoreId")).AsInteger())
                       .arg(Connection::quoteIdentifier(title));
    }
    return goodsStockStatementWith(columns);
}

QString goodsStockStatementWith(const QString& storeColumns) {
    // The total is the sum over every store's D_Stock rows, 0 for goods without any, and goods
    // with a null IsStock count as stock goods; the %s is left for the caller to fill with the
    // condition.
    return QStringLiteral("select a.Code as \"货品代码\", a.Name as \"货品名称\", a.Unit1 as \"单位\", %1"
                          "COALESCE(d.TotalQty, 0) as \"合计\" from B_Goods a left join (select GoodsId, "
                          "sum(Quantity) as TotalQty from D_Stock group by GoodsId) d on a.GoodsId = d.GoodsId "
                          "where COALESCE(a.IsStock, 1) = 1 and %s order by a.Code")
        .arg(storeColumns);
}

QString profitArguments(const QDate& start, const QDate& end) {
    return dayArgument(startOrFirst(start)) + QLatin1Char(',') + dayArgument(endOrLast(end));
}

bool searchProfit(ReportEngine& engine, const QList<QueryCondition>& conditions, const QString& caption,
                  DataSet& result, QString* error) {
    // With no rows nothing runs and no error is set.
    if (conditions.isEmpty()) return false;
    QDate start;
    QDate end;
    for (const QueryCondition& c : conditions)
        if (named(c, "BillDate")) {
            start = dayOf(c.value1);
            end = dayOf(c.value2);
        }
    const QString next = profitArguments(start, end);
    // The same argument list as the one in force leaves nothing to refresh, so it returns false
    // without running.
    if (next == engine.condition()) return false;
    const QString previousCondition = engine.condition();
    const QString previousCaption = engine.caption();
    engine.setCondition(next, caption);
    // On failure the previous condition and caption are put back.
    if (engine.run(result, error)) return true;
    engine.setCondition(previousCondition, previousCaption);
    return false;
}

} // namespace jxc::reports
