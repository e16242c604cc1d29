#pragma once

#include "printing/ReportInput.h"
#include "printing/ReportTemplate.h"

class QWidget;

namespace jxc::printing {

// Lays a template out with its data and shows the preview (preview true) or prints every page once,
// collated, on the default printer. Faulty expressions print as #ERR; direct printing then warns with
// the list, the preview lists them under the pages. False when nothing was printed: no pages, no
// printer, or the printer failed (each with a message).
bool printReport(const ReportTemplate& tpl, const ReportInput& input, bool preview, QWidget* parent);

} // namespace jxc::printing
