/*
 * Builds the other stock in/out bill form and keeps its derived display in step with the head. The
 * direction box and the unit's caption are not stored columns. dbeSIONameChange recomputes both
 * from the head whenever they may be out of date. It is called by an observer on every head
 * change, once by InitForm, and by dtsMasterAfterOpen after it clears the cached type. m_shownType
 * caches the last type the texts were made for, so changes that leave the type alone skip the
 * work. Searching opens a fresh bill list, and printing uses the module's default template.
 */
#include "TfrmStockInOut.h"

#include "TfrmClientBuy.h"
#include "TfrmStockInOutTemplates.h"

#include "bills/engine/StockInOutKinds.h"
#include "bills/forms/LookupEdit.h"
#include "framework/forms/FormRegistry.h"
#include "stock/StockInOutRules.h"

#include <QAction>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace jxc {

TfrmStockInOut::TfrmStockInOut(QWidget* parent) : TfrmBill(stockInOutKind(), parent) {
    setObjectName(QStringLiteral("TfrmStockInOut"));
    Label3()->setText(QStringLiteral("其它出入库"));
    m_type = addLookupEditor(QStringLiteral("业务类型："), 10, QStringLiteral("SIOName"), 1, 0);
    m_ioType = new QLineEdit(this);
    m_ioType->setObjectName(QStringLiteral("dbeIOType"));
    // The direction box is disabled because only dbeSIONameChange writes to it.
    m_ioType->setEnabled(false);
    // Unbound: the direction is the type's, not a column the bill stores.
    auto* ioLabel = new QLabel(QStringLiteral("出入库类型："), pnlHead());
    ioLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_ioType->setParent(pnlHead());
    headLayout()->addWidget(ioLabel, 1, 2);
    headLayout()->addWidget(m_ioType, 1, 3);
    m_store = addLookupEditor(QStringLiteral("仓库名称："), 3, QStringLiteral("StoreName"), 1, 2);
    m_employ = addLookupEditor(QStringLiteral("经 手 人："), 9, QStringLiteral("EmployName"), 2, 0);
    m_employ->setObjectName(QStringLiteral("dbeExeManName"));
    m_unit = new QLineEdit(this);
    m_unit->setObjectName(QStringLiteral("dbeRSUnit"));
    // The caption starts as the text for direction -1, before any type is known; dbeSIONameChange
    // replaces it later.
    m_unitLabel = addHeadEditor(stockInOutTypeTexts(-1).unitLabel, m_unit, QStringLiteral("RSUnit"), 2, 1);
    m_unitLabel->setObjectName(QStringLiteral("Label9"));
    m_memo = new QLineEdit(this);
    m_memo->setObjectName(QStringLiteral("dbeMemo"));
    addHeadEditor(QStringLiteral("备　　注："), m_memo, QStringLiteral("Memo"), 2, 2);
    // Ctrl+Z opens the look-up of the editor that has the focus.
    for (LookupEdit* e : {m_type, m_store, m_employ}) {
        e->editButton()->setShortcut(QKeySequence(QStringLiteral("Ctrl+Z")));
        // WidgetShortcut limits each Ctrl+Z to its own button widget, so the three identical
        // shortcuts do not become ambiguous across the window.
        e->editButton()->setShortcutContext(Qt::WidgetShortcut);
    }
    setHeadTabOrder({m_type, m_store, m_employ, m_unit, m_memo});
}

TfrmStockInOut::~TfrmStockInOut() {
    // Detaches the observer that InitForm added, whose lambda captures this.
    if (document()) document()->head().removeObserver(m_typeObserver);
}

void TfrmStockInOut::InitForm() {
    TfrmBill::InitForm();
    // Once m_typeObserver holds a non-zero id, a second call returns here, so the head never gets
    // a second observer.
    if (!document() || m_typeObserver) return;
    // The direction box is no column of the bill: it follows whatever changes the head's type.
    m_typeObserver = document()->head().addObserver([this](const DataSetChange&) { dbeSIONameChange(); });
    // Called once directly, so a bill loaded before the observer existed still gets matching
    // texts.
    dbeSIONameChange();
}

void TfrmStockInOut::dbeSIONameChange() {
    BillDocument* doc = document();
    if (!doc) return;
    const DataSet& head = doc->head();
    // The type is read only from an active, non-empty head; otherwise now stays an invalid
    // QVariant.
    const Field* type = head.Active() && !head.IsEmpty() ? head.FindField(QStringLiteral("TypeID")) : nullptr;
    const QVariant now = type && !type->IsNull() ? type->Value() : QVariant();
    // Suppose a Memo edit fires the observer but TypeID is unchanged: the call returns here. The
    // first call always goes on, because m_shownType is still empty. A switch from an empty head
    // to a typed one also goes on.
    if (m_shownType && *m_shownType == now) return;
    m_shownType = now;
    // The direction comes from headTypeDirection over the whole document. The TypeID read above
    // serves only as the cache key.
    const StockInOutTypeTexts texts = stockInOutTypeTexts(headTypeDirection(*doc));
    m_ioType->setText(texts.ioType);
    m_unitLabel->setText(texts.unitLabel);
}

void TfrmStockInOut::dtsMasterAfterOpen() {
    TfrmBill::dtsMasterAfterOpen();
    m_shownType.reset(); // the type's direction may have changed since: read it again
    dbeSIONameChange();
}

void TfrmStockInOut::acSearchExecute() {
    BillDocument* doc = document();
    // Searching works only in browse state; while editing or inserting, it does nothing.
    if (!doc || billState() != BillState::Browse) return;
    BillListCondition fresh;
    const QString number = SearchBills(this, doc->connection(), QStringLiteral("TfrmStockInOutList"), fresh);
    // An empty number, as from a search that picked nothing, leaves the shown bill as it is.
    if (!number.isEmpty()) showBill(number);
}

printing::BillTemplateSpec TfrmStockInOut::billTemplateSpec() const {
    return stockInOutTemplateSpec();
}

// Both forms are registered here, so TfrmClientBuy needs no registration function of its own.
void registerStockInOutForms() {
    registerFormClass<TfrmStockInOut>(QStringLiteral("TfrmStockInOut"));
    registerFormClass<TfrmClientBuy>(QStringLiteral("TfrmClientBuy"));
}

} // namespace jxc
