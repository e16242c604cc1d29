#pragma once

#include "LayoutPage.h"
#include "ReportInput.h"

namespace jxc::printing {

// Template + data -> pages of primitives. Bands keep their designed heights. Title on the first page;
// page header (unless kept off the first page) and column header on every page; master data once per row,
// in label columns when the page has several; group headers and footers where a group's value changes;
// column footer after each page's rows; summary after all; page footer at the bottom of each page.
// Totals in page and column footers run over the page's rows, in group bands over the group's rows,
// elsewhere over all rows. [TOTALPAGES] costs a second pass.
class ReportLayout {
public:
    static LayoutResult run(const ReportTemplate& tpl, const ReportInput& input);
};

} // namespace jxc::printing
