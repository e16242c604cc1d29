/*
 * Builds the master list form: a read-only grid over m_qry, tool bar actions wired to the acXxx
 * members, and a report fed from the same query. InitForm reads the view's statement and key field
 * from the data dictionary and opens the rows. OpenList, reopenAfterDelete and applyCondition
 * re-run that statement with Condition and listOrder, keeping the sort and the position.
 * prepareDetail fills the detail dialog from ListSql, KeyField and the current row, and the
 * dialog's RefreshList signal re-runs the list. OpenList, prepareDetail and acDelExecute do
 * nothing until InitForm has set ListSql or opened the query.
 */
#include "frmBaseDataBase.h"

#include "frmAddEditBase.h"

#include "db/Connection.h"
#include "db/Messages.h"
#include "framework/DataDictionary.h"
#include "framework/FormReport.h"
#include "framework/SqlHelpers.h"
#include "framework/forms/DBGrid.h"
#include "framework/forms/GridPrinting.h"
#include "framework/forms/frmCondition.h"
#include "framework/forms/frmSetColumn.h"
#include "masterdata/MasterDelete.h"
#include "db/forms/ScreenFit.h"

#include <QAction>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace jxc {

TfrmBaseDataBase::TfrmBaseDataBase(QWidget* parent) : TfrmStyleBase(parent) {
    m_grid = new DBGrid(this);
    m_grid->setObjectName(QStringLiteral("gdBaseData"));
    m_grid->setReadOnly(true);
    m_grid->setDataSet(&m_qry);
    contentLayout()->addWidget(m_grid);

    // Each entry names a catalogue action. An action addFunction does not return is skipped, an
    // empty caption keeps the catalogue's text, and a null method (acPrint) leaves the action
    // unconnected here.
    struct Tool {
        const char* action;
        const char* caption; // empty: the catalogue's
        void (TfrmBaseDataBase::*run)();
    };
    const Tool tools[] = {{"acNew", "", &TfrmBaseDataBase::acNewExecute},
                          {"acEdit", "", &TfrmBaseDataBase::acEditExecute},
                          {"acDel", "删除", &TfrmBaseDataBase::acDelExecute},
                          {"acSearch", "", &TfrmBaseDataBase::acSearchExecute},
                          {"acPrint", "", nullptr},
                          {"acExport", "", &TfrmBaseDataBase::acExportExecute},
                          {"acSetColumn", "设置列", &TfrmBaseDataBase::acSetColumnExecute},
                          {"acSaveColumnSet", "", &TfrmBaseDataBase::acSaveColumnSetExecute}};
    for (const Tool& t : tools) {
        QAction* a = addFunction(QString::fromLatin1(t.action));
        if (!a) continue;
        if (*t.caption) a->setText(QString::fromUtf8(t.caption));
        // The member pointer is captured per entry, and calling through it dispatches virtually,
        // so a member's override of acNewExecute, acEditExecute or acDelExecute is the one
        // triggered.
        if (t.run) connect(a, &QAction::triggered, this, [this, run = t.run] { (this->*run)(); });
    }
    m_spare = new QToolButton(this);
    m_spare->setObjectName(QStringLiteral("tbAA"));
    m_spare->setText(QStringLiteral("备用"));
    m_spareAction = tlbFunction()->addWidget(m_spare);
    m_spareAction->setVisible(false);
    if (QAction* close = addFunction(QStringLiteral("acClose")))
        connect(close, &QAction::triggered, this, &QWidget::close);

    connect(m_grid, &QAbstractItemView::doubleClicked, this, [this] { gdBaseDataDblClick(); });
    report().setDataSet(QStringLiteral("Master"), &m_qry);
    report().setStandardTemplate([this] { return gridReportTemplate(*m_grid); });
    fitToScreen(this, {900, 560});
}

TfrmBaseDataBase::~TfrmBaseDataBase() {
    // The grid observes the query: it goes first.
    delete m_grid;
}

void TfrmBaseDataBase::setDetailDialog(TfrmAddEditBase* dialog) {
    m_dialog = dialog;
    if (!dialog) return;
    // Passing the dialog's own flags keeps it a separate window while the list owns and deletes
    // it; setParent with a parent alone resets the flags and would embed it as a child widget.
    dialog->setParent(this, dialog->windowFlags());
    connect(dialog, &TfrmAddEditBase::RefreshList, this, [this] { OpenList(); });
}

void TfrmBaseDataBase::InitForm() {
    TfrmStyleBase::InitForm();
    // Without the right or a connection the grid stays empty. An empty key field stops here too,
    // leaving ListSql set but the query closed.
    if (noRight() || !connection()) return;
    ListSql = GetViewSql(*connection(), viewId());
    if (ListSql.isEmpty()) return;
    KeyField = GetViewKeyField(*connection(), viewId());
    if (KeyField.isEmpty()) return;
    m_qry.setLockType(m_listLock);
    // A failed open only warns; the print menu and columns are still built, but afterListOpen runs
    // only on an open query.
    if (!m_qry.open(*connection(), AddEditRecord::dialogSql(ListSql, Condition) + listOrder()))
        ShowMsgCaption(QStringLiteral("数据字典中的SQL语句有语法错误！ "), QStringLiteral("错误"),
                       MsgKind::Warning);
    BuildPrintMenu();
    LoadGridColumns(m_grid, viewId());
    if (m_qry.Active()) afterListOpen();
}

bool TfrmBaseDataBase::OpenList() {
    if (!connection() || ListSql.isEmpty()) return false;
    // The key and sort are read before the reopen replaces the rows. The saved sort is applied
    // after afterListOpen, so it overrides a sort the member set there.
    const QVariant key = m_qry.Active() && !m_qry.IsEmpty() ? currentKey() : QVariant();
    const QString sort = m_qry.Sort();
    m_qry.setLockType(m_listLock);
    if (!m_qry.open(*connection(), AddEditRecord::dialogSql(ListSql, Condition) + listOrder())) return false;
    afterListOpen();
    if (!sort.isEmpty()) m_qry.setSort(sort);
    // When the saved key is no longer in the result (for example, filtered out by a new
    // Condition), the cursor goes to the last row. A list that was empty before skips the lookup.
    if (!key.isNull() && !m_qry.Locate(KeyField, key)) m_qry.Last();
    return true;
}

QVariant TfrmBaseDataBase::currentKey() {
    // The query is moved to the grid's current data row, so the key is the one of the row shown as
    // selected; a negative row keeps the query's own position.
    const int row = m_grid->currentDataRow();
    if (row >= 0) m_qry.setCurrentRow(row);
    return m_qry.FieldValues(KeyField);
}

bool TfrmBaseDataBase::prepareDetail(EditMode mode) {
    if (!m_dialog || ListSql.isEmpty()) return false;
    m_dialog->AssignConnection(connection());
    // A new row needs no current row: the dialog gets the statement without the list's condition
    // and an empty key.
    if (mode == EditMode::emNew) {
        m_dialog->DialogSql = AddEditRecord::dialogSql(ListSql);
        m_dialog->KeyField = KeyField;
        m_dialog->KeyValue.clear();
        m_dialog->mode = EditMode::emNew;
        return true;
    }
    if (!m_qry.Active() || m_qry.IsEmpty()) return false;
    m_dialog->DialogSql = AddEditRecord::dialogSql(ListSql, Condition);
    m_dialog->KeyField = KeyField;
    // KeyValue is kept as text; the dialog turns it back into the key column's value through
    // keyVariant.
    m_dialog->KeyValue = currentKey().toString();
    m_dialog->mode = mode;
    return true;
}

void TfrmBaseDataBase::acNewExecute() {
    // New goes through ShowAddEditDialog rather than prepareDetail, which does nothing when no
    // dialog is set.
    ShowAddEditDialog(m_dialog, ListSql, KeyField, connection());
}

void TfrmBaseDataBase::acEditExecute() {
    if (prepareDetail(EditMode::emEdit)) m_dialog->run();
}

void TfrmBaseDataBase::gdBaseDataDblClick() {
    if (prepareDetail(EditMode::emView)) m_dialog->run();
}

void TfrmBaseDataBase::acDelExecute() {
    if (!connection() || !m_qry.Active() || m_qry.IsEmpty() || KeyField.isEmpty()) return;
    const QVariant key = currentKey();
    // The table is taken from the list's statement. Only a declined delete keeps the list as it
    // is; every other outcome re-reads it.
    const DeleteOutcome outcome =
        DeleteMasterRow(*connection(), ExtractTableName(ListSql), KeyField, key, moduleName());
    if (outcome == DeleteOutcome::Declined) return;
    reopenAfterDelete();
}

void TfrmBaseDataBase::reopenAfterDelete() {
    // The position is kept by row index, not key, since the deleted row's key is gone. Deleting
    // index 4 of 10 rows leaves the cursor on the row that followed it; deleting index 9 fails
    // setCurrentRow on 9 rows and falls to Last.
    const int row = m_qry.currentRow();
    const QString sort = m_qry.Sort();
    if (!m_qry.open(*connection(), AddEditRecord::dialogSql(ListSql, Condition) + listOrder())) return;
    afterListOpen();
    if (!sort.isEmpty()) m_qry.setSort(sort);
    if (!m_qry.setCurrentRow(row)) m_qry.Last();
}

void TfrmBaseDataBase::acSearchExecute() {
    if (!connection()) return;
    ConditionText text;
    if (!ShowConditionDialog(*connection(), moduleCode(), m_search, text, this)) return;
    // A cancelled dialog gives two empty texts, which mean every row.
    applyCondition(text.condition(), text.summary);
}

bool TfrmBaseDataBase::applyCondition(const QString& condition, const QString& summary) {
    // A blank condition becomes "1=1", so the view still gets a valid condition. An unchanged
    // condition returns false without re-running or updating the report's summary.
    const QString next = condition.trimmed().isEmpty() ? QStringLiteral("1=1") : condition;
    if (next == Condition) return false;
    Condition = next;
    report().setCondition(summary);
    return OpenList();
}

void TfrmBaseDataBase::acExportExecute() {
    if (!m_qry.Active() || m_qry.IsEmpty()) {
        ShowMsg(QStringLiteral("没有可以导出的数据！"));
        return;
    }
    m_grid->exportWithDialog();
}

void TfrmBaseDataBase::acSetColumnExecute() {
    ShowColumnSetup(m_grid, this);
}

void TfrmBaseDataBase::acSaveColumnSetExecute() {
    SaveGridColumns(m_grid, viewId());
}

} // namespace jxc
