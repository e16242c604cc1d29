/*
 * Implements the filterable list of the stored bills of one kind. The constructor names the form
 * from its entry and wires up the read-only grid, the buttons and the catalogue actions. InitForm
 * then reads the view's statement, appends " where %s", picks a default date condition when none
 * was handed in, and opens the rows. Filtering goes from the condition dialog into applyCondition,
 * which re-opens the rows only when the condition has changed. Choosing, whether by button, Enter
 * or double click, stores the current row's BillNo and accepts; export and print work from the
 * grid with the current caption.
 */
#include "TfrmBillList.h"

#include "db/Connection.h"
#include "db/Messages.h"
#include "db/WorkingState.h"
#include "framework/DataDictionary.h"
#include "framework/Rights.h"
#include "framework/SqlHelpers.h"
#include "framework/forms/ButtonRow.h"
#include "framework/forms/DBGrid.h"
#include "framework/forms/GridPrinting.h"
#include "framework/forms/KeyNavigation.h"
#include "framework/forms/frmCondition.h"
#include "framework/forms/frmSetColumn.h"
#include "printing/DefaultTemplates.h"
#include "printing/forms/PrintReport.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace jxc {

TfrmBillList::TfrmBillList(const BillListEntry& entry, QWidget* parent)
    : TfrmCommonBase(parent), m_grid(new DBGrid), m_search(new QPushButton(QStringLiteral("过滤"))),
      m_lblCondition(new QLabel(QStringLiteral("全部"))) {
    setObjectName(entry.className);
    // The view id and module code must be set here, because InitForm and the condition dialog read
    // them later.
    setViewId(entry.viewId);
    setModuleCode(entry.moduleCode);
    setWindowTitle(entry.caption);

    m_grid->setObjectName(QStringLiteral("gdResult"));
    m_grid->setReadOnly(true);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The grid is bound to the member data set m_result, which is why the destructor deletes the
    // grid before the members are destroyed.
    m_grid->setDataSet(&m_result);
    // With this filter installed, eventFilter sees the grid's key presses and turns Enter into a
    // choice.
    m_grid->installEventFilter(this);
    KeyNavigation::markKeepsEnter(m_grid); // Enter chooses
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    auto* popup = new QMenu(this);
    // A catalogue action may be missing. Each one is added to the popup and connected only when
    // the lookup finds it.
    if (QAction* a = action(QStringLiteral("acSetColumn"))) {
        popup->addAction(a);
        connect(a, &QAction::triggered, this, [this] { ShowColumnSetup(m_grid, this); });
    }
    if (QAction* a = action(QStringLiteral("acSaveColumnSet"))) {
        popup->addAction(a);
        connect(a, &QAction::triggered, this, [this] { SaveGridColumns(m_grid, this->viewId()); });
    }
    connect(m_grid, &QWidget::customContextMenuRequested, this,
            [this, popup](const QPoint& at) { popup->popup(m_grid->viewport()->mapToGlobal(at)); });
    // A double click runs the same path as 确定, so it also closes the list.
    connect(m_grid, &QAbstractItemView::doubleClicked, this, [this] { btnOKClick(); });

    m_search->setObjectName(QStringLiteral("btnSearch"));
    m_lblCondition->setObjectName(QStringLiteral("lblCondition"));
    auto* ok = new QPushButton(QStringLiteral("确定"));
    ok->setObjectName(QStringLiteral("btnOK"));
    auto* cancel = new QPushButton(QStringLiteral("取消"));
    cancel->setObjectName(QStringLiteral("btnCancel"));
    auto* exportButton = new QPushButton(QStringLiteral("导出"));
    exportButton->setObjectName(QStringLiteral("btnExport"));
    auto* print = new QPushButton(QStringLiteral("打印"));
    print->setObjectName(QStringLiteral("btnPrint"));
    // No button becomes the dialog's default when it takes focus, so Enter on the grid reaches the
    // event filter instead of pressing a focused button.
    for (QPushButton* b : {m_search, ok, cancel, exportButton, print})
        b->setAutoDefault(false);
    connect(m_search, &QPushButton::clicked, this, &TfrmBillList::btnSearchClick);
    connect(ok, &QPushButton::clicked, this, &TfrmBillList::btnOKClick);
    connect(cancel, &QPushButton::clicked, this, &TfrmBillList::btnCancelClick);
    connect(exportButton, &QPushButton::clicked, this, &TfrmBillList::btnExportClick);
    connect(print, &QPushButton::clicked, this, &TfrmBillList::btnPrintClick);
    // The catalogue's shortcuts of exporting and printing work here as well.
    if (QAction* a = action(QStringLiteral("acExport")))
        connect(a, &QAction::triggered, this, &TfrmBillList::btnExportClick);
    if (QAction* a = action(QStringLiteral("acPrint")))
        connect(a, &QAction::triggered, this, &TfrmBillList::btnPrintClick);

    auto* conditionRow = new QHBoxLayout;
    conditionRow->addWidget(new QLabel(QStringLiteral("过滤条件：")));
    conditionRow->addWidget(m_lblCondition, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(conditionRow);
    layout->addWidget(m_grid, 1);
    layout->addLayout(buttonRow({ok, cancel}, {m_search, exportButton, print}));
    resize(760, 480);
}

TfrmBillList::~TfrmBillList() {
    // The grid observes the result: it goes first.
    delete m_grid;
}

// This only stores the values and runs no query. InitForm reads m_condition later and replaces an
// empty one with the default date range.
void TfrmBillList::setCondition(const QString& sql, const QString& caption) {
    m_condition = sql;
    m_caption = caption;
}

// The caption shows both dates as yyyy-MM-dd text, while the SQL gets each date as the
// connection's own literal. The fragment is padded with spaces so it can sit in " where %s"
// without joining the words around it.
QString TfrmBillList::dateRangeCondition(Connection& conn, const QDate& from, const QDate& to,
                                         QString* caption) {
    const QString start = from.toString(QStringLiteral("yyyy-MM-dd"));
    const QString end = to.toString(QStringLiteral("yyyy-MM-dd"));
    if (caption) *caption = QStringLiteral("[ 时间段: %1至%2 ]").arg(start, end);
    return QStringLiteral(" DayDiff(BillDate,%1)<=0 and DayDiff(BillDate,%2)>=0 ")
        .arg(conn.quoteLiteral(from), conn.quoteLiteral(to));
}

void TfrmBillList::InitForm() {
    TfrmCommonBase::InitForm();
    Connection* conn = connection();
    if (!conn) return;
    // The history right decides two things. It controls whether the filter button is shown, and it
    // sets the default range: the last 15 days up to today with the right, or today only without
    // it.
    const bool history = HasModuleRight(*conn, workingState().operatorCode, QStringLiteral("QueryHisBill"));
    m_search->setVisible(history);
    const QString viewSql = GetViewSql(*conn, viewId());
    // If the view has no statement, the list stays closed and no column layout is loaded.
    if (viewSql.isEmpty()) return;
    // The "%s" is replaced by m_condition through SubstituteCondition each time openResult runs.
    m_listSql = viewSql + QStringLiteral(" where %s");
    // A condition handed in through setCondition is kept as it is; only an empty one gets the
    // default range.
    if (m_condition.isEmpty()) {
        const QDate today = QDate::currentDate();
        m_condition = dateRangeCondition(*conn, history ? today.addDays(-15) : today, today, &m_caption);
    }
    openResult();
    m_lblCondition->setText(m_caption);
    LoadGridColumns(m_grid, viewId());
    // Read-only is set again after LoadGridColumns, so the list stays read-only whatever that call
    // applies.
    m_grid->setReadOnly(true);
}

bool TfrmBillList::openResult() {
    Connection* conn = connection();
    if (!conn || m_listSql.isEmpty()) return false;
    // The current sort, set by clicking column titles, is saved before the rows are re-opened and
    // restored afterwards, so it survives a new filter. If the open fails, the sort is not
    // restored.
    const QString sort = m_result.Sort();
    m_result.setLockType(ltReadOnly);
    if (!m_result.open(*conn, SubstituteCondition(m_listSql, m_condition))) {
        ShowMsgCaption(QStringLiteral("数据字典中的SQL语句有语法错误！ "), QStringLiteral("错误"),
                       MsgKind::Warning);
        return false;
    }
    if (!sort.isEmpty()) m_result.setSort(sort);
    return true;
}

bool TfrmBillList::applyCondition(const QString& condition, const QString& caption) {
    // A condition of only whitespace counts as empty and means every row.
    const bool every = condition.trimmed().isEmpty();
    const QString next = every ? QStringLiteral("1=1") : condition;
    // An unchanged condition re-runs nothing and returns false. For example, confirming an empty
    // filter while "1=1" is already in force leaves the list, the caption and the label as they
    // are.
    if (next == m_condition) return false;
    m_condition = next;
    m_caption = every ? QString() : caption;
    m_lblCondition->setText(m_caption);
    // The caption is updated before the query runs, so a failed open returns false with the new
    // caption already showing.
    return openResult();
}

void TfrmBillList::btnSearchClick() {
    Connection* conn = connection();
    if (!conn) return;
    // The condition dialog is modal over the list; hiding the list would end its own modal loop.
    ConditionText text;
    // m_searchBuffer lives as long as the list does, so reopening the dialog shows the conditions
    // entered before. If the dialog returns false, nothing changes.
    if (!ShowConditionDialog(*conn, moduleCode(), m_searchBuffer, text, this)) return;
    // A cancelled dialog gives no summary at all; a confirmed one at least its brackets.
    if (text.summary.isEmpty()) return;
    applyCondition(text.condition(), text.summary);
}

void TfrmBillList::btnOKClick() {
    // The choice is cleared first, so a closed or empty result still accepts the dialog but leaves
    // chosenBillNo empty.
    m_chosen.clear();
    if (m_result.Active() && !m_result.IsEmpty()) {
        // The grid's current row is copied to the data set before BillNo is read. With -1 (no
        // current row in the grid), the data set's own current row is used instead.
        const int row = m_grid->currentDataRow();
        if (row >= 0) m_result.setCurrentRow(row);
        m_chosen = m_result.FieldByName(QStringLiteral("BillNo")).AsString();
    }
    accept();
}

void TfrmBillList::btnCancelClick() {
    m_chosen.clear();
    reject();
}

void TfrmBillList::btnExportClick() {
    // The workbook is named as every other one the program writes (DBGrid::xlsxFileName).
    m_grid->exportWithDialog();
}

bool TfrmBillList::exportTo(const QString& chosen) {
    return m_grid->exportToChosen(chosen);
}

printing::ReportTemplate TfrmBillList::printTemplate() const {
    printing::ReportTemplate tpl = gridReportTemplate(*m_grid);
    // The standard list fills the width between its margins: narrowing them widens everything alike.
    const double sheet = tpl.page.sizeMm().width();
    const double before = sheet - tpl.page.margins.left - tpl.page.margins.right;
    constexpr double kMargin = 2;
    tpl.page.margins = {kMargin, kMargin, kMargin, kMargin};
    const double k = before > 0 ? (sheet - 2 * kMargin) / before : 1;
    for (printing::Band& band : tpl.bands)
        for (printing::ReportObject& o : band.objects) {
            o.x *= k;
            o.width *= k;
        }
    return tpl;
}

printing::ReportInput TfrmBillList::printInput() {
    printing::ReportInput input = gridReportInput(*m_grid);
    // The caption fills the template's condition variable; it is empty when the list shows every
    // row.
    input.setVariable(printing::DefaultTemplates::kConditionVariable, m_caption);
    return input;
}

void TfrmBillList::btnPrintClick() {
    printing::printReport(printTemplate(), printInput(), true, this);
}

bool TfrmBillList::eventFilter(QObject* watched, QEvent* event) {
    // Return and Enter on the grid are consumed and choose the current row, so the grid never
    // handles them itself. Other keys and other watched objects go on to the base filter.
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            btnOKClick();
            return true;
        }
    }
    return TfrmCommonBase::eventFilter(watched, event);
}

} // namespace jxc
