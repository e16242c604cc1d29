/*
 * Implements the form shared by payments and receipts on top of TfrmBill. The constructor picks
 * the wording and the partner lookup by comparing the kind with paymentKind(), lays out the head,
 * and wires the two spare buttons to the open-bill list and the automatic allocation in
 * SettlementRules. A bill number held in the dynamic property named by the concrete form makes the
 * first InitForm start a new bill filled by PresetBill. The style combo decides whether the method
 * and account editors show. padsBlankLines decides whether lines are padded or stripped after each
 * open and refresh.
 */
#include "SettlementBill.h"

#include "SettlementTemplates.h"
#include "TfrmNotSettledBillList.h"

#include "bills/engine/SettlementKinds.h"
#include "bills/forms/BillGrid.h"
#include "bills/forms/LookupEdit.h"
#include "db/Messages.h"
#include "settlement/SettlementRules.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include <memory>

namespace jxc {

TfrmSettlementBill::TfrmSettlementBill(const BillKind& kind, const QString& title, const QString& listClass,
                                       const char* presetProperty, QWidget* parent)
    : TfrmBill(kind, parent), m_terms(*settlementTerms(kind)), m_listClass(listClass),
      m_presetProperty(presetProperty) {
    // The kind is compared by identity, so any kind other than the payment kind gets the receipt
    // wording and the client lookup.
    const bool payment = &kind == &paymentKind();
    const QString word = payment ? QStringLiteral("付") : QStringLiteral("收");
    Label3()->setText(title);
    m_partner = payment ? addLookupEditor(QStringLiteral("供 应 商："), 2, m_terms.partnerName, 1, 0, 2)
                        : addLookupEditor(QStringLiteral("客　　户："), 1, m_terms.partnerName, 1, 0, 2);
    m_style = new QComboBox(pnlHead());
    m_style->setObjectName(payment ? QStringLiteral("cmbPayStyle") : QStringLiteral("cmbChargeStyle"));
    m_style->addItems(m_terms.styles);
    addHeadEditor(word + QStringLiteral("款类型："), m_style, m_terms.styleColumn, 1, 2);
    m_payType = addLookupEditor(word + QStringLiteral("款方式："), 5, QStringLiteral("PayTypeName"), 2, 0);
    m_bank = addLookupEditor(word + QStringLiteral("款帐户："), 6, QStringLiteral("BankName"), 2, 1);
    m_checkNo = new QLineEdit(pnlHead());
    m_checkNo->setObjectName(QStringLiteral("dbeCheckNo"));
    addHeadEditor(QStringLiteral("票　　号："), m_checkNo, QStringLiteral("CheckNo"), 2, 2);
    m_amount = new QLineEdit(pnlHead());
    m_amount->setObjectName(QStringLiteral("dbeAmount"));
    addHeadEditor(word + QStringLiteral("款金额："), m_amount, QStringLiteral("Amount"), 3, 0);
    m_memo = new QLineEdit(pnlHead());
    m_memo->setObjectName(QStringLiteral("dbeMemo"));
    addHeadEditor(QStringLiteral("备　　注："), m_memo, QStringLiteral("Memo"), 3, 1, 2);
    // The editors' visibility is re-evaluated on every change of the style index.
    connect(m_style, &QComboBox::currentIndexChanged, this, [this] { styleChange(); });

    setSpareButton(tbAA(), payment ? QStringLiteral("选进货单") : QStringLiteral("选销售单"));
    setSpareButton(tbBB(), QStringLiteral("自动分配"));
    setSpareButton(tbCC(), {}, false);
    connect(tbAA(), &QToolButton::clicked, this, &TfrmSettlementBill::tbAAClick);
    connect(tbBB(), &QToolButton::clicked, this, &TfrmSettlementBill::tbBBClick);
    setHeadTabOrder({m_partner, m_style, m_payType, m_bank, m_checkNo, m_amount, m_memo});
}

int TfrmSettlementBill::partnerId() const {
    const DataSet* head = dtsMaster();
    // Gives 0 when there is no head, or when it is closed, empty, lacks the partner column or
    // holds null.
    const Field* f = head && head->Active() && !head->IsEmpty() ? head->FindField(m_terms.partnerId) : nullptr;
    return f && !f->IsNull() ? int(f->AsInteger()) : 0;
}

void TfrmSettlementBill::InitForm() {
    TfrmBill::InitForm();
    // m_presetDone makes the preset run only on the first InitForm that has a document, so later
    // calls never create another new bill.
    if (!document() || m_presetDone) return;
    m_presetDone = true;
    // An empty property means an ordinary opening with no preset.
    if (!property(m_presetProperty).toString().isEmpty()) startPreset();
}

void TfrmSettlementBill::startPreset() {
    acNewExecute();
    BillDocument* doc = document();
    // If the new bill did not start, nothing is preset.
    if (!doc || !doc->isEditing()) return;
    {
        // The partner is the bill's, taken as it stands rather than looked up by its name.
        HeadLookups::Mute mute(*headLookups());
        // The result is not checked: an unknown bill number leaves the blank new bill as it is.
        PresetBill(*doc, property(m_presetProperty).toString());
    }
    refreshLines();
    // With the partner and line already filled, only the amount is left to type.
    m_amount->setFocus();
}

void TfrmSettlementBill::refreshLines() {
    // Padding runs again after lines change, and then the footer sums are rebuilt.
    if (BillDocument* doc = document(); doc && padsBlankLines()) doc->padBlankLines();
    SetupFooter();
}

void TfrmSettlementBill::dtsMasterAfterOpen() {
    TfrmBill::dtsMasterAfterOpen();
    // A form that does not pad strips the blank lines after each open, so it shows only its real
    // lines.
    if (BillDocument* doc = document(); doc && !padsBlankLines()) doc->deleteBlankLines();
    styleChange();
}

void TfrmSettlementBill::SetupFooter() {
    TfrmBill::SetupFooter();
    BillGrid* grid = gdDetail();
    grid->setFooterText(QStringLiteral("RBillNo"), QStringLiteral("合计"));
    // A sum is set only for columns the grid actually shows; a missing column gives a negative
    // index and is skipped.
    for (const QString& sum : {QStringLiteral("Amount"), QStringLiteral("TotalAmount"),
                               QStringLiteral("TakeAmount"), m_terms.openColumn})
        if (grid->columnOfField(sum) >= 0) grid->setFooterSum(sum, QStringLiteral("#,##0.00"));
}

void TfrmSettlementBill::SetBillState(BillState state) {
    TfrmBill::SetBillState(state);
    // Both buttons work in every state except Browse.
    const bool editing = state != BillState::Browse;
    tbAA()->setEnabled(editing);
    tbBB()->setEnabled(editing);
}

void TfrmSettlementBill::acNewExecute() {
    TfrmBill::acNewExecute();
    styleChange();
    m_partner->setFocus();
}

void TfrmSettlementBill::acEditExecute() {
    TfrmBill::acEditExecute();
    styleChange();
}

void TfrmSettlementBill::acSearchExecute() {
    // Searching is available only while browsing. An empty number, meaning the list closed without
    // a choice, keeps the current bill.
    if (!document() || billState() != BillState::Browse) return;
    const QString number = SearchBills(this, document()->connection(), m_listClass, m_condition);
    if (!number.isEmpty()) showBill(number);
}

void TfrmSettlementBill::styleChange() {
    const bool money = styleMovesMoney(settlementStyle(m_terms, m_style->currentText()));
    for (QWidget* editor : {static_cast<QWidget*>(m_payType), static_cast<QWidget*>(m_bank)}) {
        editor->setVisible(money);
        if (QLabel* label = headLabel(editor)) label->setVisible(money);
    }
}

void TfrmSettlementBill::tbAAClick() {
    BillDocument* doc = document();
    if (!doc) return;
    tbAA()->setFocus(); // ends a cell edit
    commitGridEditor();
    // A read-only grid means the bill is not being edited, so the user is told and nothing opens.
    if (gdDetail()->isReadOnly()) {
        ShowMsg(m_terms.notEditing);
        return;
    }
    // A style that settles no bills leaves the button silent.
    if (!styleSettlesBills(settlementStyle(m_terms, m_style->currentText()))) return;
    const int partner = partnerId();
    if (partner == 0) {
        ShowMsg(m_terms.partnerFirst);
        return;
    }
    DataSet chosen;
    // The chosen set lives here and is passed by reference, so it must outlive the dialog that
    // fills it.
    if (!PrepareChosenBills(*doc, chosen)) return;
    const bool payment = &doc->kind() == &paymentKind();
    std::unique_ptr<TfrmNotSettledBillList> list;
    // Both dialog classes share one constructor. The subclass only gives the dialog its own type;
    // the wording follows the document's kind.
    if (payment)
        list = std::make_unique<TfrmNotPayBillList>(*doc, partner, chosen, this);
    else
        list = std::make_unique<TfrmNotChargeBillList>(*doc, partner, chosen, this);
    if (list->exec() != QDialog::Accepted) return;
    // The dialog is destroyed before the document's lines change.
    list.reset();
    // The count of added lines is not used; bills already on a line are skipped inside.
    AppendChosenBills(*doc, chosen);
    refreshLines();
}

void TfrmSettlementBill::tbBBClick() {
    BillDocument* doc = document();
    if (!doc) return;
    gdDetail()->setFocus();
    // AutoAllocate returns false when not editing or when the amount is zero, and focus then goes
    // to the amount editor.
    if (!AutoAllocate(*doc)) m_amount->setFocus();
    gdDetail()->goToFirstInput(0);
}

printing::BillTemplateSpec TfrmSettlementBill::billTemplateSpec() const {
    // The print template is chosen by the kind's module code, as listed in SettlementTemplates.
    return settlementTemplateSpec(billKind().moduleCode);
}

} // namespace jxc
