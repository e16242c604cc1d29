/*
 * Draws a LayoutPage's primitives with QPainter, scaling every millimetre coordinate by one factor
 * k. The report's alignment, font and frame settings are mapped onto Qt's own. The painter state
 * is saved before the page and restored after it, so the caller's pen, brush and hints survive.
 */
#include "PainterRenderer.h"

#include <QPaintDevice>
#include <QPainter>

namespace jxc::printing {

namespace {

// Anything not Left or Center is right-aligned, and anything not Top or Middle is bottom-aligned.
int flagsOf(const TextItem& t) {
    int f = t.hAlign == HAlign::Left     ? Qt::AlignLeft
            : t.hAlign == HAlign::Center ? Qt::AlignHCenter
                                         : Qt::AlignRight;
    f |= t.vAlign == VAlign::Top      ? Qt::AlignTop
         : t.vAlign == VAlign::Middle ? Qt::AlignVCenter
                                      : Qt::AlignBottom;
    if (t.wordWrap) f |= Qt::TextWordWrap;
    return f;
}

} // namespace

double PainterRenderer::dotsPerMm(const QPaintDevice& device) {
    // 25.4 mm to the inch: a 600 dpi device gives about 23.6 dots per mm.
    return device.logicalDpiX() / 25.4;
}

QFont PainterRenderer::toQFont(const ReportFont& font) {
    QFont f(font.family);
    // A point size is scaled by the device's own dpi, which is why the caller's dotsPerMm must
    // match the device.
    f.setPointSizeF(font.size);
    f.setBold(font.bold);
    f.setItalic(font.italic);
    f.setUnderline(font.underline);
    return f;
}

void PainterRenderer::paintPage(QPainter& painter, const LayoutPage& page, double k) {
    auto r = [k](const QRectF& mm) {
        return QRectF(mm.x() * k, mm.y() * k, mm.width() * k, mm.height() * k);
    };
    auto pen = [k](const QColor& c, double widthMm) {
        // Pens never go below one device pixel: 0.2 mm at 96 dpi is about 0.76 px and is raised to
        // 1.
        QPen p(c, std::max(widthMm * k, 1.0));
        // Flat caps end lines exactly at their endpoints, so frame lines do not overshoot the
        // corners.
        p.setCapStyle(Qt::FlatCap);
        return p;
    };
    painter.save();
    for (const PagePrimitive& item : page.items) {
        if (const auto* t = std::get_if<TextItem>(&item)) {
            painter.setFont(toQFont(t->font));
            painter.setPen(t->color);
            painter.drawText(r(t->rect), flagsOf(*t), t->text);
        } else if (const auto* l = std::get_if<LineItem>(&item)) {
            painter.setPen(pen(l->color, l->width));
            painter.drawLine(l->from * k, l->to * k);
        } else if (const auto* rc = std::get_if<RectItem>(&item)) {
            painter.setPen(rc->penWidth > 0 ? pen(rc->penColor, rc->penWidth) : QPen(Qt::NoPen));
            // An invalid fill colour means no brush.
            painter.setBrush(rc->fill.isValid() ? QBrush(rc->fill) : QBrush(Qt::NoBrush));
            painter.drawRect(r(rc->rect));
        } else if (const auto* i = std::get_if<ImageItem>(&item)) {
            // Barcode modules must stay sharp: no smoothing when scaling.
            painter.setRenderHint(QPainter::SmoothPixmapTransform, i->barcodeData.isNull());
            painter.drawImage(r(i->rect), i->image);
        }
    }
    painter.restore();
}

} // namespace jxc::printing
