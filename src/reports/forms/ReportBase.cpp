/*
 * Drives every catalogue report through one form, whose ReportSettings choose the toolbar actions,
 * an optional date, partner or account panel, and the sort, footer and drill-down behaviour. The
 * constructor only builds widgets. InitForm creates the ReportEngine, applies any preset condition
 * and runs the view's statement into m_result. m_result is the dataset shared by the grid and by
 * the printed report as "Master". Each search path (condition dialog, 查询, date picker) refills
 * m_result and then calls afterRun. Double click or Enter opens a detail report or a bill form
 * modally over this one. Handlers test m_engine because it stays null until InitForm succeeds.
 */
#include "ReportBase.h"

#include "bills/forms/BillBase.h"
#include "db/Connection.h"
#include "db/Messages.h"
#include "db/WorkingState.h"
#include "framework/DayWindow.h"
#include "framework/FormReport.h"
#include "framework/forms/DBGrid.h"
#include "framework/forms/FormRegistry.h"
#include "framework/forms/KeyNavigation.h"
#include "framework/forms/frmCondition.h"
#include "framework/forms/frmSetColumn.h"
#include "masterdata/Lookup.h"
#include "reports/Ledger.h"
#include "reports/NumberFormat.h"
#include "reports/ReportDictionary.h"
#include "reports/ReportEngine.h"
#include "reports/StockReports.h"
#include "db/forms/ScreenFit.h"

#include <algorithm>

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolBar>
#include <QToolButton>

namespace jxc {

using namespace reports;

TfrmReportBase::TfrmReportBase(const ReportSettings& settings, QWidget* parent)
    : TfrmStyleBase(parent), m_settings(settings), m_today(QDate::currentDate()), m_grid(new DBGrid(this)),
      m_lblCondition(new QLabel(QStringLiteral("全部"), this)) {
    setObjectName(settings.className);
    setModuleCode(settings.moduleCode());
    setViewId(settings.moduleCode());
    setWindowTitle(settings.menuCaption); // the module's name replaces it when shown
    // These three kinds search through their own panel controls, so the toolbar's search action is
    // hidden for them.
    const bool ownSearch = settings.kind == ReportKind::LedgerDetail || settings.kind == ReportKind::BankDetail ||
                           settings.kind == ReportKind::ChargeExpiry;

    if (QAction* a = addFunction(QStringLiteral("acSearch"))) {
        connect(a, &QAction::triggered, this,
                [this] { m_settings.kind == ReportKind::ChargeExpiry ? dtpDateChange() : acSearchExecute(); });
        a->setVisible(!ownSearch);
    }
    // The spare button is wired and shown only for bill history reports, where it opens the
    // current row's bill; elsewhere it stays hidden with its placeholder caption.
    auto* spare = new QToolButton(this);
    spare->setObjectName(QStringLiteral("ToolButton2"));
    spare->setText(QStringLiteral("备用"));
    const bool history = settings.billTypes == BillTypes::History;
    if (history) {
        spare->setText(QStringLiteral("操作单据"));
        connect(spare, &QToolButton::clicked, this, &TfrmReportBase::ToolButton2Click);
    }
    tlbFunction()->addWidget(spare)->setVisible(history);
    if (QAction* a = addFunction(QStringLiteral("acExport")))
        connect(a, &QAction::triggered, this, &TfrmReportBase::acExportExecute);
    addFunction(QStringLiteral("acPrint"));
    if (QAction* a = addFunction(QStringLiteral("acSetColumn"))) {
        a->setText(QStringLiteral("设置列"));
        connect(a, &QAction::triggered, this, [this] { ShowColumnSetup(m_grid, this); });
    }
    if (QAction* a = addFunction(QStringLiteral("acSaveColumnSet")))
        connect(a, &QAction::triggered, this, [this] { SaveGridColumns(m_grid, viewId()); });
    if (QAction* a = addFunction(QStringLiteral("acClose"))) connect(a, &QAction::triggered, this, &QWidget::close);

    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(QStringLiteral("查询条件："), panel);
    label->setObjectName(QStringLiteral("Label1"));
    m_lblCondition->setObjectName(QStringLiteral("lblCondition"));
    row->addWidget(label);
    row->addWidget(m_lblCondition, 1);
    contentLayout()->addWidget(panel);
    // Only the panel matching the kind is built, so m_start, m_end, m_date, m_partner and m_bank
    // stay null for other kinds; later code tests them or the kind before use.
    if (settings.kind == ReportKind::LedgerDetail) buildLedgerPanel();
    if (settings.kind == ReportKind::ChargeExpiry) buildExpiryPanel();
    if (settings.kind == ReportKind::BankDetail) buildBankPanel();
    // The cash and bank detail keeps its condition line; the other ledger details hide it.
    panel->setVisible(!ownSearch || settings.kind == ReportKind::BankDetail);

    m_grid->setObjectName(QStringLiteral("gdResult"));
    m_grid->setReadOnly(true);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The grid shows m_result directly; the same dataset is handed to the print report below, so
    // grid and print always show the same rows.
    m_grid->setDataSet(&m_result);
    // Sorting by titles is off where the rows' order is the report's own.
    const bool ownOrder = settings.kind == ReportKind::LedgerDetail || settings.kind == ReportKind::BankDetail ||
                          settings.kind == ReportKind::Profit ||
                          (settings.kind == ReportKind::StockQuantity && settings.billTypes == BillTypes::Stock);
    m_grid->setTitleSort(!ownOrder);
    // Lets eventFilter see the grid's key presses, where Enter can drill down.
    m_grid->installEventFilter(this);
    KeyNavigation::markKeepsEnter(m_grid); // Enter drills down
    contentLayout()->addWidget(m_grid, 1);
    connect(m_grid, &QAbstractItemView::doubleClicked, this, [this] { gdResultDblClick(); });

    report().setDataSet(QStringLiteral("Master"), &m_result);
    // Looked up at print time by module code; with no matching view the report gets an empty
    // template.
    report().setStandardTemplate([this]() -> printing::ReportTemplate {
        const ReportView* view = findReportView(moduleCode());
        return view ? reportStandardTemplate(*view) : printing::ReportTemplate();
    });
    fitToScreen(this, {960, 600});
}

// Without this, the child grid would be deleted only in the base destructor, after the member
// m_result has already been destroyed.
TfrmReportBase::~TfrmReportBase() {
    // The grid observes the result: it goes first.
    delete m_grid;
}

// The start and end date editors of the ledger and bank panels.
void TfrmReportBase::buildDateRange() {
    m_start = new QDateEdit(this);
    m_start->setObjectName(QStringLiteral("dteStartDate"));
    m_end = new QDateEdit(this);
    m_end->setObjectName(QStringLiteral("dteEndDate"));
    for (QDateEdit* e : {m_start, m_end}) {
        e->setCalendarPopup(true);
        e->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    }
}

// The row of the ledger and bank panels: the date range, what it is about, 查询; the last ten days.
void TfrmReportBase::finishRangePanel(const QString& label, QWidget* chooser) {
    m_btnSearch = new QPushButton(QStringLiteral("查询"), this);
    m_btnSearch->setObjectName(QStringLiteral("btnSearch"));
    m_btnSearch->setAutoDefault(false);
    connect(m_btnSearch, &QPushButton::clicked, this, &TfrmReportBase::btnSearchClick);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("日期："), this));
    row->addWidget(m_start);
    row->addWidget(new QLabel(QStringLiteral("至"), this));
    row->addWidget(m_end);
    row->addWidget(new QLabel(label, this));
    row->addWidget(chooser, 1);
    row->addWidget(m_btnSearch);
    contentLayout()->addLayout(row);
    // The default window is m_today minus ten days through m_today. Because it is set in the
    // constructor, setLedgerFilter, called later, can overwrite it.
    m_start->setDate(m_today.addDays(-10));
    m_end->setDate(m_today);
}

void TfrmReportBase::buildLedgerPanel() {
    buildDateRange();
    // Only the exact text "Client" selects the client controls; any other partner value is treated
    // as a supplier.
    const bool client = m_settings.partner == QLatin1String("Client");
    m_partner = new QLineEdit(this);
    m_partner->setObjectName(client ? QStringLiteral("edtClient") : QStringLiteral("edtSupplier"));
    m_partner->setReadOnly(true);
    QAction* pick = m_partner->addAction(style()->standardIcon(QStyle::SP_FileDialogContentsView),
                                         QLineEdit::TrailingPosition);
    // Ctrl+Z opens the picker while focus is inside the partner edit or its children.
    pick->setShortcut(QKeySequence(QStringLiteral("Ctrl+Z")));
    pick->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(pick, &QAction::triggered, this, &TfrmReportBase::edtPartnerButtonClick);
    finishRangePanel(client ? QStringLiteral("客　户：") : QStringLiteral("供 应 商："), m_partner);
}

void TfrmReportBase::buildExpiryPanel() {
    auto* row = new QHBoxLayout;
    m_date = new QDateEdit(this);
    m_date->setObjectName(QStringLiteral("dtpDate"));
    m_date->setCalendarPopup(true);
    m_date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    m_date->setDate(m_today);
    row->addWidget(new QLabel(QStringLiteral("到期时间："), this));
    row->addWidget(m_date);
    row->addStretch(1);
    contentLayout()->addLayout(row);
    // Date changes are ignored until InitForm has created the engine.
    connect(m_date, &QDateEdit::dateChanged, this, [this] {
        if (m_engine) dtpDateChange();
    });
}

void TfrmReportBase::buildBankPanel() {
    buildDateRange();
    m_bank = new QComboBox(this);
    m_bank->setObjectName(QStringLiteral("cmbBankName"));
    // A cleared box reports index -1, which resets the filter to 0.
    connect(m_bank, &QComboBox::currentIndexChanged, this, [this](int index) {
        m_filterId = index >= 0 ? m_bank->itemData(index).toInt() : 0;
    });
    finishRangePanel(QStringLiteral("帐户名称："), m_bank);
}

// The account box over B_Bank: the account handed over by the summary, else the first one.
void TfrmReportBase::openBanks() {
    // If opening the table fails, the box stays as it was and m_filterId is unchanged. The signal
    // blocker keeps the refill from firing currentIndexChanged row by row, so m_filterId is set
    // once at the end instead.
    m_banks.setLockType(ltReadOnly);
    if (!m_banks.open(*connection(), QStringLiteral("select * from B_Bank order by BankID"))) return;
    const QSignalBlocker quiet(m_bank);
    m_bank->clear();
    for (int r = 0; r < m_banks.RecordCount(); ++r) {
        m_banks.setCurrentRow(r);
        m_bank->addItem(m_banks.FieldByName(QStringLiteral("Name")).AsString(),
                        int(m_banks.FieldByName(QStringLiteral("BankID")).AsInteger()));
    }
    // The name is matched first, and a found id overrides it. For example, a name that is not
    // listed gives -1, and std::max turns that into the first account. A filter id of 7 stored at
    // position 2 selects position 2 whatever the name says.
    int index = m_filterName.isEmpty() ? 0 : m_bank->findText(m_filterName);
    if (m_filterId) {
        const int byKey = m_bank->findData(m_filterId);
        if (byKey >= 0) index = byKey;
    }
    m_bank->setCurrentIndex(m_bank->count() ? std::max(index, 0) : -1);
    m_filterId = m_bank->currentIndex() >= 0 ? m_bank->currentData().toInt() : 0;
}

// Stored as a preset so that InitForm can hand it to the engine it creates. If the engine already
// exists, the condition is applied at once but no search is rerun.
void TfrmReportBase::setCondition(const QString& condition, const QString& caption) {
    m_presetCondition = condition;
    m_presetCaption = caption;
    m_preset = true;
    if (m_engine) m_engine->setCondition(condition, caption);
}

// Before InitForm there is no engine, so the stored preset is reported.
QString TfrmReportBase::condition() const {
    return m_engine ? m_engine->condition() : m_presetCondition;
}

QString TfrmReportBase::conditionCaption() const {
    return m_engine ? m_engine->caption() : m_presetCaption;
}

void TfrmReportBase::setLedgerFilter(int filterId, const QString& filterName, const QDate& start, const QDate& end) {
    m_filterId = filterId;
    m_filterName = filterName;
    // Dates are applied only when this kind built date editors and the given dates are valid.
    if (m_start && start.isValid()) m_start->setDate(start);
    if (m_end && end.isValid()) m_end->setDate(end);
}

// The order matters: engine, defaults, preset condition, statement, then run. Without a right or a
// connection it returns with m_engine null, so every later handler does nothing.
void TfrmReportBase::InitForm() {
    TfrmStyleBase::InitForm();
    if (noRight() || !connection()) return;
    if (m_date) {
        // Kept quiet so that resetting the date never reruns through dtpDateChange.
        const QSignalBlocker quiet(m_date);
        m_date->setDate(m_today);
    }
    m_engine = std::make_unique<ReportEngine>(*connection(), m_settings);
    m_engine->setDefaults(m_today);
    if (m_preset) m_engine->setCondition(m_presetCondition, m_presetCaption);
    // A statement that fails to load ends setup here: no print menu, no saved columns, and no
    // footers or caption.
    if (!m_engine->loadStatement()) return;
    QString error;
    // A failed run only warns; setup goes on, and afterRun skips masking while m_result is
    // inactive.
    if (!m_engine->run(m_result, &error))
        ShowMsgCaption(QStringLiteral("数据字典中的SQL语句有语法错误！ "), QStringLiteral("错误"), MsgKind::Warning);
    BuildPrintMenu();
    // Goods by store shows the statement's own columns, one per store of the moment.
    if (m_settings.kind != ReportKind::GoodsStock) LoadGridColumns(m_grid, viewId());
    m_grid->setReadOnly(true);
    afterRun();
    // A ledger detail opened from a summary with a partner name runs at once, with m_filterId
    // taken from setLedgerFilter. A bank detail always runs once its account box is filled.
    if (m_settings.kind == ReportKind::LedgerDetail && !m_filterName.isEmpty()) {
        m_partner->setText(m_filterName);
        btnSearchClick();
    }
    if (m_settings.kind == ReportKind::BankDetail) {
        openBanks();
        btnSearchClick();
    }
}

// Cost columns are masked by the operator's permission before number formats are applied. The
// engine's caption then goes to both the on-screen label and the printed report.
void TfrmReportBase::afterRun() {
    Connection* conn = connection();
    if (!conn || !m_engine) return;
    if (m_result.Active()) {
        m_engine->applyCostMask(m_result, ReportEngine::maySeeCost(*conn, workingState().operatorCode));
        applyNumberFormats(m_result);
    }
    m_lblCondition->setText(m_engine->caption());
    report().setCondition(m_engine->caption());
    computeFooters();
}

void TfrmReportBase::computeFooters() {
    m_grid->clearFooter();
    // The first footer field receives the caption and the rest are summed. For example,
    // {"Name","Qty","Amount"} puts 合计 under Name and sums under Qty and Amount.
    if (m_settings.footer == FooterKind::None || m_settings.footerFields.isEmpty() || !m_result.Active()) return;
    const QStringList summed = m_settings.footerFields.mid(1);
    m_grid->setFooterText(m_settings.footerFields.first(), QStringLiteral("合计"));
    // Grid footers are summed by the grid itself; other footers use the engine's sums, where a
    // field missing from the hash shows 0.
    if (m_settings.footer == FooterKind::Grid) {
        for (const QString& f : summed)
            m_grid->setFooterSum(f, numberFormatFor(f));
        return;
    }
    const QHash<QString, double> sums = m_engine->footerSums(m_result);
    for (const QString& f : summed)
        m_grid->setFooterText(f, formatNumber(sums.value(f), f));
}

void TfrmReportBase::acSearchExecute() {
    Connection* conn = connection();
    // With no report statement loaded, none of the search paths runs.
    if (!conn || !m_engine || m_engine->reportSql().isEmpty()) return;
    if (m_settings.kind == ReportKind::StockQuantity) {
        searchStockQuantity();
        return;
    }
    if (m_settings.kind == ReportKind::Profit) {
        searchProfitStatement();
        return;
    }
    ConditionText text;
    if (!ShowConditionDialog(*conn, moduleCode(), m_search, text, this)) return;
    // The dialog can be accepted with an empty summary, which is treated the same as cancel.
    if (text.summary.isEmpty()) return; // cancelled
    QString error;
    if (m_settings.kind == ReportKind::LedgerSummary) {
        QList<QueryCondition> rows = conditionsFromBuffer(m_search);
        // The failure test compares the row list given to searchLedgerSummary with the buffer's
        // rows. A failure with the same row count shows only the engine's message, and the buffer
        // stays untouched.
        const bool ok = searchLedgerSummary(*m_engine, rows, text.summary, m_result, &error);
        if (!ok && rows.size() == conditionsFromBuffer(m_search).size()) {
            ShowMsg(error); // no date row: "请选择起始日期进行查询！ "
            return;
        }
        // The date row is used up: the next search asks for the dates again.
        for (int r = 0; r < m_search.RecordCount(); ++r) {
            m_search.setCurrentRow(r);
            if (m_search.FieldByName(QStringLiteral("EName")).AsString() == QLatin1String("BillDate")) {
                m_search.Delete();
                break;
            }
        }
        if (!ok) {
            ShowMsg(QStringLiteral("查询失败！失败原因：") + error, MsgKind::Error);
            return;
        }
        afterRun();
        return;
    }
    // In every case other than Ran, the rows, caption and footers on screen are left as they were.
    switch (m_engine->searchRows(conditionsFromBuffer(m_search), text.condition(), text.summary, m_result, &error)) {
    case ReportEngine::Search::Unchanged:
        return;
    case ReportEngine::Search::Failed:
        // The previous rows and caption stay; the user learns why.
        ShowMsg(QStringLiteral("查询失败！失败原因：") + error, MsgKind::Error);
        return;
    case ReportEngine::Search::Ran:
        afterRun();
        return;
    }
}

void TfrmReportBase::searchStockQuantity() {
    ConditionText text;
    if (!ShowConditionDialog(*connection(), moduleCode(), m_search, text, this)) return;
    if (text.summary.isEmpty()) return; // cancelled
    // An identical condition text skips the rerun entirely.
    if (text.sql == m_lastConditionSql) return;
    m_lastConditionSql = text.sql;
    // The dialog rows are combined with the report's own stock filter from its settings.
    const StockQuery query = stockQueryFrom(conditionsFromBuffer(m_search), m_settings.stockFilter);
    QString error;
    if (!runStockQuantity(*m_engine, query, text.summary, m_result, &error)) {
        ShowMsg(QStringLiteral("查询失败！失败原因：") + error, MsgKind::Error);
        return;
    }
    afterRun();
}

void TfrmReportBase::searchProfitStatement() {
    ConditionText text;
    if (!ShowConditionDialog(*connection(), moduleCode(), m_search, text, this)) return;
    if (text.summary.isEmpty()) return; // cancelled
    QString error;
    if (!searchProfit(*m_engine, conditionsFromBuffer(m_search), text.summary, m_result, &error)) {
        // A failure with no error text ends the search silently.
        if (!error.isEmpty()) ShowMsg(QStringLiteral("查询失败！失败原因：") + error, MsgKind::Error);
        return;
    }
    afterRun();
}

void TfrmReportBase::dtpDateChange() {
    if (!m_engine || !m_date) return;
    // The condition, caption and window start are saved so that a failed run can restore the
    // engine to match the rows still on screen.
    const QString condition = m_engine->condition();
    const QString caption = m_engine->caption();
    const QDate start = m_engine->windowStart();
    // The window is a single day, the picked date at both ends. If that leaves the condition text
    // unchanged, nothing reruns.
    m_engine->setWindow(m_date->date(), m_date->date());
    if (m_engine->condition() == condition) return;
    QString error;
    if (!m_engine->run(m_result, &error)) {
        m_engine->setWindow(start, start);
        m_engine->setCondition(condition, caption);
        ShowMsg(QStringLiteral("查询失败！失败原因：") + error, MsgKind::Error);
        return;
    }
    afterRun();
}

void TfrmReportBase::btnSearchClick() {
    if (!m_engine || noRight() || !m_start) return;
    // A non-empty text means the range is refused; the range is not run and focus returns to the
    // start date.
    const QString refused = dateWindowError(m_start->date(), m_end->date());
    if (!refused.isEmpty()) {
        ShowMsg(refused);
        m_start->setFocus();
        return;
    }
    QString error;
    // m_filterId is the picked partner or account; for the ledger detail, 0 means every partner.
    const bool ok = m_settings.kind == ReportKind::BankDetail
                        ? runBankDetail(*m_engine, m_result, m_start->date(), m_end->date(), m_filterId, &error)
                        : runLedgerDetail(*m_engine, m_result, m_start->date(), m_end->date(), m_filterId, &error);
    if (!ok) {
        ShowMsg(QStringLiteral("查询失败！失败原因：") + error, MsgKind::Error);
        return;
    }
    afterRun();
}

void TfrmReportBase::edtPartnerButtonClick() {
    Connection* conn = connection();
    if (!conn) return;
    DataSet picked;
    const bool client = m_settings.partner == QLatin1String("Client");
    const bool ok = client ? LookupClient(*conn, QStringLiteral("Code"), QString(), picked)
                           : LookupSupplier(*conn, QStringLiteral("Code"), QString(), picked);
    // A cancelled or empty pick clears the partner and resets the filter to 0.
    if (!ok || !picked.Active() || picked.IsEmpty()) {
        m_filterId = 0;
        m_partner->clear();
        return;
    }
    // The id column follows the partner kind: ClientId for clients, SupplierId otherwise.
    m_filterId = int(picked.FieldByName(client ? QStringLiteral("ClientId") : QStringLiteral("SupplierId")).AsInteger());
    m_partner->setText(picked.FieldByName(QStringLiteral("Name")).AsString());
}

void TfrmReportBase::acExportExecute() {
    if (!m_result.Active() || m_result.IsEmpty()) {
        ShowMsg(QStringLiteral("没有可以导出的数据！"));
        return;
    }
    m_grid->exportWithDialog();
}

bool TfrmReportBase::exportTo(const QString& path) {
    return m_grid->exportToChosen(path);
}

// Printing an empty or inactive result does nothing.
void TfrmReportBase::PrintMenuClick(QAction* menuItem) {
    if (!m_result.Active() || m_result.IsEmpty()) return;
    // Details print grouped by their code column; the sort stays afterwards.
    if (!m_settings.printSort.isEmpty()) m_result.setSort(m_settings.printSort);
    const bool ledger = m_settings.kind == ReportKind::LedgerDetail;
    // Ledger separator rows are filtered out only while printing and shown again afterwards.
    if (ledger) filterLedgerSeparators(m_result, m_settings.partner, true);
    // The dataset's controls are detached while the base class prints and reattached afterwards.
    m_result.DisableControls();
    TfrmStyleBase::PrintMenuClick(menuItem);
    m_result.EnableControls();
    if (ledger) filterLedgerSeparators(m_result, m_settings.partner, false);
}

void TfrmReportBase::gdResultDblClick() {
    if (!m_engine || !m_result.Active() || m_result.IsEmpty()) return;
    // The dataset's current row is moved to the grid's row first, so every branch reads the row
    // the user chose.
    const int row = m_grid->currentDataRow();
    if (row >= 0) m_result.setCurrentRow(row);
    // The branches are tried in order: ledger summary, configured drill-down, bill history, bank
    // bills, then other bills.
    if (m_settings.kind == ReportKind::LedgerSummary) {
        auto* detail = qobject_cast<TfrmReportBase*>(FormRegistry::instance().create(m_settings.ledgerDetailClass, this));
        if (!detail) return;
        // Columns are named from the partner setting. For example, "Client" reads ClientId and
        // ClientName, and the detail covers the same window as this summary.
        detail->setLedgerFilter(int(m_result.FieldByName(m_settings.partner + QStringLiteral("Id")).AsInteger()),
                                m_result.FieldByName(m_settings.partner + QStringLiteral("Name")).AsString(),
                                m_engine->windowStart(), m_engine->windowEnd());
        openReport(detail);
        return;
    }
    if (!m_settings.drill.detailClass.isEmpty()) {
        // The engine builds the detail's class, condition and caption from the current row; no
        // result means no drill.
        const auto drill = m_engine->drillDown(m_result);
        if (!drill) return;
        auto* detail = qobject_cast<TfrmReportBase*>(FormRegistry::instance().create(drill->className, this));
        if (!detail) return;
        // The detail counts its windows from this form's day and starts with the drilled condition
        // as its preset.
        detail->setToday(m_today);
        detail->setCondition(drill->condition, drill->caption);
        openReport(detail);
        return;
    }
    if (m_settings.billTypes == BillTypes::History) {
        ToolButton2Click();
        return;
    }
    if (m_settings.billTypes == BillTypes::Bank) {
        // No test of the number first: the balance rows answer with the message too.
        const QString form = m_engine->billFormFor(m_result.FieldByName(QStringLiteral("BillType")).AsString());
        if (form.isEmpty())
            ShowMsg(QStringLiteral("不能处理该类型的单据！"));
        else
            openBill(form, m_result.FieldByName(QStringLiteral("BillNo")).AsString());
        return;
    }
    // Reports without bill types, or without a BillNo column or value, do nothing. A missing
    // BillType column is looked up as an empty type.
    if (m_settings.billTypes == BillTypes::None || !m_result.FindField(QStringLiteral("BillNo"))) return;
    const QString billNo = m_result.FieldByName(QStringLiteral("BillNo")).AsString();
    if (billNo.isEmpty()) return;
    const Field* type = m_result.FindField(QStringLiteral("BillType"));
    const QString form = m_engine->billFormFor(type ? type->AsString() : QString());
    if (form.isEmpty()) {
        ShowMsg(QStringLiteral("不能处理该类型单据！"));
        return;
    }
    openBill(form, billNo);
}

void TfrmReportBase::ToolButton2Click() {
    if (!m_engine || !m_result.Active() || m_result.IsEmpty()) return;
    const int row = m_grid->currentDataRow();
    if (row >= 0) m_result.setCurrentRow(row);
    const QString form = m_engine->billFormFor(m_result.FieldByName(QStringLiteral("BillType")).AsString());
    // A form name alone is not enough; the registry must also be able to create it.
    if (form.isEmpty() || !FormRegistry::instance().knows(form)) {
        // A kind whose form this program does not have yet answers as an unknown one.
        ShowMsg(QStringLiteral("不能处理该单据类型！"));
        return;
    }
    openBill(form, m_result.FieldByName(QStringLiteral("BillNo")).AsString());
}

void TfrmReportBase::openReport(TfrmReportBase* form) {
    // The report runs modally and is deleted as soon as exec returns.
    form->AssignConnection(connection());
    form->exec();
    delete form;
}

void TfrmReportBase::openBill(const QString& formClass, const QString& billNo) {
    TfrmCommonBase* form = FormRegistry::instance().create(formClass, this);
    if (!form) {
        // The bill's form is not part of this program (yet).
        ShowMsg(QStringLiteral("不能处理该类型单据！"));
        return;
    }
    // Bill forms receive the key through their member. Other forms get it through the QObject
    // property, which sets a declared property or else a dynamic one.
    if (auto* bill = dynamic_cast<TfrmBillBase*>(form))
        bill->CurrentKey = billNo;
    else
        form->setProperty("CurrentKey", billNo);
    form->AssignConnection(connection());
    form->exec();
    delete form;
}

bool TfrmReportBase::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Enter drills only where the settings allow it, and the key is then consumed. All other
        // keys go to the base filter.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && m_settings.enterDrills) {
            gdResultDblClick();
            return true;
        }
    }
    return TfrmStyleBase::eventFilter(watched, event);
}

void registerReportForms() {
    for (const ReportSettings& s : reportCatalogue())
        FormRegistry::instance().add(s.className, [s](QWidget* parent) -> TfrmCommonBase* {
            return new TfrmReportBase(s, parent);
        });
}

} // namespace jxc
