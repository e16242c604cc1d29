#include "ScreenFit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace jxc {

namespace {

// Title bar and borders the window manager adds around a window before it has been shown once.
const QSize kFrameAllowance(16, 40);

QScreen* screenFor(const QWidget* window) {
    if (const QWidget* parent = window->parentWidget()) return parent->screen();
    return window->screen() ? window->screen() : QGuiApplication::primaryScreen();
}

} // namespace

QSize roomOnScreen(const QScreen* screen) {
    if (!screen) return {};
    return (screen->availableGeometry().size() - kFrameAllowance).expandedTo(QSize(1, 1));
}

void fitToScreen(QWidget* window, const QSize& wanted) {
    const QScreen* screen = screenFor(window);
    window->resize(screen ? wanted.boundedTo(roomOnScreen(screen)) : wanted);
}

} // namespace jxc
