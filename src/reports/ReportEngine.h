#pragma once

#include "ReportCatalogue.h"
#include "StockReports.h"

#include <QDate>
#include <QHash>
#include <QString>

#include <optional>

namespace jxc {
class Connection;
class DataSet;
} // namespace jxc

namespace jxc::reports {

// A date window as condition text: the column from start to end, both days included, as literals made
// by the backend. Written as plain comparisons so the date indexes serve it.
QString dateWindowCondition(Connection& conn, const QString& column, const QDate& start, const QDate& end);

// The bill form of each BillType text of a table (stock, bank and business-log types).
const QHash<QString, QString>& billTypeForms(BillTypes types);

// Runs one report as its form does, without widgets: the statement of the report's view with the
// condition in place of its "%s", the search rule, the footer's sums, drill-downs and cost masking.
class ReportEngine {
public:
    ReportEngine(Connection& conn, const ReportSettings& settings);

    const ReportSettings& settings() const { return m_settings; }
    Connection& connection() const { return m_conn; }

    // The condition and caption the report starts with when opened on `today`.
    void setDefaults(const QDate& today);
    // The window of a dated report from start to end (its own condition and caption).
    void setWindow(const QDate& start, const QDate& end);
    QDate windowStart() const { return m_start; }
    QDate windowEnd() const { return m_end; }

    const QString& condition() const { return m_condition; }
    const QString& caption() const { return m_caption; }
    void setCondition(const QString& condition, const QString& caption);

    // The statement from the data dictionary (after the dictionary's message when it cannot be read).
    bool loadStatement();
    const QString& reportSql() const { return m_sql; }
    // The report's statement with the condition in force; for a report with a statement on the monthly
    // totals, that one while the condition is the window setWindow made.
    QString statement() const;

    // Opens the statement into `result`. A failing statement leaves `result` as it was and puts the
    // database's message into error.
    bool run(DataSet& result, QString* error = nullptr);

    // The search rule: an empty condition text means every row ("1=1", no caption); the same text as the
    // one in force does not query again. A failure keeps the previous condition, caption and rows.
    enum class Search { Unchanged, Ran, Failed };
    Search search(const QString& conditionText, const QString& caption, DataSet& result, QString* error = nullptr);
    // The same for the condition dialog's rows and their text: rows that are the report's date column
    // alone are a window of days, which a report with monthly totals reads from them.
    Search searchRows(const QList<QueryCondition>& rows, const QString& conditionText, const QString& caption,
                      DataSet& result, QString* error = nullptr);

    // The footer's sums: over every row the statement returned (all of them are loaded, whatever the
    // grid's sort), so a second query over the same statement would only repeat the work.
    QHash<QString, double> footerSums(DataSet& result) const;
    // The sums of the rows the data set shows (reports whose rows change on the client).
    static QHash<QString, double> gridSums(DataSet& result, const QStringList& fields);

    // What a double click on the current row of a summary opens; nullopt for no drill-down (none set,
    // or a row without key where the report skips those).
    struct Drill {
        QString className;
        QString condition;
        QString caption;
    };
    std::optional<Drill> drillDown(DataSet& result) const;
    // The bill form that shows a detail row's bill, by its BillType text; empty for a type the report
    // cannot open ("不能处理该类型单据！").
    QString billFormFor(const QString& billType) const;

    // Stock quantity reports: the query in force (its days and store carry into the drill-down).
    const StockQuery& stockQuery() const { return m_stockQuery; }
    void setStockQuery(const StockQuery& query) { m_stockQuery = query; }

    // Cost columns of the result show "******" for an operator without the cost right.
    static bool maySeeCost(Connection& conn, const QString& operatorCode);
    void applyCostMask(DataSet& result, bool maySeeCost) const;

private:
    // A search, and when days are given, a window of those days that the monthly totals serve.
    Search searchWithin(const QString& conditionText, const QString& caption,
                        const std::optional<std::pair<QDate, QDate>>& days, DataSet& result, QString* error);

    Connection& m_conn;
    ReportSettings m_settings;
    QString m_sql;
    QString m_condition;
    QString m_caption;
    QDate m_start;
    QDate m_end;
    StockQuery m_stockQuery;
    bool m_monthTotals = false; // the condition is the window setWindow made and the report has totals
};

} // namespace jxc::reports
