/*
 * Shows a DataSet in a table view. A DataSetModel wraps the data set, and DBGridModel lays it out
 * by ViewColumns (titles, widths, visibility, fixed first). Fixed columns are drawn by a second
 * QTableView laid over the left edge, which shares the model, selection and delegate and scrolls
 * vertically in step. A footer widget fills a strip reserved under the cells by the bottom
 * viewport margin, and its sums are recomputed on every model change. The current row is
 * synchronised both ways with the data set, title clicks become the data set's Sort string, and
 * export and printing work on the same data set and columns.
 */
#include "DBGrid.h"
#include "GridPrinting.h"

#include "DBGridDelegate.h"
#include "DBGridFooter.h"
#include "DBGridModel.h"
#include "ExportFileDialog.h"
#include "XlsxExport.h"

#include "db/DataSetModel.h"
#include "db/FieldFormat.h"
#include "db/Messages.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>

namespace jxc {

namespace {

// One handler shared by every grid in the program. While it is empty, printGrid uses the standard
// template.
DBGrid::PrintHandler& printHandler() {
    static DBGrid::PrintHandler handler;
    return handler;
}

} // namespace

DBGrid::DBGrid(QWidget* parent)
    : QTableView(parent), m_dsModel(new DataSetModel(nullptr, this)), m_model(new DBGridModel(this)) {
    m_model->setDataSetModel(m_dsModel);
    setModel(m_model);
    setItemDelegate(new DBGridDelegate(this));
    setVerticalScrollMode(ScrollPerPixel);
    setHorizontalScrollMode(ScrollPerPixel);
    setSelectionMode(SingleSelection);
    setSelectionBehavior(SelectItems);
    setAlternatingRowColors(true);
    // The frozen view copies this row height, so rows line up across both views.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    verticalHeader()->setMinimumWidth(24);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);

    // Fixed columns: a second view over the same model and selection, laid over the left edge.
    m_frozen = new QTableView(this);
    m_frozen->setModel(m_model);
    // With a shared selection model, the current cell and selection are the same in both views.
    m_frozen->setSelectionModel(selectionModel());
    m_frozen->setItemDelegate(itemDelegate());
    // The overlay never takes focus, so keys always reach the main grid and its handling of Enter
    // and cursor moves.
    m_frozen->setFocusPolicy(Qt::NoFocus);
    m_frozen->verticalHeader()->hide();
    m_frozen->verticalHeader()->setDefaultSectionSize(verticalHeader()->defaultSectionSize());
    m_frozen->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_frozen->horizontalHeader()->setHighlightSections(false);
    m_frozen->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    m_frozen->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_frozen->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_frozen->setVerticalScrollMode(ScrollPerPixel);
    m_frozen->setFrameShape(QFrame::NoFrame);
    m_frozen->setAlternatingRowColors(true);
    m_frozen->setEditTriggers(editTriggers());
    m_frozen->hide();
    // The two scroll bars drive each other. setValue emits nothing when the value is unchanged, so
    // the loop stops after one round.
    connect(m_frozen->verticalScrollBar(), &QScrollBar::valueChanged, verticalScrollBar(),
            &QScrollBar::setValue);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, m_frozen->verticalScrollBar(),
            &QScrollBar::setValue);

    m_footerWidget = new DBGridFooter(this);
    m_footerWidget->hide();

    auto clicked = [this](int column) {
        if (!m_titleSort) return;
        const Qt::KeyboardModifiers mods = QGuiApplication::keyboardModifiers();
        // Ctrl or Shift adds the column to the existing sort keys instead of replacing them.
        titleClick(column, mods & (Qt::ControlModifier | Qt::ShiftModifier));
    };
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, clicked);
    connect(m_frozen->horizontalHeader(), &QHeaderView::sectionClicked, this, clicked);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column, int, int width) {
        // Only a positive width is stored in the model, so a column that shrinks to zero keeps its
        // last real width.
        if (width > 0) m_model->setColumnWidth(column, width);
        if (column < m_frozenCount) {
            m_frozen->setColumnWidth(column, width);
            placeOverlays();
        }
        m_footerWidget->update();
    });
    connect(verticalHeader(), &QHeaderView::sectionResized, this,
            [this](int row, int, int height) { m_frozen->setRowHeight(row, height); });
    connect(m_dsModel, &DataSetModel::currentRowChanged, this, &DBGrid::followDataSetRow);

    // After the headers have rebuilt their sections.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        // Layout runs on reset because the headers rebuild their sections then and lose hidden
        // states and widths.
        applyLayout();
        recomputeFooter();
        if (DataSet* ds = dataSet()) followDataSetRow(ds->currentRow());
    });
    connect(m_model, &QAbstractItemModel::dataChanged, this, &DBGrid::recomputeFooter);
    connect(m_model, &QAbstractItemModel::rowsInserted, this, &DBGrid::recomputeFooter);
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, &DBGrid::recomputeFooter);
    // Called last because it also sets the overlay's edit triggers, so m_frozen must exist.
    setReadOnly(false);
}

DBGrid::~DBGrid() = default;

void DBGrid::setDataSet(DataSet* dataSet) {
    m_sort.clear();
    m_model->setSortMarkers(m_sort);
    m_dsModel->setDataSet(dataSet);
}

DataSet* DBGrid::dataSet() const {
    return m_dsModel->dataSet();
}

// ---- columns

void DBGrid::setColumns(const ViewColumns& columns) {
    // Fixed columns go first, in their given order, then the rest. For example, A, B(fixed), C
    // becomes B, A, C with one frozen column.
    ViewColumns ordered;
    for (const ViewColumn& c : columns)
        if (c.fixed) ordered << c;
    m_frozenCount = int(ordered.size());
    for (const ViewColumn& c : columns)
        if (!c.fixed) ordered << c;
    m_model->setColumns(ordered); // the reset applies the layout
}

void DBGrid::applyLayout() {
    const ViewColumns& cols = m_model->columns();
    // Columns generated by the model cannot be fixed.
    if (m_model->automaticColumns()) m_frozenCount = 0;
    for (int c = 0; c < cols.size(); ++c) {
        setColumnHidden(c, !cols[c].visible);
        // A width of 0 or less falls back to the header's default section size.
        setColumnWidth(c, cols[c].width > 0 ? cols[c].width : horizontalHeader()->defaultSectionSize());
    }
    updateFrozen();
}

ViewColumns DBGrid::columns() const {
    // The stored layout is overlaid with the live state. A hidden column keeps its stored width,
    // because its live width is zero.
    ViewColumns cols = m_model->columns();
    for (int c = 0; c < cols.size(); ++c) {
        cols[c].visible = !isColumnHidden(c);
        if (cols[c].visible) cols[c].width = columnWidth(c);
    }
    return cols;
}

int DBGrid::columnOfField(const QString& fieldName) const {
    return m_model->columnOfField(fieldName);
}

QString DBGrid::fieldOfColumn(int column) const {
    const ViewColumns& cols = m_model->columns();
    return column >= 0 && column < cols.size() ? cols[column].fieldName : QString();
}

int DBGrid::currentDataRow() const {
    return currentIndex().isValid() ? currentIndex().row() : -1;
}

void DBGrid::updateFrozen() {
    for (int c = 0; c < m_model->columnCount(); ++c) {
        // The overlay shows only the leading frozen columns that are visible in the main grid, at
        // the same widths.
        const bool shown = c < m_frozenCount && !isColumnHidden(c);
        m_frozen->setColumnHidden(c, !shown);
        if (shown) m_frozen->setColumnWidth(c, columnWidth(c));
    }
    // With every frozen column hidden, the width is 0 and the overlay is hidden.
    m_frozen->setVisible(frozenWidth() > 0);
    placeOverlays();
}

int DBGrid::frozenWidth() const {
    int width = 0;
    for (int c = 0; c < m_frozenCount; ++c)
        if (!isColumnHidden(c)) width += columnWidth(c);
    return width;
}

void DBGrid::placeOverlays() {
    const QRect vp = viewport()->geometry();
    if (m_frozen->isVisible()) {
        const int top = horizontalHeader()->isHidden() ? vp.top() : horizontalHeader()->geometry().top();
        m_frozen->horizontalHeader()->setFixedHeight(horizontalHeader()->height());
        // The overlay starts at the header's top so it also covers the frozen columns' titles. The
        // extra pixel covers the grid line.
        m_frozen->setGeometry(vp.left(), top, frozenWidth() + 1, vp.bottom() + 1 - top);
        m_frozen->verticalScrollBar()->setValue(verticalScrollBar()->value());
    }
    m_footerWidget->setVisible(footerVisible());
    if (footerVisible()) {
        const int left = frameWidth();
        m_footerWidget->setGeometry(left, vp.bottom() + 1, vp.right() + 1 - left,
                                    m_footerWidget->sizeHint().height());
        m_footerWidget->update();
    }
}

void DBGrid::updateGeometries() {
    // QTableView calls this while the constructor is still running, before the overlays exist.
    if (!m_frozen || !m_footerWidget) { // still being built
        QTableView::updateGeometries();
        return;
    }
    // setViewportMargins below triggers updateGeometries again, and the flag stops the recursion.
    if (m_inGeometry) return;
    m_inGeometry = true;
    QTableView::updateGeometries();
    // The footer takes a strip under the cells: the base lays the viewport out without it.
    const int footer = footerVisible() ? m_footerWidget->sizeHint().height() : 0;
    const QMargins m = viewportMargins();
    if (m.bottom() != footer) {
        setViewportMargins(m.left(), m.top(), m.right(), footer);
        const QRect vp = viewport()->geometry();
        if (!verticalHeader()->isHidden())
            verticalHeader()->setGeometry(vp.left() - m.left(), vp.top(), m.left(), vp.height());
        verticalScrollBar()->setPageStep(vp.height());
        // The base computed the range for the taller viewport. For example, rows 500 pixels tall
        // in a 300-pixel viewport with a 20-pixel footer give a range of 0–220 instead of 0–200.
        verticalScrollBar()->setRange(0, qMax(0, verticalHeader()->length() - vp.height()));
    }
    placeOverlays();
    m_inGeometry = false;
}

void DBGrid::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    if (m_frozen && m_footerWidget) placeOverlays();
}

void DBGrid::scrollContentsBy(int dx, int dy) {
    QTableView::scrollContentsBy(dx, dy);
    // The footer's cells follow the column positions, so a horizontal scroll repaints it.
    if (dx && m_footerWidget) m_footerWidget->update();
}

QModelIndex DBGrid::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) {
    const QModelIndex current = QTableView::moveCursor(cursorAction, modifiers);
    // A cell moved to under the frozen columns is scrolled out from under them.
    if (current.isValid() && current.column() >= m_frozenCount && m_frozenCount > 0) {
        // For example, frozen columns 150 pixels wide and a cell starting at 100 leave 50 pixels
        // covered, so the view scrolls 50 to the left.
        const int hidden = frozenWidth() - visualRect(current).left();
        if (hidden > 0) horizontalScrollBar()->setValue(horizontalScrollBar()->value() - hidden);
    }
    return current;
}

void DBGrid::scrollTo(const QModelIndex& index, ScrollHint hint) {
    // Keeping the horizontal position stops a jump when a frozen cell, always on screen, becomes
    // current.
    if (index.isValid() && index.column() < m_frozenCount) { // frozen cells scroll only vertically
        const int h = horizontalScrollBar()->value();
        QTableView::scrollTo(index, hint);
        horizontalScrollBar()->setValue(h);
        return;
    }
    QTableView::scrollTo(index, hint);
    if (index.isValid() && m_frozenCount > 0) {
        const int hidden = frozenWidth() - visualRect(index).left();
        if (hidden > 0) horizontalScrollBar()->setValue(horizontalScrollBar()->value() - hidden);
    }
}

void DBGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    // Only a change of row is pushed to the data set, so moving along a row does not reposition
    // its record.
    if (current.isValid() && current.row() != previous.row()) m_dsModel->setCurrentRow(current.row());
}

void DBGrid::followDataSetRow(int row) {
    // A row outside the model is ignored, and a row that is already current is left alone to keep
    // the column.
    if (row < 0 || row >= m_model->rowCount()) return;
    const QModelIndex cur = currentIndex();
    if (cur.isValid() && cur.row() == row) return;
    int column = cur.isValid() ? cur.column() : -1;
    // With no current cell, the first visible column takes the cursor.
    if (column < 0)
        for (int c = 0; c < m_model->columnCount() && column < 0; ++c)
            if (!isColumnHidden(c)) column = c;
    if (column >= 0)
        selectionModel()->setCurrentIndex(m_model->index(row, column), QItemSelectionModel::NoUpdate);
}

// ---- modes

void DBGrid::setReadOnly(bool readOnly) {
    m_model->setReadOnly(readOnly);
    const EditTriggers triggers =
        readOnly ? NoEditTriggers
                 : EditTriggers(DoubleClicked | EditKeyPressed | AnyKeyPressed | SelectedClicked);
    setEditTriggers(triggers);
    m_frozen->setEditTriggers(triggers);
}

bool DBGrid::isReadOnly() const {
    return m_model->isReadOnly();
}

void DBGrid::setMultiSelect(bool on) {
    m_multiSelect = on;
    setSelectionMode(on ? ExtendedSelection : SingleSelection);
    setSelectionBehavior(on ? SelectRows : SelectItems);
    // The overlay must match the mode, or a click on a frozen cell would select differently.
    m_frozen->setSelectionMode(selectionMode());
    m_frozen->setSelectionBehavior(selectionBehavior());
}

QList<int> DBGrid::selectedDataRows() const {
    QList<int> rows;
    for (const QModelIndex& i : selectionModel()->selectedIndexes())
        if (!rows.contains(i.row())) rows << i.row();
    if (rows.isEmpty() && currentIndex().isValid()) rows << currentIndex().row();
    std::sort(rows.begin(), rows.end());
    return rows;
}

void DBGrid::moveLikeTab(bool forward) {
    const int columns = m_model->columnCount();
    const int rows = m_model->rowCount();
    if (columns == 0 || rows == 0) return;
    QModelIndex cur = currentIndex();
    int row = cur.isValid() ? cur.row() : 0;
    int column = cur.isValid() ? cur.column() : (forward ? -1 : columns);
    // Two rows' worth of steps is enough to cross the rest of a row of hidden columns into the
    // next one.
    for (int steps = 0; steps < columns * 2; ++steps) {
        column += forward ? 1 : -1;
        if (column >= columns) {
            if (row + 1 >= rows) return; // the last cell stays
            ++row;
            column = 0;
        } else if (column < 0) {
            if (row == 0) return;
            --row;
            column = columns - 1;
        }
        if (!isColumnHidden(column)) {
            setCurrentIndex(m_model->index(row, column));
            return;
        }
    }
}

void DBGrid::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Enter acts as Tab only outside an open editor and without Ctrl or Alt. Shift+Enter moves
    // backwards.
    if (enter && m_enterAsTab && state() != EditingState &&
        !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        moveLikeTab(!(event->modifiers() & Qt::ShiftModifier));
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

// ---- sort

void DBGrid::titleClick(int column, bool add) {
    const QString field = fieldOfColumn(column);
    DataSet* ds = dataSet();
    if (field.isEmpty() || !ds || ds->fieldIndex(field) < 0) return;
    const QList<QPair<QString, bool>> before = m_sort;
    int at = -1;
    for (int i = 0; i < m_sort.size(); ++i)
        if (m_sort[i].first.compare(field, Qt::CaseInsensitive) == 0) at = i;
    // Adding toggles a column already in the sort, otherwise it appends the column ascending. A
    // plain click on the only sort column toggles it, and any other plain click replaces the sort.
    // For example, clicking Qty twice gives "Qty" and then "Qty DESC".
    if (add) {
        if (at >= 0)
            m_sort[at].second = !m_sort[at].second;
        else
            m_sort.append({field, false});
    } else if (m_sort.size() == 1 && at == 0) {
        m_sort[0].second = !m_sort[0].second;
    } else {
        m_sort = {{field, false}};
    }
    applySort();
    // If the data set's Sort stays empty, the keys go back to their previous state.
    if (ds->Sort().isEmpty() && !m_sort.isEmpty()) m_sort = before; // refused
}

void DBGrid::clearSort() {
    m_sort.clear();
    applySort();
}

void DBGrid::applySort() {
    QStringList parts;
    for (const auto& [field, descending] : m_sort)
        parts << (descending ? field + QStringLiteral(" DESC") : field);
    if (DataSet* ds = dataSet()) ds->setSort(parts.join(QStringLiteral(", ")));
    m_model->setSortMarkers(m_sort);
    Q_EMIT sortChanged();
}

// ---- footer

void DBGrid::setFooterText(const QString& fieldName, const QString& text) {
    // Footer keys are lower case so field names match in any case. updateGeometries reserves or
    // frees the footer strip.
    m_footer.insert(fieldName.toLower(), FooterCell{false, text, {}});
    recomputeFooter();
    updateGeometries();
}

void DBGrid::setFooterSum(const QString& fieldName, const QString& displayFormat) {
    m_footer.insert(fieldName.toLower(), FooterCell{true, {}, displayFormat});
    recomputeFooter();
    updateGeometries();
}

void DBGrid::clearFooter() {
    m_footer.clear();
    m_sums.clear();
    updateGeometries();
}

bool DBGrid::footerIsSum(int column) const {
    return m_footer.value(fieldOfColumn(column).toLower()).sum;
}

QString DBGrid::footerText(int column) const {
    const QString key = fieldOfColumn(column).toLower();
    const auto it = m_footer.constFind(key);
    if (key.isEmpty() || it == m_footer.cend()) return {};
    if (!it->sum) return it->text;
    QString format = it->format;
    const DataSet* ds = dataSet();
    if (format.isEmpty() && ds && ds->FindField(key)) format = ds->FindField(key)->DisplayFormat();
    // The cell's own format comes first, then the field's display format, then "0.########".
    return formatFloat(format.isEmpty() ? QStringLiteral("0.########") : format, m_sums.value(key));
}

void DBGrid::recomputeFooter() {
    DataSet* ds = dataSet();
    for (auto it = m_footer.cbegin(); it != m_footer.cend(); ++it) {
        if (!it->sum) continue;
        double total = 0;
        // A summed field the data set lacks totals 0.
        const int f = ds ? ds->fieldIndex(it.key()) : -1;
        if (f >= 0)
            for (int r = 0; r < ds->RecordCount(); ++r)
                total += ds->valueAt(r, f).toDouble();
        m_sums.insert(it.key(), total);
    }
    m_footerWidget->update();
}

// ---- edit buttons

void DBGrid::setEditButton(const QString& fieldName, bool on) {
    const QString key = fieldName.toLower();
    // Removing first keeps one entry per field.
    m_editButtons.removeAll(key);
    if (on) m_editButtons << key;
    viewport()->update();
}

bool DBGrid::hasEditButton(int column) const {
    return m_editButtons.contains(fieldOfColumn(column).toLower());
}

void DBGrid::clickEditButton(const QModelIndex& index) {
    if (!index.isValid() || !hasEditButton(index.column())) return;
    // The cell becomes current first so the handler can work on the clicked row.
    if (currentIndex() != index) setCurrentIndex(index);
    Q_EMIT editButtonClicked(fieldOfColumn(index.column()), index.row());
}

// ---- export and printing

bool DBGrid::exportToXlsx(const QString& path, QString* error) {
    DataSet* ds = dataSet();
    if (!ds || !ds->Active()) {
        if (error) *error = QStringLiteral("没有可以导出的数据！");
        return false;
    }
    // The sheet is named after the window (the report, the list) the rows come from.
    return ExportToXlsx(*ds, columns(), path, error, window()->windowTitle());
}

QString DBGrid::xlsxFileName(const QString& chosen) {
    // "list" becomes "list.xlsx", and "list.XLSX" is kept as it is.
    return chosen.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive) ? chosen
                                                                         : chosen + QStringLiteral(".xlsx");
}

// The file is asked with the window's caption suggested and the last export's folder (AskExportFile).
bool DBGrid::exportWithDialog() {
    DataSet* ds = dataSet();
    if (!ds || !ds->Active() || ds->IsEmpty()) {
        ShowMsg(QStringLiteral("没有可以导出的数据！"));
        return false;
    }
    const QString chosen = AskExportFile(this, window()->windowTitle());
    // A cancelled dialog returns an empty name, and false, without a message.
    return !chosen.isEmpty() && exportToChosen(chosen);
}

bool DBGrid::exportToChosen(const QString& chosen) {
    QString error;
    if (exportToXlsx(xlsxFileName(chosen), &error)) return true;
    ShowMsg(QStringLiteral("导出失败！") + error, MsgKind::Error);
    return false;
}

void DBGrid::setPrintHandler(PrintHandler handler) {
    printHandler() = std::move(handler);
}

bool DBGrid::printGrid(bool preview) {
    // An installed handler replaces the standard template for every grid.
    return printHandler() ? printHandler()(*this, preview) : printGridWithStandardTemplate(*this, preview);
}

} // namespace jxc
