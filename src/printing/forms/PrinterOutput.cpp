/*
 * Turns laid-out pages into printer output. pageLayout converts a page size in millimetres into a
 * Qt page layout. setUp gives the printer the first page's size, and print then paints each page
 * through PainterRenderer, switching the layout before every later page. print calls setUp itself,
 * before the painter begins.
 */
#include "PrinterOutput.h"

#include "printing/PainterRenderer.h"

#include <QPainter>
#include <QPrinter>
#include <cmath>

namespace jxc::printing {

QPageLayout PrinterOutput::pageLayout(QSizeF sizeMm) {
    // Orientation follows the page's shape: a 297×210 page counts as landscape and is turned to
    // 210×297, so the paper is looked up upright.
    const bool landscape = sizeMm.width() > sizeMm.height();
    const QSizeF portrait = landscape ? sizeMm.transposed() : sizeMm;
    QPageSize size(portrait, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch);
    const QSizeF matched = size.size(QPageSize::Millimeter);
    // If the fuzzy match moved either side by more than half a millimetre, an exact custom size
    // replaces it, so the page keeps its laid-out dimensions.
    if (std::abs(matched.width() - portrait.width()) > 0.5 ||
        std::abs(matched.height() - portrait.height()) > 0.5)
        size = QPageSize(portrait, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    return QPageLayout(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(),
                       QPageLayout::Millimeter);
}

void PrinterOutput::setUp(QPrinter& printer, const LayoutResult& result) {
    printer.setFullPage(true);
    // An empty result leaves the printer's current layout untouched.
    if (!result.pages.empty()) printer.setPageLayout(pageLayout(result.pages.front().sizeMm));
}

bool PrinterOutput::print(const LayoutResult& result, QPrinter& printer) {
    // Nothing to print: false is returned before the printer is opened.
    if (result.pages.empty()) return false;
    setUp(printer, result);
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    for (size_t p = 0; p < result.pages.size(); ++p) {
        if (p > 0) {
            // The layout must change before newPage so the new page gets its own paper; page 0's
            // layout was set by setUp.
            printer.setPageLayout(pageLayout(result.pages[p].sizeMm));
            printer.newPage();
        }
        PainterRenderer::paintPage(painter, result.pages[p], PainterRenderer::dotsPerMm(printer));
    }
    // The painter's end result is the outcome, so a failed finish also reports false.
    return painter.end();
}

} // namespace jxc::printing
