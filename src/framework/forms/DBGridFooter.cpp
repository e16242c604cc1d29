/*
 * Paints the footer row of a DBGrid, taking each cell's position and width from the grid's
 * horizontal header and its text and alignment from the grid. The height is one line of text plus
 * 8 pixels.
 */
#include "DBGridFooter.h"

#include "DBGrid.h"

#include <QHeaderView>
#include <QPainter>

namespace jxc {

DBGridFooter::DBGridFooter(DBGrid* grid) : QWidget(grid), m_grid(grid) {
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);
}

QSize DBGridFooter::sizeHint() const {
    return {0, fontMetrics().height() + 8};
}

void DBGridFooter::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QHeaderView* header = m_grid->horizontalHeader();
    // The footer starts at the widget's left edge, so cells are shifted by the row header's width
    // when it shows, to sit under the data cells.
    const int offset = m_grid->verticalHeader()->isHidden() ? 0 : m_grid->verticalHeader()->width();
    const int frozen = m_grid->frozenColumnCount();
    p.setPen(palette().color(QPalette::Mid));
    p.drawLine(0, 0, width(), 0);
    // Scrolling columns first, the frozen ones over them.
    for (int pass = 0; pass < 2; ++pass) {
        for (int c = 0; c < header->count(); ++c) {
            const bool isFrozen = c < frozen;
            if (isFrozen != (pass == 1) || header->isSectionHidden(c)) continue;
            const int x =
                offset + (isFrozen ? header->sectionPosition(c) : header->sectionViewportPosition(c));
            const QRect cell(x, 1, header->sectionSize(c), height() - 1);
            if (isFrozen) p.fillRect(cell, palette().color(QPalette::Button));
            p.setPen(palette().color(QPalette::Mid));
            p.drawLine(cell.right(), cell.top(), cell.right(), cell.bottom());
            p.setPen(palette().color(QPalette::ButtonText));
            // Sums are right-aligned like numbers; fixed texts are left-aligned.
            const Qt::Alignment align = m_grid->footerIsSum(c) ? Qt::AlignRight : Qt::AlignLeft;
            p.drawText(cell.adjusted(3, 0, -4, 0), int(align | Qt::AlignVCenter), m_grid->footerText(c));
        }
    }
}

} // namespace jxc
