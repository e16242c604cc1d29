/*
 * A modal display of a goods name above a read-only, row-selecting table of texts. setRows
 * rebuilds the table from titles and rows of strings. Enter closes the dialog by accepting it,
 * both while the grid has focus and elsewhere in the dialog.
 */
#include "TfrmTextGridDialog.h"

#include "framework/forms/KeyNavigation.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

namespace jxc {

namespace {

bool isEnter(QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

TfrmTextGridDialog::TfrmTextGridDialog(QWidget* parent)
    : TfrmDialogBase(parent), m_goods(new QLabel), m_grid(new QTableWidget) {
    m_goods->setObjectName(QStringLiteral("lblGoods"));
    m_grid->setObjectName(QStringLiteral("grdList"));
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->setMinimumSize(360, 140);
    // The filter lets Enter pressed while the grid has focus reach this dialog's eventFilter.
    m_grid->installEventFilter(this);
    KeyNavigation::markKeepsEnter(m_grid); // Enter closes
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_goods);
    layout->addWidget(m_grid, 1);
}

void TfrmTextGridDialog::setGoodsName(const QString& name) {
    m_goods->setText(name);
}

void TfrmTextGridDialog::setRows(const QStringList& titles, const QList<QStringList>& rows) {
    // clear drops every item and header label; the counts are reset next.
    m_grid->clear();
    m_grid->setColumnCount(int(titles.size()));
    m_grid->setHorizontalHeaderLabels(titles);
    m_grid->setRowCount(int(rows.size()));
    // Cells beyond the titles are dropped: a row of four texts under three titles shows three.
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size() && c < titles.size(); ++c)
            m_grid->setItem(r, c, new QTableWidgetItem(rows[r][c]));
}

bool TfrmTextGridDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_grid && isEnter(event)) {
        accept();
        // Returning true keeps the key from the grid itself.
        return true;
    }
    return TfrmDialogBase::eventFilter(watched, event);
}

void TfrmTextGridDialog::keyPressEvent(QKeyEvent* event) {
    if (isEnter(event)) {
        accept();
        return;
    }
    TfrmDialogBase::keyPressEvent(event);
}

} // namespace jxc
