#pragma once

#include "framework/QueryConditions.h"
#include "framework/ViewColumns.h"
#include "printing/ReportTemplate.h"

#include <QList>
#include <QString>

namespace jxc::reports {

// What the data dictionary holds for a report: its statement (one %s for the condition), its grid
// columns and the fields of its condition dialog. The system-data files are made from these (a test
// compares them), so the statements, columns and templates cannot drift apart.
struct ReportView {
    QString moduleCode;
    QString name;
    QString sql;
    ViewColumns columns;
    QList<QueryField> queryFields;
};

// Every report's entry; the purchase and sales reports, and the stock, cash and bank, finance, analysis
// and point-of-sale reports with the business log, each kept in their own system-data files.
const QList<ReportView>& reportViews();
const QList<ReportView>& tradeReportViews();
const QList<ReportView>& stockReportViews();
const ReportView* findReportView(const QString& moduleCode);

// The "标准样式" of a report: its name as title, the condition, the visible columns with their titles
// and widths, the footer's columns totalled. Cost columns are left out: operators without the cost
// right print too.
printing::ReportTemplate reportStandardTemplate(const ReportView& view);

// The system-data files of a set of reports (the trade reports when none is given): S_VTable rows,
// the query catalogues, the standard templates.
QString reportViewsSql(const QList<ReportView>& views = tradeReportViews());
QString reportQueryModulesSql(const QList<ReportView>& views = tradeReportViews());
QString reportQueryFieldsSql(const QList<ReportView>& views = tradeReportViews());
QString reportTemplatesSql(const QList<ReportView>& views = tradeReportViews());

} // namespace jxc::reports
