#include "frmBase.h"

#include <QApplication>
#include <QFont>
#include <QScreen>
#include <QShowEvent>

namespace jxc {

TfrmBase::TfrmBase(QWidget* parent) : QDialog(parent) {
    setWindowIcon(QApplication::windowIcon());
    setFont(formFont());
}

QFont TfrmBase::formFont() {
    QFont font;
    font.setFamilies({QStringLiteral("Noto Sans CJK SC"), QStringLiteral("宋体"), QStringLiteral("SimSun"),
                      QStringLiteral("WenQuanYi Micro Hei")});
    font.setPointSize(9);
    return font;
}

void TfrmBase::showEvent(QShowEvent* event) {
    if (!m_placed && !event->spontaneous()) {
        m_placed = true;
        // A dialog with an opener is centred over it by Qt; a form without one goes to the screen's centre.
        if (!parentWidget()) {
            if (QScreen* screen = this->screen()) {
                QRect frame = frameGeometry();
                frame.moveCenter(screen->availableGeometry().center());
                move(frame.topLeft());
            }
        }
    }
    QDialog::showEvent(event);
}

} // namespace jxc
