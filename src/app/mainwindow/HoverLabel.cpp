/*
 * Implements the hover label. The resting colour is painted into the Active and Inactive
 * WindowText roles and swapped for the hover colour while an enabled label is under the mouse. A
 * click counts only when both the press and the release use the left button and the release falls
 * inside the label.
 */
#include "HoverLabel.h"

#include <QMouseEvent>

namespace jxc {

HoverLabel::HoverLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    paintText(m_resting);
}

QColor HoverLabel::color() const {
    return palette().color(QPalette::Active, QPalette::WindowText);
}

void HoverLabel::setRestingColor(const QColor& color) {
    m_resting = color;
    paintText(color);
}

void HoverLabel::paintText(const QColor& color) {
    // The disabled look stays the style's, so a label without its form reads as unavailable.
    QPalette p = palette();
    p.setColor(QPalette::Active, QPalette::WindowText, color);
    p.setColor(QPalette::Inactive, QPalette::WindowText, color);
    setPalette(p);
}

void HoverLabel::enterEvent(QEnterEvent* event) {
    QLabel::enterEvent(event);
    // A disabled label keeps its resting colour and its normal cursor.
    if (!isEnabled()) return;
    paintText(hoverColor());
    setCursor(Qt::PointingHandCursor);
}

void HoverLabel::leaveEvent(QEvent* event) {
    QLabel::leaveEvent(event);
    // Restores unconditionally, so a label disabled while hovered does not stay red.
    paintText(m_resting);
    unsetCursor();
}

void HoverLabel::mousePressEvent(QMouseEvent* event) {
    m_pressed = event->button() == Qt::LeftButton;
    QLabel::mousePressEvent(event);
}

void HoverLabel::mouseReleaseEvent(QMouseEvent* event) {
    const bool click =
        m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    QLabel::mouseReleaseEvent(event);
    // Emitted after the base handler and only while enabled, so a label disabled between press and
    // release emits nothing.
    if (click && isEnabled()) Q_EMIT clicked();
}

} // namespace jxc
