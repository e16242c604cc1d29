/*
 * Paints a stamp of fixed text: a rounded red frame tilted about the widget's centre, with bold
 * text sized to fit inside it. Mouse clicks pass through to the widgets beneath.
 */
#include "StampLabel.h"

#include <QPainter>

#include <algorithm>

namespace jxc {

StampLabel::StampLabel(const QString& text, QWidget* parent) : QWidget(parent), m_text(text) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setMinimumSize(sizeHint());
}

QSize StampLabel::sizeHint() const {
    return {110, 48};
}

void StampLabel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor red(200, 30, 30);
    // Translating first makes the rotation turn the stamp about the widget's centre instead of its
    // top-left corner.
    p.translate(width() / 2.0, height() / 2.0);
    p.rotate(-8);
    const QRectF box(-width() / 2.0 + 6, -height() / 2.0 + 6, width() - 12, height() - 12);
    p.setPen(QPen(red, 2.5));
    p.drawRoundedRect(box, 6, 6);
    QFont f = font();
    f.setBold(true);
    // As large as the box allows, the whole text inside the frame.
    const double byWidth = (box.width() - 8) / std::max<qsizetype>(1, m_text.size());
    // At the 110×48 size hint the box is 98×36. For "已完成" the width allows (98−8)/3 = 30 and the
    // height 19.8, so the text is drawn at 19 px; it is never drawn smaller than 8 px.
    f.setPixelSize(std::max(8, int(std::min(box.height() * 0.55, byWidth))));
    p.setFont(f);
    p.drawText(box, Qt::AlignCenter, m_text);
}

} // namespace jxc
