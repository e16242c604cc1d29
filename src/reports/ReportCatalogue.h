#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace jxc::reports {

// How a report chooses and reads its rows beyond the common statement-with-condition.
enum class ReportKind {
    Plain,         // the view's statement with a condition
    OrderAlert,    // open orders due by today, sorted by delivery date
    ChargeExpiry,  // credit sales due by a picked date
    LedgerSummary, // one row per partner from the balance procedure, argument list as condition
    LedgerDetail,  // the period's movements plus opening rows and running balances
    BankDetail,    // one account's movements between its opening and closing rows
    StockQuantity, // the seven-argument stock procedure: dates, goods, store; the end-quantity filter
    GoodsStock,    // goods by store: a statement with a column per store, built when opened
    Profit,        // the profit statement: the dates as arguments, lines in their order
};

// Where the footer's sums come from: none, the server (a sum query over the very statement), or the
// loaded rows (procedure calls and rows changed on the client).
enum class FooterKind { None, Server, Grid };

// Which bill form a detail row opens: by its BillType text, or always one form.
enum class BillTypes { None, Purchase, Sales, Stock, Bank, History, Fixed };

// A summary row opens the detail report filtered to the row's key within the summary's condition.
struct DetailDrill {
    QString detailClass; // empty: no drill-down to a detail
    QString keyField;
    QString nameField;
    QString label;          // the caption's "[货品：" part
    bool nullAsZero = true; // a row without key selects the detail rows without key
    bool skipNull = false;  // a row without key opens nothing
};

// One report: what its form sets before it is shown.
struct ReportSettings {
    QString className; // "TfrmRptGoodsSale_T"; module code and view id are the name without the "T"
    QString menuCaption;
    ReportKind kind = ReportKind::Plain;
    int windowDays = -1;            // the initial date window in days before today; -1 none
    QString dateColumn;             // the column of the window
    QString captionPattern;         // %1 start, %2 end (the alerts: %1 the day)
    FooterKind footer = FooterKind::None;
    QStringList footerFields;       // the "合计" column first, then the summed columns
    QString printSort;              // detail reports print grouped by this code column
    DetailDrill drill;
    BillTypes billTypes = BillTypes::None;
    QString billForm;               // BillTypes::Fixed
    bool enterDrills = true;        // Enter drills down as a double click does
    QStringList costFields;         // shown as "******" without the cost right
    QString openSort;               // the result's sort after it opens
    QString partner;                // ledgers: "Supplier" or "Client"
    QString ledgerProcedure;        // ledgers: PayTotal or ChargeTotal
    QString ledgerDetailClass;      // ledger summaries: their detail
    bool stockFilter = false;       // stock quantity reports: a "StockQty_E" condition filters the rows
    // The same rows for a window of days from the monthly totals: a named statement taking the first and
    // last day and the window's split by months (MonthWindow); empty for none.
    QString monthTotalsStatement;

    QString moduleCode() const { return className.mid(1); }
};

// Every report of the catalogue, in menu order.
const QList<ReportSettings>& reportCatalogue();
// By class name ("TfrmRptGoodsSale_T") or module code ("frmRptGoodsSale_T"); nullptr when unknown.
const ReportSettings* findReport(const QString& name);

// The captions of the date windows.
extern const QString kCaptionA; // "[ 时间段: %1至%2 ]"
extern const QString kCaptionB; // "[ 时间段:%1 至 %2 ]"
extern const QString kCaptionC; // "开始日期:%1  结束日期:%2"
extern const QString kCaptionD; // "时间段：%1 至 %2"
extern const QString kCaptionE; // "[时间段：%1 至 %2]"

} // namespace jxc::reports
