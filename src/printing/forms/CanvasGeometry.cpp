/*
 * Lays the template out once in widget pixels at pxPerMm pixels per millimetre, then answers hit
 * tests and coordinate conversions from that layout. Bands stack down from the top margin, each
 * below a caption strip, and the paper grows to hold them all.
 */
#include "CanvasGeometry.h"

namespace jxc::printing {

CanvasGeometry::CanvasGeometry(const ReportTemplate& tpl, double pxPerMm) : m_k(pxPerMm) {
    const PageSettings& page = tpl.page;
    const QSizeF sheet = page.sizeMm();
    const double widthPx = sheet.width() * m_k;
    m_contentLeft = kGutter + page.margins.left * m_k;
    m_contentWidthMm = sheet.width() - page.margins.left - page.margins.right;
    double y = kGutter + page.margins.top * m_k;
    for (const Band& b : tpl.bands) {
        BandBox box;
        box.caption = QRectF(kGutter, y, widthPx, kCaption);
        y += kCaption;
        // A negative height counts as 0, so a band never overlaps the one above it.
        box.body = QRectF(kGutter, y, widthPx, std::max(0.0, b.height) * m_k);
        y += box.body.height();
        m_bands.push_back(box);
    }
    // The paper ends at whichever is lower, the sheet's height or the last band plus the bottom
    // margin; continuous paper has height 0, so it follows the bands.
    const double bottom = std::max(y + page.margins.bottom * m_k, kGutter + sheet.height() * m_k);
    m_paper = QRectF(kGutter, kGutter, widthPx, bottom - kGutter);
}

int CanvasGeometry::bandAt(QPointF px, bool* onCaption) const {
    for (int i = 0; i < bandCount(); ++i) {
        const bool caption = m_bands[i].caption.contains(px);
        if (caption || m_bands[i].body.contains(px)) {
            if (onCaption) *onCaption = caption;
            return i;
        }
    }
    return -1;
}

int CanvasGeometry::bandEdgeAt(QPointF px) const {
    for (int i = 0; i < bandCount(); ++i) {
        const QRectF& b = m_bands[i].body;
        if (px.x() >= b.left() && px.x() <= b.right() && std::abs(px.y() - b.bottom()) <= 3) return i;
    }
    return -1;
}

QPointF CanvasGeometry::toPx(int band, QPointF mm) const {
    return {m_contentLeft + mm.x() * m_k, m_bands[band].body.top() + mm.y() * m_k};
}

QRectF CanvasGeometry::toPx(int band, const QRectF& mm) const {
    return {toPx(band, mm.topLeft()), QSizeF(mm.width() * m_k, mm.height() * m_k)};
}

QPointF CanvasGeometry::toMm(int band, QPointF px) const {
    return {(px.x() - m_contentLeft) / m_k, (px.y() - m_bands[band].body.top()) / m_k};
}

} // namespace jxc::printing
