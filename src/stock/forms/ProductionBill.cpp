/*
 * Base form for the production bills. The constructor sets the title and creates the memo edit.
 * Subclasses then place the employee and memo editors and register head-field hooks with
 * onHeadChange(). Those hooks are attached to the head's fields each time the master opens, and
 * they fire only while the bill is edited. The search runs through the bill list and then shows
 * the chosen bill.
 */
#include "ProductionBill.h"

#include "bills/forms/BillGrid.h"
#include "bills/forms/LookupEdit.h"
#include "db/DataSet.h"

#include <QAction>
#include <QLineEdit>

namespace jxc {

TfrmProductionBill::TfrmProductionBill(const BillKind& kind, const QString& title, const QString& listClass,
                                       bool keepCondition, QWidget* parent)
    : TfrmBill(kind, parent), m_listClass(listClass), m_keepCondition(keepCondition) {
    Label3()->setText(title);
    m_memo = new QLineEdit(this);
    m_memo->setObjectName(QStringLiteral("dbeMemo"));
}

void TfrmProductionBill::InitForm() {
    TfrmBill::InitForm();
    // This runs after the base InitForm, so the kind's hasRedReversal flag decides the red
    // reversal action's visibility last.
    action(QStringLiteral("acMakeRed"))->setVisible(billKind().hasRedReversal);
}

void TfrmProductionBill::placeEmploy(const QString& caption, int row, int col) {
    m_employ = addLookupEditor(caption, 9, QStringLiteral("EmployName"), row, col);
}

void TfrmProductionBill::placeMemo(int row, int col, int span) {
    addHeadEditor(QStringLiteral("备　　注："), m_memo, QStringLiteral("Memo"), row, col, span);
}

void TfrmProductionBill::acSearchExecute() {
    // The search does nothing without a document or outside Browse.
    if (!document() || billState() != BillState::Browse) return;
    // Without keepCondition each search starts from an empty condition; otherwise the stored
    // condition is passed in again.
    if (!m_keepCondition) m_condition = {};
    const QString number = SearchBills(this, document()->connection(), m_listClass, m_condition);
    if (!number.isEmpty()) showBill(number);
}

void TfrmProductionBill::onHeadChange(const QString& column, std::function<void(Field&)> fn) {
    // A hook starts unbound; it is attached to its field only at the next dtsMasterAfterOpen that
    // finds the column.
    m_headHooks.append({column, std::move(fn), nullptr});
}

void TfrmProductionBill::dtsMasterAfterOpen() {
    TfrmBill::dtsMasterAfterOpen();
    BillDocument* doc = document();
    if (!doc) return;
    // A head keeps its fields when it opens again: each is hooked once.
    for (HeadHook& hook : m_headHooks) {
        Field* f = doc->head().FindField(hook.column);
        // Skipping a field already bound keeps a reopened head from firing fn twice per change; a
        // different Field object gets hooked afresh.
        if (!f || f == hook.bound) continue;
        hook.bound = f;
        // The lambda holds its own copy of fn and checks the state when the field changes, so
        // changes made while browsing or loading do not run it.
        f->OnChange.attach([this, fn = hook.fn](Field& field) {
            if (billState() == BillState::Edit) fn(field);
        });
    }
}

void TfrmProductionBill::linesChanged() {
    // Blank lines are padded before SetupFooter rebuilds the grid's footer.
    if (BillDocument* doc = document()) doc->padBlankLines();
    SetupFooter();
}

} // namespace jxc
