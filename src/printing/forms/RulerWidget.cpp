/*
 * Draws a millimetre ruler strip beside the canvas. The owner gives it pixels per millimetre and a
 * list of segments, each saying where 0 mm lies and how many millimetres it covers. paintEvent
 * walks every segment tick by tick, stops at the widget's length, then draws the edge line and the
 * pointer marker. Both setters store their value and call update(), so any change of scale,
 * segments or pointer is repainted on the next paint.
 */
#include "RulerWidget.h"

#include <QPainter>

namespace jxc::printing {

RulerWidget::RulerWidget(Qt::Orientation orientation, QWidget* parent)
    : QWidget(parent), m_orientation(orientation) {
    // Only the thickness across the ruler is fixed; its length is left to the layout.
    if (orientation == Qt::Horizontal)
        setFixedHeight(kThickness);
    else
        setFixedWidth(kThickness);
}

QSize RulerWidget::sizeHint() const {
    return {kThickness, kThickness};
}

void RulerWidget::setScale(double pxPerMm, QList<Segment> segments) {
    m_k = pxPerMm;
    m_segments = std::move(segments);
    update();
}

void RulerWidget::setMarker(double px) {
    m_marker = px;
    update();
}

void RulerWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const bool horizontal = m_orientation == Qt::Horizontal;
    p.fillRect(rect(), QColor(0xf3, 0xf3, 0xf5));
    QFont f = font();
    f.setPointSizeF(7);
    p.setFont(f);
    const double length = horizontal ? width() : height();
    // Labels every 10 mm, or every 50 mm when zoomed far out.
    const int labelEvery = m_k * 10 < 28 ? 50 : 10;
    // Minor ticks fall every millimetre, or every 5 mm below 2.5 px/mm. At 2 px/mm, 2*10 = 20 < 28
    // gives labels every 50 mm, and ticks every 5 mm.
    const int tickEvery = m_k < 2.5 ? 5 : 1;
    for (const Segment& s : m_segments) {
        p.setPen(QColor(0x70, 0x70, 0x78));
        // The 1e-6 lets the tick at a whole-number length be drawn even when lengthMm came out a
        // hair short from rounding.
        for (int mm = 0; mm <= s.lengthMm + 1e-6; mm += tickEvery) {
            const double at = s.startPx + mm * m_k;
            if (at < 0) continue;
            if (at > length) break;
            // Labelled ticks reach nearly across the ruler, each 5 mm tick is 8 px and the others
            // 4 px. With ticks every 5 mm, no tick is shorter than 8 px.
            const int size = mm % labelEvery == 0 ? kThickness - 4 : mm % 5 == 0 ? 8 : 4;
            if (horizontal)
                p.drawLine(QPointF(at, kThickness), QPointF(at, kThickness - size));
            else
                p.drawLine(QPointF(kThickness, at), QPointF(kThickness - size, at));
            // Zero gets a tick but no label.
            if (mm % labelEvery != 0 || mm == 0) continue;
            const QString label = QString::number(mm);
            if (horizontal) {
                p.drawText(QPointF(at + 2, 9), label);
            } else {
                // Vertical labels are drawn rotated about their own point; save/restore keeps the
                // rotation from reaching the next tick.
                p.save();
                p.translate(9, at + 2);
                p.rotate(90);
                p.drawText(QPointF(0, 0), label);
                p.restore();
            }
        }
    }
    p.setPen(QColor(0xc0, 0xc0, 0xc8));
    if (horizontal)
        p.drawLine(0, height() - 1, width(), height() - 1);
    else
        p.drawLine(width() - 1, 0, width() - 1, height());
    // m_marker starts at -1, so no marker is drawn until setMarker gives a position of 0 or more.
    if (m_marker >= 0) {
        p.setPen(QColor(0, 120, 215));
        if (horizontal)
            p.drawLine(QPointF(m_marker, 0), QPointF(m_marker, kThickness));
        else
            p.drawLine(QPointF(0, m_marker), QPointF(kThickness, m_marker));
    }
}

} // namespace jxc::printing
