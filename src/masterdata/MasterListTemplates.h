#pragma once

#include "printing/ReportTemplate.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace jxc {

class Connection;

// The module codes of the master-data lists (each is also its view id), in menu order.
const QStringList& masterListModules();

// The "标准样式" of a list, as its grid prints it: the module's name as title, the view's visible columns
// in their order with their titles and widths (pixels at 96 to the inch), numbers right-aligned. The cost
// price is left out: operators without the cost right print the list too. nullopt when the dictionary
// cannot be read.
std::optional<printing::ReportTemplate> masterListTemplate(Connection& conn, const QString& moduleCode);

// The system-data file of those templates (M_Report rows added on upgrade, a user's own changes kept),
// made from the dictionary of the open set; nullopt on a database error.
std::optional<QString> masterListTemplatesSql(Connection& conn);

} // namespace jxc
