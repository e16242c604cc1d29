/*
 * Edits a copy of a grid's columns in a dialog. Non-fixed columns are split between lstSelect
 * (shown, in order) and lstALL (hidden), and each item keeps its index into m_columns in
 * Qt::UserRole. Buttons, double-clicks and drag-and-drop move items within and between the lists,
 * and the title and width editors write straight into the copy for the current shown item. OK
 * rebuilds a full column list from the copy and the two lists and passes it to the grid with
 * setColumns. Cancel leaves the grid untouched, since only the copy has changed.
 */
#include "frmSetColumn.h"

#include "ButtonRow.h"
#include "DBGrid.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace jxc {

namespace {

// Both lists allow multiple selection and drag-and-drop, and a drop moves items rather than
// copying them.
QListWidget* makeList(const char* name) {
    auto* list = new QListWidget;
    list->setObjectName(QString::fromLatin1(name));
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setDragDropMode(QAbstractItemView::DragDrop);
    list->setDefaultDropAction(Qt::MoveAction);
    list->setMinimumSize(150, 240);
    return list;
}

// With autoDefault off, pressing Enter does not trigger a button just because it has focus.
QPushButton* makeButton(const QString& text, const char* name) {
    auto* b = new QPushButton(text);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

// An index into m_columns, not a row in either list.
int columnOf(const QListWidgetItem* item) {
    return item->data(Qt::UserRole).toInt();
}

} // namespace

TfrmSetColumn::TfrmSetColumn(DBGrid* grid, QWidget* parent)
    : TfrmDialogBase(parent), m_grid(grid), m_columns(grid->columns()), m_select(makeList("lstSelect")),
      m_all(makeList("lstALL")), m_title(new QLineEdit), m_width(new QSpinBox),
      m_ok(makeButton(QStringLiteral("确定"), "spbOK")),
      m_cancel(makeButton(QStringLiteral("取消"), "spbCancel")) {
    setWindowTitle(QStringLiteral("设置列"));
    // Fixed columns never enter either list; chosenColumns adds them back unchanged. Items start
    // in the grid's column order.
    for (int c = 0; c < m_columns.size(); ++c) {
        if (m_columns[c].fixed) continue;
        auto* item = new QListWidgetItem(m_columns[c].title);
        item->setData(Qt::UserRole, c);
        (m_columns[c].visible ? m_select : m_all)->addItem(item);
    }
    m_title->setObjectName(QStringLiteral("edtTitle"));
    m_width->setObjectName(QStringLiteral("spnWidth"));
    // Width 0 is displayed as "默认".
    m_width->setRange(0, 2000);
    m_width->setSpecialValueText(QStringLiteral("默认"));

    QPushButton* addOne = makeButton(QStringLiteral(">"), "spbAddOne");
    QPushButton* addAll = makeButton(QStringLiteral(">>"), "spbAddAll");
    QPushButton* delOne = makeButton(QStringLiteral("<"), "spbDelOne");
    QPushButton* delAll = makeButton(QStringLiteral("<<"), "spbDelAll");
    QPushButton* up = makeButton(QStringLiteral("上移"), "spbUp");
    QPushButton* down = makeButton(QStringLiteral("下移"), "spbDown");

    auto* moves = new QVBoxLayout;
    moves->addStretch();
    for (QPushButton* b : {addOne, addAll, delOne, delAll})
        moves->addWidget(b);
    moves->addStretch();
    auto* order = new QVBoxLayout;
    order->addStretch();
    order->addWidget(up);
    order->addWidget(down);
    order->addStretch();

    auto* lists = new QGridLayout;
    lists->addWidget(new QLabel(QStringLiteral("隐藏的列：")), 0, 0);
    lists->addWidget(new QLabel(QStringLiteral("显示的列：")), 0, 2);
    lists->addWidget(m_all, 1, 0);
    lists->addLayout(moves, 1, 1);
    lists->addWidget(m_select, 1, 2);
    lists->addLayout(order, 1, 3);

    auto* column = new QGroupBox(QStringLiteral("当前列"));
    auto* form = new QHBoxLayout(column);
    form->addWidget(new QLabel(QStringLiteral("标题：")));
    form->addWidget(m_title, 1);
    form->addWidget(new QLabel(QStringLiteral("宽度：")));
    form->addWidget(m_width);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(lists);
    layout->addWidget(column);
    layout->addLayout(buttonRow({m_ok, m_cancel}));

    connect(addOne, &QPushButton::clicked, this, &TfrmSetColumn::addSelected);
    connect(addAll, &QPushButton::clicked, this, &TfrmSetColumn::addAll);
    connect(delOne, &QPushButton::clicked, this, &TfrmSetColumn::removeSelected);
    connect(delAll, &QPushButton::clicked, this, &TfrmSetColumn::removeAll);
    connect(up, &QPushButton::clicked, this, [this] { moveCurrent(-1); });
    connect(down, &QPushButton::clicked, this, [this] { moveCurrent(1); });
    connect(m_all, &QListWidget::itemDoubleClicked, this, &TfrmSetColumn::addSelected);
    connect(m_select, &QListWidget::itemDoubleClicked, this, &TfrmSetColumn::removeSelected);
    for (QListWidget* list : {m_select, m_all}) {
        // OK follows lstSelect's row count through both models' signals, so button moves and
        // drag-and-drop update it alike.
        connect(list->model(), &QAbstractItemModel::rowsInserted, this, &TfrmSetColumn::updateButtons);
        connect(list->model(), &QAbstractItemModel::rowsRemoved, this, &TfrmSetColumn::updateButtons);
    }
    connect(m_select, &QListWidget::currentItemChanged, this, &TfrmSetColumn::showCurrent);
    // textEdited fires only when the user types, so the setText in showCurrent does not write back
    // into the column.
    connect(m_title, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (QListWidgetItem* item = m_select->currentItem()) {
            m_columns[columnOf(item)].title = text;
            item->setText(text);
        }
    });
    // showCurrent blocks this signal while it loads a row; without that, merely viewing a column
    // whose width is -1 would store 0, because the spin box clamps negative values to 0.
    connect(m_width, &QSpinBox::valueChanged, this, [this](int width) {
        if (QListWidgetItem* item = m_select->currentItem()) m_columns[columnOf(item)].width = width;
    });
    connect(m_ok, &QPushButton::clicked, this, &TfrmSetColumn::apply);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The first shown column becomes current, so the editors start filled in.
    if (m_select->count() > 0) m_select->setCurrentRow(0);
    showCurrent();
    updateButtons();
}

void TfrmSetColumn::moveItems(QListWidget* from, QListWidget* to, bool all) {
    QList<QListWidgetItem*> items;
    // Items are gathered before any is taken out, because taking an item inside the index loop
    // would shift the rows still to be checked.
    for (int i = 0; i < from->count(); ++i)
        if (all || from->item(i)->isSelected()) items << from->item(i);
    for (QListWidgetItem* item : items) {
        from->takeItem(from->row(item));
        // Moved items arrive at the end of the target list and unselected.
        item->setSelected(false);
        to->addItem(item);
    }
}

void TfrmSetColumn::addSelected() {
    moveItems(m_all, m_select, false);
}

void TfrmSetColumn::addAll() {
    moveItems(m_all, m_select, true);
}

void TfrmSetColumn::removeSelected() {
    moveItems(m_select, m_all, false);
}

void TfrmSetColumn::removeAll() {
    moveItems(m_select, m_all, true);
}

void TfrmSetColumn::moveCurrent(int by) {
    const int row = m_select->currentRow();
    const int to = row + by;
    // Nothing happens at either end: row 0 moved up gives to = -1.
    if (row < 0 || to < 0 || to >= m_select->count()) return;
    QListWidgetItem* item = m_select->takeItem(row);
    m_select->insertItem(to, item);
    // The moved item stays current, so repeated clicks keep moving the same column.
    m_select->setCurrentItem(item);
}

void TfrmSetColumn::updateButtons() {
    // OK needs at least one shown column; apply checks this again.
    m_ok->setEnabled(m_select->count() > 0);
}

void TfrmSetColumn::showCurrent() {
    QListWidgetItem* item = m_select->currentItem();
    // With no current item, which means lstSelect is empty or has nothing current, both editors
    // are disabled and cleared.
    m_title->setEnabled(item);
    m_width->setEnabled(item);
    const QSignalBlocker blockWidth(m_width);
    m_title->setText(item ? m_columns[columnOf(item)].title : QString());
    m_width->setValue(item ? qMax(0, m_columns[columnOf(item)].width) : 0);
}

ViewColumns TfrmSetColumn::chosenColumns() const {
    ViewColumns chosen;
    // Result order: fixed columns in grid order, then shown columns in lstSelect order, then
    // hidden ones. With A fixed, lstSelect [D, B] and lstALL [C], the result is A, D, B, C.
    for (const ViewColumn& c : m_columns)
        if (c.fixed) chosen << c;
    for (int i = 0; i < m_select->count(); ++i) {
        ViewColumn c = m_columns[columnOf(m_select->item(i))];
        c.visible = true;
        chosen << c;
    }
    // The hidden ones keep their former order among themselves.
    for (int c = 0; c < m_columns.size(); ++c) {
        if (m_columns[c].fixed) continue;
        // lstALL is scanned once for each column, so hidden columns come out in m_columns order
        // whatever their order in the list.
        for (int i = 0; i < m_all->count(); ++i)
            if (columnOf(m_all->item(i)) == c) {
                ViewColumn hidden = m_columns[c];
                hidden.visible = false;
                chosen << hidden;
            }
    }
    return chosen;
}

void TfrmSetColumn::apply() {
    if (m_select->count() == 0) return;
    m_grid->setColumns(chosenColumns());
    accept();
}

bool ShowColumnSetup(DBGrid* grid, QWidget* parent) {
    if (!grid) return false;
    // A null grid returns false without a dialog; without a parent the dialog belongs to the
    // grid's window.
    TfrmSetColumn dialog(grid, parent ? parent : grid->window());
    return dialog.exec() == QDialog::Accepted;
}

} // namespace jxc
