#pragma once

#include <QList>

class QHBoxLayout;
class QWidget;

namespace jxc {

// The row of buttons at the foot of a dialog: `left` from the left edge, `right` (OK, cancel ...) pushed
// to the right edge, in the order given.
QHBoxLayout* buttonRow(const QList<QWidget*>& right, const QList<QWidget*>& left = {});

} // namespace jxc
