/*
 * Builds the look-up editor. The Tag is kept as a dynamic property, and a trailing action drawn as
 * "…" relays its clicks as editButtonClicked.
 */
#include "LookupEdit.h"

#include <QAction>
#include <QIcon>
#include <QPainter>
#include <QPixmap>

namespace jxc {

namespace {

QIcon ellipsisIcon(const QFont& font) {
    // The pixmap starts transparent and is drawn in the editor's own font.
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setFont(font);
    p.drawText(pixmap.rect(), Qt::AlignCenter, QStringLiteral("…"));
    return QIcon(pixmap);
}

} // namespace

LookupEdit::LookupEdit(int tag, QWidget* parent) : QLineEdit(parent) {
    setProperty("Tag", tag);
    m_button = addAction(ellipsisIcon(font()), QLineEdit::TrailingPosition);
    m_button->setObjectName(QStringLiteral("editButton"));
    connect(m_button, &QAction::triggered, this, &LookupEdit::editButtonClicked);
}

int LookupEdit::tag() const {
    return property("Tag").toInt();
}

} // namespace jxc
