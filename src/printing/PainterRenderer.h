#pragma once

#include "LayoutPage.h"

class QPainter;

namespace jxc::printing {

// Paints laid-out pages onto any QPainter: a preview image, a printer, a PDF writer.
class PainterRenderer {
public:
    // Paints one page with its top left corner at the painter's origin, dotsPerMm device pixels to the
    // millimetre. Font sizes follow the paint device's own resolution, so dotsPerMm must match it.
    static void paintPage(QPainter& painter, const LayoutPage& page, double dotsPerMm);
    // dotsPerMm of a paint device.
    static double dotsPerMm(const QPaintDevice& device);
    static QFont toQFont(const ReportFont& font);
};

} // namespace jxc::printing
