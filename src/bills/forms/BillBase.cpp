/*
 * Base form of the bill screens: it builds a tool bar, a head panel of labelled editors and a line
 * grid from a BillKind, then drives a BillDocument holding the bill's head and lines. Subclasses
 * add their head editors with addHeadEditor; InitForm, once the view definitions are found,
 * creates the document and links each editor recorded so far to its head column, so editors must
 * be added before it. Each action asks the document to open, start, edit or change a bill and then
 * calls SetBillState, which enables the actions and sets grid and head editors read-only for the
 * document's state. Until the document exists the bill actions do nothing.
 */
#include "BillBase.h"

#include "BillGrid.h"
#include "LookupEdit.h"

#include "db/Connection.h"
#include "db/Messages.h"
#include "db/forms/FieldLink.h"
#include "framework/DataDictionary.h"
#include "framework/FormReport.h"
#include "framework/forms/DBGridModel.h"
#include "framework/forms/FormCore.h"
#include "framework/forms/GridTemplateColumns.h"
#include "framework/forms/frmSetColumn.h"

#include "bills/engine/BillNavigation.h"
#include "db/forms/ScreenFit.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace jxc {

namespace {

// Empty rows appended to a bill's lines after each open, and put back after printing, which takes
// them out first.
constexpr int kBlankLines = 20;

// A menu item with its own caption for an action: triggers it and follows its enabled state.
QAction* proxyItem(QMenu* menu, QAction* target, const QString& caption) {
    QAction* item = menu->addAction(caption);
    item->setShortcut(target->shortcut());
    item->setShortcutContext(Qt::WidgetShortcut); // the action itself carries the key
    item->setEnabled(target->isEnabled());
    item->setVisible(target->isVisible());
    QObject::connect(item, &QAction::triggered, target, &QAction::trigger);
    // Keeps the menu item in step whenever the target changes: Save greyed in browse greys its
    // menu item too. The connection ends with the item, its context object.
    QObject::connect(target, &QAction::changed, item, [item, target] {
        item->setEnabled(target->isEnabled());
        item->setVisible(target->isVisible());
    });
    return item;
}

// Line and spin-box editors stay focusable but read-only, and a LookupEdit also loses its edit
// button; any other editor is disabled outright; a null editor is ignored.
void setEditorReadOnly(QWidget* editor, bool readOnly) {
    if (auto* e = qobject_cast<QLineEdit*>(editor)) {
        e->setReadOnly(readOnly);
        if (auto* lookup = qobject_cast<LookupEdit*>(editor)) lookup->editButton()->setEnabled(!readOnly);
    } else if (auto* e = qobject_cast<QAbstractSpinBox*>(editor)) {
        e->setReadOnly(readOnly);
    } else if (editor) {
        editor->setEnabled(!readOnly);
    }
}

} // namespace

// The kind is kept by address, so it must outlive the form; the kinds shown come from
// function-local statics. Head and lines share the kind's key column, and the line view's id is
// the module code plus Detail.
TfrmBillBase::TfrmBillBase(const BillKind& kind, QWidget* parent) : TfrmStyleBase(parent), m_kind(&kind) {
    setModuleCode(kind.moduleCode);
    setViewId(kind.moduleCode);
    DetailViewID = kind.moduleCode + QStringLiteral("Detail");
    NumberKind = kind.numberKind;
    MasterKeyField = kind.keyField;
    DetailKeyField = kind.keyField;

    buildToolBar();

    m_head = new QFrame(this);
    m_head->setObjectName(QStringLiteral("pnlHead"));
    m_head->setFrameShape(QFrame::StyledPanel);
    auto* headBox = new QVBoxLayout(m_head);
    m_title = new QLabel(m_head);
    m_title->setObjectName(QStringLiteral("Label3"));
    QFont titleFont = font();
    titleFont.setBold(true);
    titleFont.setPixelSize(19);
    m_title->setFont(titleFont);
    m_title->setAlignment(Qt::AlignCenter);
    headBox->addWidget(m_title);
    m_headGrid = new QGridLayout;
    m_headGrid->setHorizontalSpacing(6);
    headBox->addLayout(m_headGrid);
    contentLayout()->addWidget(m_head);

    m_billDate = new QDateEdit(m_head);
    m_billDate->setObjectName(QStringLiteral("dbeBillDate"));
    m_billDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    m_billDate->setCalendarPopup(true);
    // A QDateEdit shows its special-value text at its minimum date, so a date of 1900-01-01
    // appears as a blank field.
    m_billDate->setSpecialValueText(QStringLiteral(" "));
    m_billDate->setMinimumDate(QDate(1900, 1, 1));
    addHeadEditor(QStringLiteral("开单日期："), m_billDate, QStringLiteral("BillDate"), 0, 0);
    m_billNo = new QLineEdit(m_head);
    m_billNo->setObjectName(QStringLiteral("dbeBillNo"));
    // The bill number binds to the kind's key column, whatever that column is called.
    addHeadEditor(QStringLiteral("单据编号："), m_billNo, kind.keyField, 0, 1);

    auto* body = new QWidget(this);
    body->setObjectName(QStringLiteral("pnlBody"));
    auto* bodyBox = new QVBoxLayout(body);
    bodyBox->setContentsMargins(0, 0, 0, 0);
    m_grid = new BillGrid(body);
    m_grid->setObjectName(QStringLiteral("gdDetail"));
    // The grid stays read-only until SetBillState enters Edit.
    m_grid->setReadOnly(true);
    m_grid->setTitleSort(false);
    bodyBox->addWidget(m_grid);
    contentLayout()->addWidget(body, 1);
    // A line is appended only in Edit with a document, and posted at once so the grid has a posted
    // row.
    connect(m_grid, &BillGrid::lineWanted, this, [this] {
        if (m_doc && billState() == BillState::Edit && m_doc->appendLine()) m_doc->lines().Post();
    });

    buildMenus();
    fitToScreen(this, {960, 620});
}

TfrmBillBase::~TfrmBillBase() {
    // Grid and editor links observe the bill's data sets: they go first.
    delete m_grid;
    // The observer is removed here because m_doc, a member, is destroyed only after this body; the
    // links are deleted while their data sets still exist.
    if (m_doc) m_doc->head().removeObserver(m_headObserver);
    qDeleteAll(m_links);
}

void TfrmBillBase::buildToolBar() {
    QToolBar* bar = tlbFunction();
    // Adds the named action through the form base and names its tool-bar button so both can be
    // found by name.
    auto tool = [&](const char* actionName, const char* buttonName) {
        QAction* a = addFunction(QString::fromLatin1(actionName));
        if (QWidget* w = bar->widgetForAction(a)) w->setObjectName(QString::fromLatin1(buttonName));
        return a;
    };
    auto separator = [&](const char* name) { bar->addSeparator()->setObjectName(QString::fromLatin1(name)); };
    struct Tool {
        const char* action;
        const char* button;
        void (TfrmBillBase::*run)();
    };
    const Tool first[] = {{"acNew", "tbAdd", &TfrmBillBase::acNewExecute},
                          {"acEdit", "tbEdit", &TfrmBillBase::acEditExecute},
                          {"acSave", "tbSave", &TfrmBillBase::acSaveExecute},
                          {"acCancel", "tbCancel", &TfrmBillBase::acCancelExecute},
                          {"acDelLine", "tbDelLine", &TfrmBillBase::acDelLineExecute}};
    // Connects an action to a member handler; a missing action or handler is skipped.
    auto wire = [this](QAction* a, void (TfrmBillBase::*run)()) {
        if (a && run) connect(a, &QAction::triggered, this, [this, run] { (this->*run)(); });
    };
    for (const Tool& t : first)
        wire(tool(t.action, t.button), t.run);
    separator("tbtSep1");
    wire(tool("acDel", "tbDelBill"), &TfrmBillBase::acDelExecute);
    separator("tbtSep2");
    QAction* previous = tool("acPrevious", "tbPrevious");
    previous->setToolTip(QStringLiteral("上一单"));
    wire(previous, &TfrmBillBase::acPreviousExecute);
    QAction* next = tool("acNext", "tbNext");
    next->setToolTip(QStringLiteral("下一单"));
    wire(next, &TfrmBillBase::acNextExecute);
    separator("tbtSep4");
    wire(tool("acSearch", "tbSearch"), &TfrmBillBase::acSearchExecute);
    // No print handler is wired here; its button only gets a separate drop-down arrow.
    tool("acPrint", "tbPrint");
    if (auto* b = qobject_cast<QToolButton*>(bar->widgetForAction(action(QStringLiteral("acPrint")))))
        b->setPopupMode(QToolButton::MenuButtonPopup);
    separator("tbtSep5");
    // A hidden button that subclasses caption and show through setSpareButton; a widget in a tool
    // bar is shown or hidden through the action addWidget returns, hence the holder.
    auto spare = [&](const char* name) {
        auto* b = new QToolButton(bar);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setAutoRaise(true);
        QAction* holder = bar->addWidget(b);
        holder->setObjectName(QString::fromLatin1(name) + QStringLiteral("Holder"));
        holder->setVisible(false);
        // The button's visibility goes through its tool-bar holder.
        b->setProperty("holder", QVariant::fromValue<QObject*>(holder));
        return b;
    };
    m_tbAA = spare("tbAA");
    m_tbBB = spare("tbBB");
    m_tbCC = spare("tbCC");
    separator("tbtSep6");
    tool("acClose", "tbClose");
    // The form's own wiring of the actions (acClose closes through the form base).
    connect(action(QStringLiteral("acSetColumn")), &QAction::triggered, this,
            &TfrmBillBase::acSetColumnExecute);
    connect(action(QStringLiteral("acSaveColumnSet")), &QAction::triggered, this,
            &TfrmBillBase::acSaveColumnSetExecute);
}

void TfrmBillBase::buildMenus() {
    m_ppmFunction = new QMenu(this);
    m_ppmFunction->setObjectName(QStringLiteral("ppmFunction"));
    m_ppmFunction->addAction(action(QStringLiteral("acSetColumn")));
    m_ppmFunction->addAction(action(QStringLiteral("acSaveColumnSet")));
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    // Context-menu positions from an item view are in viewport coordinates, hence the viewport's
    // mapping.
    connect(m_grid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { m_ppmFunction->popup(m_grid->viewport()->mapToGlobal(at)); });

    m_ppmBill = new QMenu(this);
    m_ppmBill->setObjectName(QStringLiteral("ppmBill"));
    proxyItem(m_ppmBill, action(QStringLiteral("acNew")), QStringLiteral("新开单据"));
    proxyItem(m_ppmBill, action(QStringLiteral("acEdit")), QStringLiteral("修改单据"));
    proxyItem(m_ppmBill, action(QStringLiteral("acSave")), QStringLiteral("保存单据"));
    proxyItem(m_ppmBill, action(QStringLiteral("acCancel")), QStringLiteral("放弃修改"));
    m_ppmBill->addSeparator();
    // Make red and delete go in as the actions themselves, with their own captions; make red is
    // wired here, delete in buildToolBar.
    QAction* red = action(QStringLiteral("acMakeRed"));
    connect(red, &QAction::triggered, this, [this] { acMakeRedExecute(); });
    m_ppmBill->addAction(red);
    m_ppmBill->addAction(action(QStringLiteral("acDel")));
    m_ppmBill->addSeparator();
    proxyItem(m_ppmBill, action(QStringLiteral("acPrevious")), QStringLiteral("上一单据"));
    proxyItem(m_ppmBill, action(QStringLiteral("acNext")), QStringLiteral("下一单据"));
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { m_ppmBill->popup(mapToGlobal(at)); });
}

// A button without a holder keeps its visibility; only its caption changes.
void TfrmBillBase::setSpareButton(QToolButton* button, const QString& caption, bool visible) {
    button->setText(caption);
    if (auto* holder = qobject_cast<QAction*>(button->property("holder").value<QObject*>()))
        holder->setVisible(visible);
}

// False for a button built without a holder.
bool TfrmBillBase::spareVisible(const QToolButton* button) {
    auto* holder = qobject_cast<QAction*>(button->property("holder").value<QObject*>());
    return holder && holder->isVisible();
}

// Fixed marks of the stored column set are recorded and cleared before the grid gets the columns;
// acSaveColumnSetExecute puts them back on saving. When the grid is no DBGrid, there is no
// connection or loading fails, grid and recorded marks stay as they were.
void TfrmBillBase::LoadGridColumns(QAbstractItemView* grid, const QString& viewId) {
    auto* dbGrid = qobject_cast<DBGrid*>(grid);
    ViewColumns columns;
    if (!dbGrid || !connection() || !jxc::LoadGridColumns(*connection(), viewId, columns)) return;
    m_fixedColumns.clear();
    for (ViewColumn& c : columns) {
        if (c.fixed) m_fixedColumns << c.fieldName;
        c.fixed = false;
    }
    dbGrid->setColumns(columns);
}

// Each logical column takes two layout columns, the label at col*2 and the editor after it
// spanning span*2-1: col 1, span 2 puts the label in column 2 and the editor across columns 3 to
// 5. The editor is recorded for InitForm's links and the read-only handling, the label for print
// titles.
QLabel* TfrmBillBase::addHeadEditor(const QString& caption, QWidget* editor, const QString& column, int row,
                                    int col, int span) {
    auto* label = new QLabel(caption, m_head);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setBuddy(editor);
    editor->setParent(m_head);
    m_headGrid->addWidget(label, row, col * 2);
    m_headGrid->addWidget(editor, row, col * 2 + 1, 1, span * 2 - 1);
    m_headEditors.append({editor, column});
    m_headLabels.append({editor, label});
    return label;
}

// Tab order runs date, number, the given editors in order, then the grid.
void TfrmBillBase::setHeadTabOrder(const QList<QWidget*>& editors) {
    QWidget* previous = m_billNo;
    setTabOrder(m_billDate, m_billNo);
    for (QWidget* editor : editors) {
        setTabOrder(previous, editor);
        previous = editor;
    }
    setTabOrder(previous, m_grid);
}

QLabel* TfrmBillBase::headLabel(QWidget* editor) const {
    for (const auto& [e, label] : m_headLabels)
        if (e == editor) return label;
    return nullptr;
}

// The first visible head editor a subclass added, in the order added, where a new bill puts the
// focus; the date when there is none.
QWidget* TfrmBillBase::firstHeadEditor() const {
    for (const auto& [editor, column] : m_headEditors)
        if (editor != m_billDate && editor != m_billNo &&
            editor->isVisibleTo(const_cast<TfrmBillBase*>(this)))
            return editor;
    return m_billDate;
}

void TfrmBillBase::InitForm() {
    TfrmStyleBase::InitForm();
    // An existing document makes later calls do nothing; without the right or a connection no
    // document is made, and the bill action handlers then return at their document check.
    if (noRight() || !connection() || m_doc) return;
    Connection& conn = *connection();
    // The dictionary says what went wrong when a view or its key is missing.
    if (GetViewSql(conn, viewId()).isEmpty() || GetViewKeyField(conn, viewId()).isEmpty()) return;
    // The lines are found by the head's key (the kind's), whatever column the lines' view marks.
    if (!DetailViewID.isEmpty() && GetViewSql(conn, DetailViewID).isEmpty()) return;

    m_doc = std::make_unique<BillDocument>(conn, *m_kind);
    // Only editors added before this point get a link.
    for (const auto& [editor, column] : m_headEditors)
        m_links.append(new FieldLink(&m_doc->head(), column, editor));
    // After the links, so the state's read-only comes last.
    m_headObserver = m_doc->head().addObserver([this](const DataSetChange&) { applyHeadReadOnly(); });
    m_grid->setDataSet(&m_doc->lines());

    report().setDataSet(printing::DefaultTemplates::kMasterSource, &m_doc->head());
    report().setDataSet(printing::DefaultTemplates::kDetailSource, &m_doc->lines());
    report().setPrintsCompany(true);
    // The standard template is built at print time, from the head captions and grid columns as
    // they stand then.
    report().setStandardTemplate([this] { return printing::DefaultTemplates::bill(billTemplateSpec()); });
    BuildPrintMenu();
    if (!DetailViewID.isEmpty()) LoadGridColumns(m_grid, DetailViewID);
    showBill(CurrentKey);
}

// Spaces are removed from the title and the full-width colon from each label; a head editor
// without label is titled by its column name.
printing::BillTemplateSpec TfrmBillBase::billTemplateSpec() const {
    printing::BillTemplateSpec spec;
    spec.title = m_title->text().remove(u' ');
    for (const auto& [editor, column] : m_headEditors) {
        const QLabel* label = headLabel(editor);
        QString title = label ? label->text() : column;
        title.remove(u'：');
        spec.headFields << printing::TemplateColumn(column, title);
    }
    spec.lines = gridTemplateColumns(*m_grid, {QStringLiteral("Quantity"), QStringLiteral("Amount")});
    spec.amountField = QStringLiteral("Amount");
    return spec;
}

// CurrentKey is taken even when opening fails, and the document's state is applied either way so
// the actions match what is shown.
bool TfrmBillBase::showBill(const QString& key) {
    if (!m_doc) return false;
    CurrentKey = key;
    const bool ok = m_doc->open(key);
    if (!ok)
        ShowMsgCaption(QStringLiteral("数据字典中的SQL语句有语法错误！ "), QStringLiteral("错误"),
                       MsgKind::Warning);
    dtsMasterAfterOpen();
    SetBillState(m_doc->state());
    return ok;
}

void TfrmBillBase::dtsMasterAfterOpen() {
    m_doc->padBlankLines(kBlankLines);
    formatLineNumbers();
    SetupFooter();
    // The cursor goes to the first input cell of the first row, when there is a row.
    if (m_grid->gridModel()->rowCount() > 0) m_grid->goToFirstInput(0);
}

// Prices computed back from a tax-inclusive price carry many decimals: the grid and its footer show
// them shortened (the stored values keep their precision; a format set by the bill is kept).
void TfrmBillBase::formatLineNumbers() {
    DataSet& lines = m_doc->lines();
    const struct {
        const char* field;
        const char* format;
    } formats[] = {{"Price", "0.####"},   {"TPrice", "0.####"}, {"CPrice", "0.####"},
                   {"SPrice1", "0.####"}, {"Amount", "0.##"},   {"PPrice", "0.##"}};
    // Only a field that exists and has no format yet gets one: Amount 12.3456 shows as 12.35,
    // CPrice 1.234567 as 1.2346.
    for (const auto& f : formats)
        if (Field* field = lines.FindField(QLatin1String(f.field)); field && field->DisplayFormat().isEmpty())
            field->setDisplayFormat(QLatin1String(f.format));
}

void TfrmBillBase::SetupFooter() {
    m_grid->clearFooter();
    // Footer sums and the total caption are set only for columns the grid has.
    for (const char* sum : {"Quantity", "Amount", "PPrice"})
        if (m_grid->columnOfField(QLatin1String(sum)) >= 0) m_grid->setFooterSum(QLatin1String(sum));
    if (m_grid->columnOfField(QStringLiteral("Code")) >= 0)
        m_grid->setFooterText(QStringLiteral("Code"), QStringLiteral("合计"));
}

void TfrmBillBase::SetBillState(BillState state) {
    const bool browse = state == BillState::Browse;
    const bool edit = state == BillState::Edit;
    const struct {
        const char* name;
        bool on;
    } table[] = {{"acNew", browse},  {"acEdit", browse},    {"acSave", !browse}, {"acCancel", !browse},
                 {"acDel", browse},  {"acMakeRed", browse}, {"acDelLine", edit}, {"acPrevious", browse},
                 {"acNext", browse}, {"acSearch", browse},  {"acPrint", browse}, {"acClose", true}};
    // Browse enables new, edit, delete, make red, navigation, search and print; any other state
    // enables save and cancel; deleting a line needs Edit; close is on in every state.
    for (const auto& row : table)
        if (QAction* a = action(QLatin1String(row.name))) a->setEnabled(row.on);
    // Guarded actions stay off without the operator's grant, whatever the state.
    for (const char* guarded : {"acNew", "acEdit", "acDel", "acMakeRed", "acPrint"})
        if (QAction* a = action(QLatin1String(guarded)); a && FormCore::tag(a) == 0) a->setEnabled(false);
    m_grid->setReadOnly(!edit);
    m_grid->viewport()->update(); // the Code cell's edit button shows only while the grid is writable
    // A double click on a cell runs the bill's shortcuts; typing or F2 edits.
    if (edit) m_grid->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    applyHeadReadOnly();
}

// Runs on every head change through the observer as well as from SetBillState, so the number stays
// locked for a stored bill after any reload.
void TfrmBillBase::applyHeadReadOnly() {
    const bool edit = billState() == BillState::Edit;
    for (const auto& [editor, column] : m_headEditors) {
        bool readOnly = !edit;
        // The number of a stored bill does not change.
        if (editor == m_billNo && !IsNewBill()) readOnly = true;
        setEditorReadOnly(editor, readOnly);
    }
}

void TfrmBillBase::PrintMenuClick(QAction* menuItem) {
    if (!m_doc) return;
    // The stored bill is opened again first, so the saved version is what gets printed and unsaved
    // changes are dropped.
    showBill(CurrentKey);
    if (!m_doc->hasBill()) {
        ShowMsg(QStringLiteral("没有可打印的数据！ "));
        return;
    }
    DataSet& lines = m_doc->lines();
    // Blank rows are taken out for the report and padded back after, with the grid's updates held
    // off in between.
    lines.DisableControls();
    m_doc->deleteBlankLines();
    PrintWithTemplate(menuItem);
    m_doc->padBlankLines(kBlankLines);
    lines.EnableControls();
}

void TfrmBillBase::acNewExecute() {
    if (!m_doc || !m_doc->newBill()) return;
    dtsMasterAfterOpen();
    SetBillState(m_doc->state());
    if (QWidget* w = firstHeadEditor()) w->setFocus();
}

void TfrmBillBase::acEditExecute() {
    if (!m_doc || !m_doc->edit()) return;
    SetBillState(m_doc->state());
    m_billDate->setFocus();
}

void TfrmBillBase::acCancelExecute() {
    showBill(CurrentKey);
}

// The document's current row is first set to the grid's, so the line deleted is the selected one;
// with no selected row the document keeps its own.
void TfrmBillBase::acDelLineExecute() {
    if (!m_doc || billState() != BillState::Edit) return;
    const int row = m_grid->currentDataRow();
    if (row >= 0) m_doc->lines().setCurrentRow(row);
    m_doc->deleteLine();
}

void TfrmBillBase::navigate(bool next) {
    if (!m_doc) return;
    // The neighbours of the shown bill in the kind's order; an empty key means there is none that
    // way.
    const QString key = next ? NextBillNo(m_doc->connection(), *m_kind, CurrentKey)
                             : PreviousBillNo(m_doc->connection(), *m_kind, CurrentKey);
    showBill(key.isEmpty() ? CurrentKey : key);
    // Nothing further that way: the action that asked goes off until the other one runs.
    if (key.isEmpty())
        action(next ? QStringLiteral("acNext") : QStringLiteral("acPrevious"))->setEnabled(false);
}

void TfrmBillBase::acPreviousExecute() {
    navigate(false);
}

void TfrmBillBase::acNextExecute() {
    navigate(true);
}

void TfrmBillBase::acSetColumnExecute() {
    ShowColumnSetup(m_grid, this);
}

// The fixed marks recorded at load are restored, matched without case, so a saved set keeps them.
void TfrmBillBase::acSaveColumnSetExecute() {
    if (!connection()) return;
    ViewColumns columns = m_grid->columns();
    for (ViewColumn& c : columns)
        c.fixed = m_fixedColumns.contains(c.fieldName, Qt::CaseInsensitive);
    jxc::SaveGridColumns(*connection(), DetailViewID, columns);
}

} // namespace jxc
