#pragma once

#include "framework/ConditionArgs.h"

#include <QDate>
#include <QStringList>
#include <QTextStream>

namespace jxc {
class Connection;
}

namespace jxc::cli {

// jxc-admin report DBNAME MODULE [--start D] [--end D] [--cond FIELD OP VALUE]... [--id CODE] [--as-shown]
struct ReportRequest {
    QString dbName;
    QString module;
    QDate start;
    QDate end;
    QList<ConditionArg> conditions;
    QString id;
    bool asShown = false;
};

// The command's words after "report". False with the reason in *error.
bool parseReportArgs(const QStringList& args, ReportRequest& request, QString* error);

// Runs the report on the open set as the working state's operator, as its form would (rights and cost
// masking included), and prints it: without asShown a header of field names and the raw values
// (tab-separated, NULL empty); with it the grid's captions and displayed texts. A report with a footer
// ends with a line holding "合计" in the label column and the sums in theirs. `today` is the day the
// windows count from.
bool runReport(Connection& conn, const ReportRequest& request, const QDate& today, QTextStream& out,
               QString* error);

// The modules for --help: "  frmRptGoodsSale_T  商品销售汇总表" lines.
QString reportModulesHelp();

} // namespace jxc::cli
