#pragma once

#include "printing/LayoutPage.h"

#include <QPageLayout>

class QPrinter;

namespace jxc::printing {

// Laid-out pages onto a printer (or a preview's printer): each page at its own paper size, no printer
// margins, drawn by the same renderer as the PDF, so what is previewed is what prints.
class PrinterOutput {
public:
    // A standard paper is recognised (A4 landscape stays A4 turned), anything else is a custom size.
    static QPageLayout pageLayout(QSizeF sizeMm);
    // Prepares the printer for the first page: full page, no margins, the first page's size.
    static void setUp(QPrinter& printer, const LayoutResult& result);
    // Paints every page; false when the printer cannot be opened.
    static bool print(const LayoutResult& result, QPrinter& printer);
};

} // namespace jxc::printing
