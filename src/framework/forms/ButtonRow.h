#pragma once

#include <QList>

class QHBoxLayout;
class QPushButton;
class QString;
class QWidget;

namespace jxc {

// The row of buttons at the foot of a dialog: `left` from the left edge, `right` (OK, cancel ...) pushed
// to the right edge, in the order given.
QHBoxLayout* buttonRow(const QList<QWidget*>& right, const QList<QWidget*>& left = {});

// A dialog's button under its object name that Enter never presses by default (Enter belongs to the grid).
QPushButton* dialogButton(const QString& text, const QString& objectName);

} // namespace jxc
