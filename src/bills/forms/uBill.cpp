/*
 * Extends the bill form with look-up head editors, a whole-bill discount and tax rate, a quick
 * bill-number search, and the save, delete and red-reversal actions. All of these act on the
 * BillDocument that the base form makes in InitForm. Look-up editors are only recorded while the
 * form is built, and HeadLookups is made from them once the document exists. The event filter
 * routes Enter on look-ups and on the search box, and blocks typing into locked grid cells. Each
 * action that changes the shown bill re-runs dtsMasterAfterOpen and SetBillState, so the look-ups,
 * the footer and the enabled actions follow the document.
 */
#include "uBill.h"

#include "BillGrid.h"
#include "LookupEdit.h"

#include "bills/engine/BillSaver.h"
#include "db/Connection.h"
#include "db/Messages.h"
#include "db/WorkingState.h"
#include "framework/Rights.h"
#include "framework/forms/KeyNavigation.h"
#include "framework/forms/frmCommInput.h"
#include "masterdata/Lookup.h"

#include <QAction>
#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QToolBar>

namespace jxc {

namespace {

// The goods a typed code or name stands for: an exact match among goods in use, else the goods
// selection dialog (stock of the bill's store, or of all stores).
GoodsPicker dialogGoodsPicker(Connection& conn) {
    // The connection is captured by reference, so the picker must not outlive it. A failed or
    // empty look-up returns 0, and a store id of 0 or less searches every store.
    return [&conn](const QString& column, const QString& text, int storeId) {
        DataSet row;
        if (!LookupGoods(conn, column, text.trimmed(), row, QStringLiteral("1=1"),
                         storeId > 0 ? QVariant(storeId) : QVariant()) ||
            row.IsEmpty())
            return 0;
        return int(row.FieldByName(QStringLiteral("GoodsId")).AsInteger());
    };
}

bool isEnter(const QKeyEvent* key) {
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

} // namespace

TfrmBill::TfrmBill(const BillKind& kind, QWidget* parent) : TfrmBillBase(kind, parent) {
    m_sep = ppmBill()->addSeparator();
    m_sep->setObjectName(QStringLiteral("mnuSP1"));
    // Alt+D is the whole-bill discount's key here; Cancel keeps its button and menu item, so the key
    // that asks for a discount can never throw the whole bill away.
    action(QStringLiteral("acCancel"))->setShortcut({});
    m_discount = ppmBill()->addAction(QStringLiteral("整单折扣"), this, &TfrmBill::mnuDiscountClick);
    m_discount->setObjectName(QStringLiteral("mnuDiscount"));
    m_discount->setShortcut(QKeySequence(QStringLiteral("Alt+D")));
    m_taxRate = ppmBill()->addAction(QStringLiteral("整单税率"), this, &TfrmBill::mnuTaxRateClick);
    m_taxRate->setObjectName(QStringLiteral("mnuTaxRate"));
    m_taxRate->setShortcut(QKeySequence(QStringLiteral("Alt+T")));
    m_search = ppmBill()->addAction(QStringLiteral("快速查找"), this, &TfrmBill::mnuSearchClick);
    m_search->setObjectName(QStringLiteral("mnuSearch"));
    m_search->setShortcut(QKeySequence(QStringLiteral("Ctrl+L")));
    for (QAction* a : {m_discount, m_taxRate, m_search})
        addAction(a); // the keys work anywhere in the form

    // Hidden until Ctrl+L. Enter in it is caught by eventFilter, which runs the search; the search
    // hides the box again.
    m_searchEdit = new QLineEdit(pnlHead());
    m_searchEdit->setObjectName(QStringLiteral("edtSearchBillNo"));
    m_searchEdit->setPlaceholderText(QStringLiteral("单据编号"));
    m_searchEdit->setMaximumWidth(160);
    m_searchEdit->hide();
    KeyNavigation::markKeepsEnter(m_searchEdit);
    m_searchEdit->installEventFilter(this);
    headLayout()->addWidget(m_searchEdit, 0, 6);

    connect(gdDetail(), &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        gdDetailDblClick(index.row(), gdDetail()->fieldOfColumn(index.column()));
    });
    connect(gdDetail(), &DBGrid::editButtonClicked, this,
            [this](const QString& field, int row) { gdDetailEditButtonClick(row, field); });
    gdDetail()->installEventFilter(this);
    // Gives the Code column the edit button whose clicks reach gdDetailEditButtonClick.
    gdDetail()->setEditButton(QStringLiteral("Code"));
}

TfrmBill::~TfrmBill() = default;

LookupEdit* TfrmBill::addLookupEditor(const QString& caption, int tag, const QString& nameColumn, int row,
                                      int col, int span) {
    auto* editor = new LookupEdit(tag, pnlHead());
    editor->setObjectName(QStringLiteral("dbe") + nameColumn);
    addHeadEditor(caption, editor, nameColumn, row, col, span);
    // Only recorded here, because the look-ups need the document. InitForm turns this list into
    // HeadLookups.
    m_lookupEditors.append({editor, nameColumn});
    KeyNavigation::markKeepsEnter(editor);
    editor->installEventFilter(this);
    connect(editor, &LookupEdit::editButtonClicked, this, [this, editor, nameColumn] {
        // Clicks before InitForm, or while the editor is read-only, do nothing.
        if (m_lookups && !editor->isReadOnly()) m_lookups->editButton(nameColumn);
    });
    return editor;
}

void TfrmBill::InitForm() {
    TfrmBillBase::InitForm();
    BillDocument* doc = document();
    if (!doc) return;
    doc->setGoodsPicker(dialogGoodsPicker(doc->connection()));
    m_lookups = std::make_unique<HeadLookups>(*doc);
    for (const auto& [editor, column] : m_lookupEditors)
        if (const auto spec = headLookupSpec(editor->tag(), column)) m_lookups->add(*spec);
    m_lookups->bind();

    // Without the right to query past bills, previous, next and their tool-bar separator are
    // hidden.
    const bool history =
        HasModuleRight(doc->connection(), workingState().operatorCode, QStringLiteral("QueryHisBill"));
    for (const char* name : {"acPrevious", "acNext"})
        action(QLatin1String(name))->setVisible(history);
    if (QAction* sep = tlbFunction()->findChild<QAction*>(QStringLiteral("tbtSep4")))
        sep->setVisible(history);

    DataSet& lines = doc->lines();
    // The menu items appear only when the lines carry the column, and the separator shows while
    // either one does.
    const bool discount = lines.FindField(QStringLiteral("Discount"));
    const bool taxRate = lines.FindField(QStringLiteral("TaxRate"));
    m_discount->setVisible(discount);
    m_taxRate->setVisible(taxRate);
    m_sep->setVisible(discount || taxRate);
}

void TfrmBill::dtsMasterAfterOpen() {
    TfrmBillBase::dtsMasterAfterOpen();
    // Rebinds after every read, whether a new bill, a stored one or one reached by browsing, so
    // the look-up editors show the head now loaded.
    if (m_lookups) m_lookups->bind();
}

bool TfrmBill::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return TfrmBillBase::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    // For the grid the base filter is never consulted. Only keys that would start an edit of a
    // locked cell are swallowed, and every other key passes through.
    if (watched == gdDetail()) {
        // Typing into a locked cell (a price taken from a source line) is ignored.
        const bool startsEdit =
            key->key() == Qt::Key_F2 || (!key->text().isEmpty() && key->text()[0].isPrint());
        return startsEdit && currentCellLocked();
    }
    if (!isEnter(key)) return TfrmBillBase::eventFilter(watched, event);
    if (watched == m_searchEdit) {
        searchBillNo(m_searchEdit->text());
        return true;
    }
    // Enter on a look-up editor is always consumed here and never reaches the base filter.
    for (const auto& [editor, column] : m_lookupEditors) {
        if (editor != watched) continue;
        // Enter on an empty look-up opens its selection; otherwise it moves on (the typed code is
        // looked up as the editor hands its text over).
        if (!editor->isReadOnly() && m_lookups && m_lookups->enterPressed(column, editor->text()))
            return true;
        Q_EMIT editor->editingFinished(); // hands the typed code over before the focus moves
        KeyNavigation::moveFocus(this, true);
        return true;
    }
    return TfrmBillBase::eventFilter(watched, event);
}

bool TfrmBill::currentCellLocked() {
    BillDocument* doc = document();
    const QModelIndex cur = gdDetail()->currentIndex();
    if (!doc || gdDetail()->isReadOnly() || !cur.isValid()) return false;
    DataSet& lines = doc->lines();
    Field* field = lines.FindField(gdDetail()->fieldOfColumn(cur.column()));
    // The data set's current row is moved to the grid's row first, so the lock is checked on the
    // line that is shown.
    return field && lines.setCurrentRow(cur.row()) && doc->isCellLocked(*field);
}

void TfrmBill::commitGridEditor() {
    QWidget* focused = QApplication::focusWidget();
    // Takes the focus off an open cell editor inside the grid so the edit ends before the lines
    // are used.
    if (focused && focused != gdDetail() && gdDetail()->isAncestorOf(focused)) gdDetail()->setFocus();
}

void TfrmBill::acSaveExecute() {
    BillDocument* doc = document();
    if (!doc || !doc->isEditing()) return;
    commitGridEditor();
    // On success the saved number becomes CurrentKey and the bill is shown again. On any other
    // result the state is still re-applied, so the form stays in edit mode.
    const SaveResult r = BillSaver(*doc).save();
    if (r.status == SaveResult::Saved) {
        CurrentKey = r.billNo;
        dtsMasterAfterOpen();
    }
    SetBillState(doc->state());
}

void TfrmBill::acDelExecute() {
    BillDocument* doc = document();
    if (!doc || !doc->hasBill() || billState() != BillState::Browse) return;
    BillSaver(*doc).deleteShown();
    // After the delete, CurrentKey follows whatever bill the document shows next.
    CurrentKey = doc->currentKey();
    dtsMasterAfterOpen();
    SetBillState(doc->state());
}

void TfrmBill::acMakeRedExecute() {
    BillDocument* doc = document();
    if (!doc || !doc->hasBill()) return;
    // Blank lines are not part of the bill: they are not reversed.
    doc->deleteBlankLines();
    doc->makeRed();
    dtsMasterAfterOpen();
    SetBillState(doc->state());
}

bool TfrmBill::applyToAllLines(const QString& column, const QString& caption, const QString& label) {
    BillDocument* doc = document();
    if (!doc || gdDetail()->isReadOnly() || !doc->lines().FindField(column)) return false;
    commitGridEditor();
    QString text;
    if (!TfrmCommInput::getText(this, caption, label, text)) return false;
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    // Cancelling the dialog changes nothing, but text that does not parse (for example "abc" or an
    // empty entry) applies 0.
    return doc->applyToAllLines(column, ok ? value : 0.0);
}

void TfrmBill::mnuDiscountClick() {
    applyToAllLines(QStringLiteral("Discount"), QStringLiteral("折扣输入"), QStringLiteral("请输入折扣:"));
}

void TfrmBill::mnuTaxRateClick() {
    applyToAllLines(QStringLiteral("TaxRate"), QStringLiteral("税率输入"), QStringLiteral("请输入税率:"));
}

void TfrmBill::mnuSearchClick() {
    // Showing another bill would drop the one being edited.
    if (!document() || billState() != BillState::Browse) return;
    m_searchEdit->clear();
    m_searchEdit->show();
    m_searchEdit->setFocus();
}

void TfrmBill::searchBillNo(const QString& text) {
    // Hidden first, so Enter closes the box even when the state no longer allows a search.
    m_searchEdit->hide();
    if (!document() || billState() != BillState::Browse) return;
    showBill(text.trimmed());
}

void TfrmBill::gdDetailDblClick(int row, const QString& fieldName) {
    BillDocument* doc = document();
    if (!doc || gdDetail()->isReadOnly() || row < 0) return;
    // Only the goods code column reacts to a double-click.
    if (fieldName.compare(QStringLiteral("Code"), Qt::CaseInsensitive) != 0) return;
    DataSet& lines = doc->lines();
    if (!lines.setCurrentRow(row) || !lines.Edit()) return;
    // No code: the goods look-up opens its selection (a blank line's code is already empty).
    Field& code = lines.FieldByName(QStringLiteral("Code"));
    if (code.IsNull())
        doc->rules().GoodsFieldChanged(code);
    else
        code.setValue(QVariant());
    // Post ends the edit opened above; if Edit fails, nothing is changed.
    lines.Post();
}

void TfrmBill::gdDetailEditButtonClick(int row, const QString& fieldName) {
    BillDocument* doc = document();
    if (!doc || gdDetail()->isReadOnly() || row < 0) return;
    if (fieldName.compare(QStringLiteral("Code"), Qt::CaseInsensitive) != 0) return;
    DataSet& lines = doc->lines();
    if (!lines.setCurrentRow(row) || !lines.Edit()) return;
    // Unlike a double-click, the edit button always runs the goods look-up on the current code,
    // whether or not it is empty.
    doc->rules().GoodsFieldChanged(lines.FieldByName(QStringLiteral("Code")));
    lines.Post();
}

bool TfrmBill::FormCloseQuery() {
    // When noRight() holds, the form closes without asking.
    if (noRight()) return true;
    QAction* save = action(QStringLiteral("acSave"));
    // An enabled Save is taken to mean unsaved changes; otherwise the form closes at once.
    if (!save || !save->isEnabled()) return true;
    return Ask(QStringLiteral("数据没有保存，你真的要退出吗？"));
}

void TfrmBill::reject() {
    // Escape and other rejects go through the same question before the dialog closes.
    if (FormCloseQuery()) TfrmBillBase::reject();
}

} // namespace jxc
