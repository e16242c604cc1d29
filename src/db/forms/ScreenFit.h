#pragma once

#include <QSize>

class QScreen;
class QWidget;

namespace jxc {

// Gives a window the size it wants, cut down to what the screen it opens on leaves free (task bars and
// the window manager's frame kept out), so no large dialog opens taller or wider than a small screen.
// The screen is the parent's when there is one, else the window's own.
void fitToScreen(QWidget* window, const QSize& wanted);
// The room fitToScreen leaves a window on a screen (its available area less the frame).
QSize roomOnScreen(const QScreen* screen);

} // namespace jxc
