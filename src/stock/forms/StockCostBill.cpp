/*
 * Base form for the stock move and check bills. The constructor sets the title and creates the
 * memo edit, sets up the three spare buttons and hides red reversal. Each time the master opens,
 * the cost columns are formatted or masked according to the operator's cost permission, which is
 * read only on the first open. Print templates come from stockCountTemplateSpec for the bill's
 * module.
 */
#include "StockCostBill.h"

#include "StockCountTemplates.h"

#include "bills/forms/LookupEdit.h"
#include "masterdata/GoodsRules.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>
#include <QToolButton>

namespace jxc {

TfrmStockCostBill::TfrmStockCostBill(const BillKind& kind, const QString& title, const QString& listClass,
                                     QWidget* parent)
    : TfrmBill(kind, parent), m_listClass(listClass) {
    Label3()->setText(title);
    m_memo = new QLineEdit(this);
    m_memo->setObjectName(QStringLiteral("dbeMemo"));
    for (QToolButton* b : {tbAA(), tbBB(), tbCC()})
        setSpareButton(b, {}, false);
    action(QStringLiteral("acMakeRed"))->setVisible(false);
}

void TfrmStockCostBill::addSelectionKey(LookupEdit* editor) {
    // The shortcut belongs to the editor and is limited to it, so Ctrl+Z opens the selection only
    // while that editor has focus.
    auto* key = new QShortcut(QKeySequence(QStringLiteral("Ctrl+Z")), editor);
    key->setContext(Qt::WidgetShortcut);
    connect(key, &QShortcut::activated, editor, &LookupEdit::editButtonClicked);
}

void TfrmStockCostBill::acSearchExecute() {
    if (!document() || billState() != BillState::Browse) return;
    // m_condition is never cleared here, so each search starts with what the last search left in
    // it.
    const QString number = SearchBills(this, document()->connection(), m_listClass, m_condition);
    if (!number.isEmpty()) showBill(number);
}

void TfrmStockCostBill::dtsMasterAfterOpen() {
    TfrmBill::dtsMasterAfterOpen();
    BillDocument* doc = document();
    if (!doc) return;
    // Only the first open asks CanSeeCostPrice; later opens reuse the stored 1 or 0.
    if (m_costVisible < 0) m_costVisible = CanSeeCostPrice(doc->connection()) ? 1 : 0;
    // The mask repeats in all three semicolon-separated sections of the format, so no section
    // shows the figure.
    const QString masked = QStringLiteral("\"******\";\"******\";\"******\"");
    DataSet& lines = doc->lines();
    if (Field* f = lines.FindField(QStringLiteral("CPrice")))
        f->setDisplayFormat(m_costVisible ? QStringLiteral("0.#####") : masked);
    if (Field* f = lines.FindField(QStringLiteral("Amount")))
        f->setDisplayFormat(m_costVisible ? QStringLiteral("0.##") : masked);
    SetupFooter();
}

printing::BillTemplateSpec TfrmStockCostBill::billTemplateSpec() const {
    return stockCountTemplateSpec(billKind().moduleCode);
}

} // namespace jxc
