/*
 * Writes a LayoutResult to PDF at 600 dpi with zero margins. Each page's size is set before that
 * page starts, so mixed sizes are kept. Pages are drawn through PainterRenderer with the matching
 * dots-per-millimetre factor.
 */
#include "PdfExporter.h"

#include "PainterRenderer.h"

#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace jxc::printing {

namespace {
constexpr int kResolution = 600;

QPageSize pageSizeOf(const LayoutPage& page) {
    // ExactMatch keeps the given millimetre size instead of snapping it to the nearest standard
    // paper.
    return QPageSize(page.sizeMm, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
}
} // namespace

bool PdfExporter::write(const LayoutResult& result, QIODevice* device, const QString& title) {
    // With no pages it writes nothing and returns false.
    if (result.pages.empty()) return false;
    QPdfWriter writer(device);
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("jxc"));
    writer.setResolution(kResolution);
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    // The first page's size is set before begin(), which opens the first page.
    writer.setPageSize(pageSizeOf(result.pages.front()));
    QPainter painter;
    if (!painter.begin(&writer)) return false;
    const double k = kResolution / 25.4;
    for (size_t p = 0; p < result.pages.size(); ++p) {
        if (p > 0) {
            // The size set before newPage applies to the page that call starts.
            writer.setPageSize(pageSizeOf(result.pages[p]));
            writer.newPage();
        }
        PainterRenderer::paintPage(painter, result.pages[p], k);
    }
    return painter.end();
}

bool PdfExporter::write(const LayoutResult& result, const QString& fileName, const QString& title) {
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) return false;
    // Both the painter's end and the flush must succeed.
    return write(result, &file, title) && file.flush();
}

} // namespace jxc::printing
