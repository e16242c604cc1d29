/*
 * Paints the main window's top band: the picture from the program's folder, stretched over the
 * whole band. When that picture fails to load, it paints a horizontal gradient with the program
 * name in large bold white.
 */
#include "TitleBand.h"

#include <QCoreApplication>
#include <QDir>
#include <QLinearGradient>
#include <QPainter>

namespace jxc {

TitleBand::TitleBand(const QString& programName, QWidget* parent) : QWidget(parent), m_name(programName) {
    setObjectName(QStringLiteral("imgTitle"));
    m_picture.load(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Title.jpg")));
    // The fixed vertical policy keeps sizeHint's 64-pixel height, while the width follows the
    // window.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize TitleBand::sizeHint() const {
    return {800, 64};
}

void TitleBand::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (hasPicture()) {
        p.drawPixmap(rect(), m_picture);
        return;
    }
    QLinearGradient g(rect().topLeft(), rect().topRight());
    g.setColorAt(0, QColor(0x1f, 0x4e, 0x8c));
    g.setColorAt(1, QColor(0x7f, 0xb2, 0xe5));
    p.fillRect(rect(), g);
    QFont f = font();
    f.setPointSize(20);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(rect().adjusted(24, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, m_name);
}

} // namespace jxc
