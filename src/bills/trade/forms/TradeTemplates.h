#pragma once

#include "printing/DefaultTemplates.h"

namespace jxc {

// What the trade bills' templates share: the goods lines, and a field of the head.
QList<printing::TemplateColumn> tradeTemplateLines();
printing::TemplateColumn templateHeadField(const char* field, const char* title, const QString& format = {});

} // namespace jxc
