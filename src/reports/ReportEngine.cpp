/*
 * Runs one report without widgets, keeping the shared state that the search, drill-down and footer
 * calls read afterwards: the connection, the settings, the loaded statement, the condition and its
 * caption, the window days and the stock query. setDefaults or setWindow pick a condition by
 * report kind, and run loads the statement on first use and then opens or requeries a DataSet with
 * statement(). statement() puts the condition in place of the "%s", or switches to the monthly
 * totals call while m_monthTotals is set. search and searchRows go through searchWithin, which
 * saves that state and puts it back when run fails. Two free helpers map BillType texts to bill
 * forms and wrap a day window as condition text.
 */
#include "ReportEngine.h"
#include "NumberFormat.h"

#include "MonthWindow.h"

#include "Ledger.h"
#include "StockReports.h"

#include "db/Connection.h"
#include "db/DataSet.h"
#include "framework/DataDictionary.h"
#include "framework/DayWindow.h"
#include "framework/Rights.h"
#include "framework/SqlHelpers.h"

namespace jxc::reports {

namespace {

// Used only for the captions (captionPattern.arg); literals inside SQL come from the connection
// instead.
QString dayText(const QDate& d) {
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

} // namespace

// The three tables are built once on the first call and returned by reference. None, Fixed,
// Purchase and Sales get the empty table, so value() on it yields an empty form name. A text may
// appear in two tables, like "进货退货" in stock and bank, but the caller's table decides which one is
// read.
const QHash<QString, QString>& billTypeForms(BillTypes types) {
    static const QHash<QString, QString> stock = {
        {QStringLiteral("进货开单"), QStringLiteral("TfrmBuy")},       {QStringLiteral("进货退货"), QStringLiteral("TfrmBReturn")},
        {QStringLiteral("销售开单"), QStringLiteral("TfrmSale1")},     {QStringLiteral("现款销售"), QStringLiteral("TfrmSale2")},
        {QStringLiteral("销售退货"), QStringLiteral("TfrmSReturn")},   {QStringLiteral("库存盘点"), QStringLiteral("TfrmCheck")},
        {QStringLiteral("仓库调入"), QStringLiteral("TfrmMove")},      {QStringLiteral("仓库调出"), QStringLiteral("TfrmMove")},
        {QStringLiteral("组装减少"), QStringLiteral("TfrmCombine")},   {QStringLiteral("组装增加"), QStringLiteral("TfrmCombine")},
        {QStringLiteral("拆卸增加"), QStringLiteral("TfrmCombine")},   {QStringLiteral("拆卸减少"), QStringLiteral("TfrmCombine")},
        {QStringLiteral("其他入库"), QStringLiteral("TfrmStockInOut")}, {QStringLiteral("其他出库"), QStringLiteral("TfrmStockInOut")},
        {QStringLiteral("领料出库"), QStringLiteral("TfrmDrawItem")}};
    static const QHash<QString, QString> bank = {
        {QStringLiteral("进货付款"), QStringLiteral("TfrmPay")},       {QStringLiteral("进货退货"), QStringLiteral("TfrmBReturn")},
        {QStringLiteral("费用开支"), QStringLiteral("TfrmExpense")},   {QStringLiteral("销售收款"), QStringLiteral("TfrmCharge")},
        {QStringLiteral("现款销售"), QStringLiteral("TfrmSale2")},     {QStringLiteral("销售退货"), QStringLiteral("TfrmSReturn")},
        {QStringLiteral("其它收入"), QStringLiteral("TfrmIncome")},    {QStringLiteral("帐户转出"), QStringLiteral("TfrmBankInOut")},
        {QStringLiteral("帐户转入"), QStringLiteral("TfrmBankInOut")}};
    static const QHash<QString, QString> history = {
        {QStringLiteral("进货订单"), QStringLiteral("TfrmBOrder")},    {QStringLiteral("进货单"), QStringLiteral("TfrmBuy")},
        {QStringLiteral("进货退货单"), QStringLiteral("TfrmBReturn")}, {QStringLiteral("付款单"), QStringLiteral("TfrmPay")},
        {QStringLiteral("销售订单"), QStringLiteral("TfrmSOrder")},    {QStringLiteral("销售单"), QStringLiteral("TfrmSale1")},
        {QStringLiteral("现款销售单"), QStringLiteral("TfrmSale2")},   {QStringLiteral("销售退货单"), QStringLiteral("TfrmSReturn")},
        {QStringLiteral("收款单"), QStringLiteral("TfrmCharge")},      {QStringLiteral("仓库盘点单"), QStringLiteral("TfrmCheck")},
        {QStringLiteral("仓库调拨单"), QStringLiteral("TfrmMove")},    {QStringLiteral("组装/拆卸单"), QStringLiteral("TfrmCombine")},
        {QStringLiteral("其他出入库"), QStringLiteral("TfrmStockInOut")}, {QStringLiteral("费用单"), QStringLiteral("TfrmExpense")},
        {QStringLiteral("其它收入单"), QStringLiteral("TfrmIncome")},  {QStringLiteral("银行存取款"), QStringLiteral("TfrmBankInOut")},
        {QStringLiteral("领料单"), QStringLiteral("TfrmDrawItem")},    {QStringLiteral("组装模型(配料单)"), QStringLiteral("TfrmMMaterial")},
        {QStringLiteral("生产计划单"), QStringLiteral("TfrmPPlan")}};
    // Static as well, so the reference returned for the default case never dangles.
    static const QHash<QString, QString> none;
    switch (types) {
    case BillTypes::Stock:
        return stock;
    case BillTypes::Bank:
        return bank;
    case BillTypes::History:
        return history;
    default:
        return none;
    }
}

// The surrounding spaces let callers glue more text straight on, as LedgerDetail does with "and
// 1=2 ".
QString dateWindowCondition(Connection& conn, const QString& column, const QDate& start, const QDate& end) {
    return QLatin1Char(' ') + dayWindowSql(conn, column, start, end) + QLatin1Char(' ');
}

// Starting at "1=1" means a search with empty text before any window returns Unchanged without
// querying, since searchWithin maps empty text to "1=1" too.
ReportEngine::ReportEngine(Connection& conn, const ReportSettings& settings) : m_conn(conn), m_settings(settings) {
    m_condition = QStringLiteral("1=1");
}

// The two alert kinds ignore windowDays and use today alone. A negative windowDays means no
// window: every row, no caption. Otherwise the window runs from today minus windowDays through
// today: 30 gives 31 days counting both ends, and 0 gives today only.
void ReportEngine::setDefaults(const QDate& today) {
    switch (m_settings.kind) {
    case ReportKind::OrderAlert:
    case ReportKind::ChargeExpiry:
        setWindow(today, today);
        return;
    default:
        break;
    }
    if (m_settings.windowDays < 0) {
        setCondition(QStringLiteral("1=1"), QString());
        return;
    }
    setWindow(today.addDays(-m_settings.windowDays), today);
}

// The days are stored before the switch, so windowStart and windowEnd hold them even for kinds
// whose condition ignores them (GoodsStock, BankDetail). Each case goes through setCondition,
// which clears m_monthTotals; only Plain sets it again. The alert kinds pass one argument (the end
// day) to captionPattern, the others two.
void ReportEngine::setWindow(const QDate& start, const QDate& end) {
    m_start = start;
    m_end = end;
    const QString s = dayText(start);
    const QString e = dayText(end);
    switch (m_settings.kind) {
    case ReportKind::OrderAlert:
        // Orders due today or earlier.
        setCondition(QLatin1Char(' ') + throughDaySql(m_conn, m_settings.dateColumn, end) + QLatin1Char(' '),
                     m_settings.captionPattern.arg(e));
        return;
    // The picked day goes through quoteLiteral so the backend's own literal form reaches DayDiff.
    case ReportKind::ChargeExpiry:
        // Credit sales whose due day (bill date plus the term) is on or before the picked day.
        setCondition(QStringLiteral("DayDiff(DueDate,%1)>=0").arg(m_conn.quoteLiteral(end)),
                     m_settings.captionPattern.arg(e));
        return;
    case ReportKind::LedgerSummary:
        setCondition(ledgerArguments(start, end, QString()), m_settings.captionPattern.arg(s, e));
        return;
    case ReportKind::BankDetail:
        // No rows until 查询, which the form presses at once with the first account.
        setCondition(QStringLiteral(" 1=2 "), m_settings.captionPattern.arg(s, e));
        return;
    case ReportKind::StockQuantity:
        // Reset to a fresh query so goods, type or filter values from an earlier stock search do
        // not carry into the new window; drillDown later copies this query.
        m_stockQuery = StockQuery{};
        m_stockQuery.start = start;
        m_stockQuery.end = end;
        setCondition(stockArguments(m_stockQuery), m_settings.captionPattern.arg(s, e));
        return;
    case ReportKind::Profit:
        setCondition(profitArguments(start, end), m_settings.captionPattern.arg(s, e));
        return;
    case ReportKind::GoodsStock:
        setCondition(QStringLiteral("1=1"), QString());
        return;
    case ReportKind::LedgerDetail:
        // Opened from the menu: no rows until a partner and the dates are chosen.
        setCondition(dateWindowCondition(m_conn, m_settings.dateColumn, start, end) + QStringLiteral("and 1=2 "),
                     m_settings.captionPattern.arg(s, e));
        return;
    case ReportKind::Plain:
        setCondition(dateWindowCondition(m_conn, m_settings.dateColumn, start, end),
                     m_settings.captionPattern.arg(s, e));
        // Set after setCondition, which would clear it. A reversed or invalid window keeps the
        // plain condition: a start after the end gives false, and the date condition is used
        // instead of the totals.
        m_monthTotals = !m_settings.monthTotalsStatement.isEmpty() && start.isValid() && end.isValid() &&
                        start <= end;
        return;
    }
}

// Clearing m_monthTotals makes any condition set from outside a plain one. searchWithin sets the
// flag again after this call when it has days.
void ReportEngine::setCondition(const QString& condition, const QString& caption) {
    m_condition = condition;
    m_caption = caption;
    m_monthTotals = false;
}

// An empty statement counts as failure, and run then reports the connection's last error. Because
// run loads only while m_sql is empty, the GoodsStock statement is rebuilt only when this is
// called again directly.
bool ReportEngine::loadStatement() {
    // Goods by store: the columns follow the stores of the moment, so the statement is made each time.
    m_sql = m_settings.kind == ReportKind::GoodsStock ? goodsStockStatement(m_conn)
                                                       : GetViewSql(m_conn, m_settings.moduleCode());
    return !m_sql.isEmpty();
}

QString ReportEngine::statement() const {
    // In this case the condition text is not used at all; only m_start and m_end reach the monthly
    // call.
    if (m_monthTotals) {
        // The same rows from the monthly totals: a window of days is all the condition says.
        return monthTotalsCall(m_settings.monthTotalsStatement, splitByMonths(m_start, m_end));
    }
    if (m_settings.kind != ReportKind::GoodsStock) return SubstituteCondition(m_sql, m_condition);
    // Its condition is the last "%s": a store's name may hold one too.
    QString sql = m_sql;
    // Only the last occurrence is replaced. With a store named "A%sB", that name's "%s" sits
    // earlier among the column names, so the where clause's "%s" is still the one found. With no
    // "%s" at all, the statement is returned as it is.
    const int at = sql.lastIndexOf(QLatin1String("%s"));
    if (at >= 0) sql.replace(at, 2, m_condition);
    return sql;
}

bool ReportEngine::run(DataSet& result, QString* error) {
    // Lazy load: the first run fetches the statement, and later runs reuse m_sql.
    if (m_sql.isEmpty() && !loadStatement()) {
        if (error) *error = m_conn.lastError().description;
        return false;
    }
    const QString text = statement();
    bool ok = false;
    // An open data set is requeried in place. On failure its CommandText is set back so it matches
    // the rows it still holds.
    if (result.Active()) {
        // A failing statement leaves the rows of the previous one.
        const QString previous = result.CommandText();
        result.setCommandText(text);
        ok = result.Requery();
        if (!ok) result.setCommandText(previous);
    } else {
        result.setLockType(ltBatchOptimistic); // rows may change on the client, never written back
        ok = result.open(m_conn, text);
    }
    // The connection's message comes first; the data set's own error text fills in only when the
    // connection has none.
    if (!ok) {
        if (error) {
            *error = m_conn.lastError().description;
            if (error->isEmpty()) *error = result.errorText();
        }
        return false;
    }
    // The sort is applied again after every successful open or requery.
    if (!m_settings.openSort.isEmpty()) result.setSort(m_settings.openSort);
    return true;
}

ReportEngine::Search ReportEngine::search(const QString& conditionText, const QString& caption, DataSet& result,
                                          QString* error) {
    // No days are passed, so m_monthTotals stays false after setCondition and the plain statement
    // with the condition runs.
    return searchWithin(conditionText, caption, std::nullopt, result, error);
}

ReportEngine::Search ReportEngine::searchRows(const QList<QueryCondition>& rows, const QString& conditionText,
                                              const QString& caption, DataSet& result, QString* error) {
    // The window reading applies only with a monthly totals statement and exactly one row naming
    // the date column, ignoring case. Two rows, say date and store, fall back to the plain
    // condition text.
    const bool windowOnly = !m_settings.monthTotalsStatement.isEmpty() && rows.size() == 1 &&
                            rows.first().eName.compare(m_settings.dateColumn, Qt::CaseInsensitive) == 0;
    auto days = windowOnly ? dateRangeOf(rows.first()) : std::nullopt;
    // A reversed range is dropped, so that search also runs on the plain statement.
    if (days && days->first > days->second) days.reset();
    return searchWithin(conditionText, caption, days, result, error);
}

ReportEngine::Search ReportEngine::searchWithin(const QString& conditionText, const QString& caption,
                                                const std::optional<std::pair<QDate, QDate>>& days,
                                                DataSet& result, QString* error) {
    // Blank or whitespace-only text becomes "1=1", and the given caption is then discarded. Text
    // equal to the condition in force returns Unchanged before anything is touched: the caption is
    // not updated and nothing is queried, even if the data set is closed.
    const bool every = conditionText.trimmed().isEmpty();
    const QString next = every ? QStringLiteral("1=1") : conditionText;
    if (next == m_condition) return Search::Unchanged;
    const QString previousCondition = m_condition;
    const QString previousCaption = m_caption;
    const bool previousMonthTotals = m_monthTotals;
    // All five pieces of state are saved because run may fail after they change. Without days,
    // m_start and m_end keep the last window although the flag is off.
    const QDate previousStart = m_start;
    const QDate previousEnd = m_end;
    setCondition(next, every ? QString() : caption);
    if (days) {
        m_start = days->first;
        m_end = days->second;
        m_monthTotals = true;
    }
    if (run(result, error)) return Search::Ran;
    // setCondition clears the flag, so the saved flag is put back after it, not before.
    setCondition(previousCondition, previousCaption);
    m_monthTotals = previousMonthTotals;
    m_start = previousStart;
    m_end = previousEnd;
    return Search::Failed;
}

QHash<QString, double> ReportEngine::footerSums(DataSet& result) const {
    // The filter is switched off around the sums so they cover every loaded row, then switched
    // back on. The first entry of footerFields is not summed.
    const bool filtered = result.Filtered();
    if (filtered) result.setFiltered(false);
    QHash<QString, double> sums = gridSums(result, m_settings.footerFields.mid(1));
    if (filtered) result.setFiltered(true);
    return sums;
}

// A field missing from the result still gets an entry, with total 0. For fields
// {"Quantity","Nope"}, Nope maps to 0. Rows are read up to RecordCount, so what the data set
// reports as its rows is what gets summed.
QHash<QString, double> ReportEngine::gridSums(DataSet& result, const QStringList& fields) {
    QHash<QString, double> sums;
    for (const QString& f : fields) {
        const int index = result.fieldIndex(f);
        double total = 0;
        if (index >= 0)
            for (int row = 0; row < result.RecordCount(); ++row)
                total += result.valueAt(row, index).toDouble();
        sums.insert(f, total);
    }
    return sums;
}

std::optional<ReportEngine::Drill> ReportEngine::drillDown(DataSet& result) const {
    const DetailDrill& d = m_settings.drill;
    // There is no drill-down when no detail class is set or when the result is closed or empty.
    if (d.detailClass.isEmpty() || !result.Active() || result.IsEmpty()) return std::nullopt;
    if (m_settings.kind == ReportKind::StockQuantity) {
        // The stock detail is chosen by the goods' name within the summary's days and store.
        StockQuery q = m_stockQuery;
        q.goodsCode.clear();
        q.goodsTypeCode.clear();
        q.filter.clear();
        q.goodsName = result.FieldByName(d.nameField).AsString();
        return Drill{d.detailClass, stockArguments(q),
                     QStringLiteral("[%1 %2  %3").arg(d.label, q.goodsName, m_caption.mid(1))};
    }
    const Field& key = result.FieldByName(d.keyField);
    // A null key gives nullopt when skipNull is set, and otherwise the condition "key is null".
    if (key.IsNull() && d.skipNull) return std::nullopt;
    // isnull(key,0)=n written so that an index on the key serves it: ids start at 1, so "no key" is 0.
    const QString keyCondition = key.IsNull() ? QStringLiteral("%1 is null").arg(d.keyField)
                                              : QStringLiteral("%1=%2").arg(d.keyField).arg(key.AsInteger());
    Drill drill;
    drill.className = d.detailClass;
    // The summary's own condition is kept after the key. With key ClientId 12 and condition "1=1",
    // the result is "ClientId=12 and 1=1".
    drill.condition = keyCondition + QStringLiteral(" and ") + m_condition;
    // The summary's caption loses exactly its first character.
    drill.caption = QStringLiteral("[%1：%2  %3")
                        .arg(d.label, result.FieldByName(d.nameField).AsString(), m_caption.mid(1));
    return drill;
}

QString ReportEngine::billFormFor(const QString& billType) const {
    // Fixed returns the one form for any bill type. Purchase and Sales know only their own texts,
    // and anything else yields empty, as does an unknown text in the tables.
    switch (m_settings.billTypes) {
    case BillTypes::None:
        return {};
    case BillTypes::Fixed:
        return m_settings.billForm;
    case BillTypes::Purchase:
        if (billType == QStringLiteral("进货开单")) return QStringLiteral("TfrmBuy");
        if (billType == QStringLiteral("进货退货")) return QStringLiteral("TfrmBReturn");
        return {};
    case BillTypes::Sales:
        if (billType == QStringLiteral("销售开单")) return QStringLiteral("TfrmSale1");
        if (billType == QStringLiteral("现款销售")) return QStringLiteral("TfrmSale2");
        if (billType == QStringLiteral("销售退货")) return QStringLiteral("TfrmSReturn");
        return {};
    case BillTypes::Stock:
    case BillTypes::Bank:
    case BillTypes::History:
        return billTypeForms(m_settings.billTypes).value(billType);
    }
    // Reached only for a value outside the enum's listed cases.
    return {};
}

bool ReportEngine::maySeeCost(Connection& conn, const QString& operatorCode) {
    // The cost right is the module right named "CPrice" for that operator.
    return HasModuleRight(conn, operatorCode, QStringLiteral("CPrice"));
}

void ReportEngine::applyCostMask(DataSet& result, bool maySeeCost) const {
    // Fields absent from this result are skipped. The format is set for both outcomes, so it also
    // sets the visible format again once the right is granted.
    for (const QString& name : m_settings.costFields) {
        Field* f = result.FindField(name);
        if (!f) continue;
        f->setDisplayFormat(costFormatFor(name, maySeeCost));
    }
}

} // namespace jxc::reports
