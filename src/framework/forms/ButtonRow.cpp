/*
 * Builds dialog foot rows: buttons that Enter does not press, placed on both sides of a stretch,
 * so the given left widgets hug the left edge and the right ones the right edge.
 */
#include "ButtonRow.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QWidget>

namespace jxc {

QPushButton* dialogButton(const QString& text, const QString& objectName) {
    auto* b = new QPushButton(text);
    b->setObjectName(objectName);
    b->setAutoDefault(false);
    return b;
}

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
