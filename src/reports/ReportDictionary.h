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

const QList<ReportView>& reportViews();
const ReportView* findReportView(const QString& moduleCode);

// The "标准样式" of a report: its name as title, the condition, the visible columns with their titles
// and widths, the footer's columns totalled. Cost columns are left out: operators without the cost
// right print too.
printing::ReportTemplate reportStandardTemplate(const ReportView& view);

// The system-data files: S_VTable rows, the query catalogues, the standard templates.
QString reportViewsSql();
QString reportQueryModulesSql();
QString reportQueryFieldsSql();
QString reportTemplatesSql();

} // namespace jxc::reports
