#include "ButtonRow.h"

#include <QHBoxLayout>
#include <QWidget>

namespace jxc {

QHBoxLayout* buttonRow(const QList<QWidget*>& right, const QList<QWidget*>& left) {
    auto* row = new QHBoxLayout;
    for (QWidget* w : left)
        row->addWidget(w);
    row->addStretch();
    for (QWidget* w : right)
        row->addWidget(w);
    return row;
}

} // namespace jxc
