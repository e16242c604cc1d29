/*
 * Builds the barcode label print form: an editable grid of goods and label counts, printed through
 * the module's label templates. InitForm reads the view SQL from the data dictionary, creates a
 * LabelSheet on the connection, binds the grid to its entry data set and binds the report's
 * "Master" to its labels data set. Before each print, BeforePrintReport expands the entry rows
 * into one row per label. m_sheet stays null until InitForm gets a connection and SQL, and every
 * handler checks for that.
 */
#include "TfrmPrintBarCode.h"

#include "db/Connection.h"
#include "db/Messages.h"
#include "framework/DataDictionary.h"
#include "framework/FormReport.h"
#include "framework/forms/DBGrid.h"
#include "framework/forms/frmSetColumn.h"
#include "db/forms/ScreenFit.h"

#include <QAction>
#include <QToolBar>
#include <QVBoxLayout>

namespace jxc {

// The grid is parented to the form, yet the destructor deletes it explicitly so it goes before
// m_sheet.
TfrmPrintBarCode::TfrmPrintBarCode(QWidget* parent) : TfrmStyleBase(parent), m_grid(new DBGrid(this)) {
    setObjectName(QStringLiteral("TfrmPrintBarCode"));
    // The module code and the view id share one value, which also keys the data dictionary SQL and
    // the saved grid columns.
    setModuleCode(LabelSheet::kViewId);
    setViewId(LabelSheet::kViewId);
    m_grid->setObjectName(QStringLiteral("gdDetail"));
    m_grid->setReadOnly(false);
    // Enter advances between cells like Tab, for fast keying of counts.
    m_grid->setEnterMovesLikeTab(true);
    contentLayout()->addWidget(m_grid);

    addFunction(QStringLiteral("acPrint")); // the print menu drops down from it
    // The row delete is a plain toolbar action rather than a registered function.
    auto* delLine = tlbFunction()->addAction(QStringLiteral("删除行"), this, &TfrmPrintBarCode::tbDelLineClick);
    delLine->setObjectName(QStringLiteral("tbDelLine"));
    if (QAction* a = addFunction(QStringLiteral("acSetColumn"))) {
        a->setText(QStringLiteral("设置列"));
        connect(a, &QAction::triggered, this, &TfrmPrintBarCode::acSetColumnExecute);
    }
    if (QAction* a = addFunction(QStringLiteral("acSaveColumnSet")))
        connect(a, &QAction::triggered, this, &TfrmPrintBarCode::acSaveColumnSetExecute);
    if (QAction* close = addFunction(QStringLiteral("acClose")))
        connect(close, &QAction::triggered, this, &QWidget::close);

    // The double-clicked column is turned into its field name so that gdDetailDblClick can be
    // driven by field.
    connect(m_grid, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& index) { gdDetailDblClick(m_grid->fieldOfColumn(index.column())); });
    // The form is fitted to the screen with 900×560 as its preferred size.
    fitToScreen(this, {900, 560});
}

TfrmPrintBarCode::~TfrmPrintBarCode() {
    // The grid observes the sheet: it goes first.
    delete m_grid;
}

void TfrmPrintBarCode::InitForm() {
    TfrmStyleBase::InitForm();
    if (noRight() || !connection()) return;
    // An empty SQL leaves the form without a sheet.
    const QString sql = GetViewSql(*connection(), LabelSheet::kViewId);
    if (sql.isEmpty()) return;
    // The grid is unbound before make_unique replaces any earlier sheet that it may still observe.
    m_grid->setDataSet(nullptr);
    m_sheet = std::make_unique<LabelSheet>(*connection());
    // After a failed open, m_sheet stays set but the grid and report stay unbound.
    if (!m_sheet->open(sql)) {
        ShowMsgCaption(QStringLiteral("数据字典中的SQL语句有语法错误！ "), QStringLiteral("错误"), MsgKind::Warning);
        return;
    }
    m_grid->setDataSet(&m_sheet->sheet());
    // The report prints the expanded labels, not the entry rows.
    report().setDataSet(QStringLiteral("Master"), &m_sheet->labels());
    BuildPrintMenu();
    // Saved columns are loaded after binding so that they apply to the sheet's fields.
    LoadGridColumns(m_grid, LabelSheet::kViewId);
}

void TfrmPrintBarCode::PrintMenuClick(QAction* menuItem) {
    // An empty sheet prints nothing.
    if (!m_sheet || m_sheet->sheet().IsEmpty()) return;
    PrintWithTemplate(menuItem);
}

void TfrmPrintBarCode::BeforePrintReport() {
    if (m_sheet) m_sheet->expand();
}

void TfrmPrintBarCode::tbDelLineClick() {
    if (!m_sheet) return;
    DataSet& ds = m_sheet->sheet();
    if (ds.IsEmpty()) return;
    const int row = m_grid->currentDataRow();
    // The grid row is made current only while browsing; during an edit or insert, Delete acts on
    // the row being edited.
    if (row >= 0 && (ds.State() == DataSetState::Browse)) ds.setCurrentRow(row);
    ds.Delete();
}

void TfrmPrintBarCode::acSetColumnExecute() {
    ShowColumnSetup(m_grid, this);
}

void TfrmPrintBarCode::acSaveColumnSetExecute() {
    // Saves under the same view id that LoadGridColumns reads.
    SaveGridColumns(m_grid, LabelSheet::kViewId);
}

void TfrmPrintBarCode::gdDetailDblClick(const QString& fieldName) {
    // Only the Code column, compared case-insensitively, starts the look-up.
    if (!m_sheet || fieldName.compare(QStringLiteral("Code"), Qt::CaseInsensitive) != 0) return;
    const int row = m_grid->currentDataRow();
    if (row >= 0) m_sheet->sheet().setCurrentRow(row);
    m_sheet->lookup(QStringLiteral("Code"));
}

} // namespace jxc
