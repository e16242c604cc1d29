/*
 * Builds the bank transfer form. Row 1 of the head holds the source account, target account and
 * amount, and row 2 holds the shared cheque, employee and memo editors. The line grid is disabled
 * and hidden. A new bill focuses the source account, the search opens "TfrmBankInOutList" only
 * while browsing, and printing uses the cash template of the form's module. registerCashForms
 * makes the three cash forms creatable by their class names.
 */
#include "TfrmBankInOut.h"

#include "CashTemplates.h"
#include "TfrmCashBill.h"

#include "bills/engine/CashKinds.h"
#include "bills/forms/BillGrid.h"
#include "bills/forms/LookupEdit.h"
#include "db/Messages.h"
#include "framework/forms/FormRegistry.h"

#include <QAction>
#include <QLineEdit>

namespace jxc {

TfrmBankInOut::TfrmBankInOut(QWidget* parent) : TfrmBill(bankInOutKind(), parent) {
    setObjectName(QStringLiteral("TfrmBankInOut"));
    Label3()->setText(QStringLiteral("银行存取款"));
    DetailViewID.clear(); // no lines
    m_outBank = addLookupEditor(QStringLiteral("支出帐户："), 6, QStringLiteral("OutBankName"), 1, 0);
    m_inBank = addLookupEditor(QStringLiteral("收入帐户："), 6, QStringLiteral("InBankName"), 1, 1);
    m_amount = new QLineEdit(this);
    m_amount->setObjectName(QStringLiteral("dbeAmount"));
    addHeadEditor(QStringLiteral("金　　额："), m_amount, QStringLiteral("Amount"), 1, 2);
    const CashHeadTail tail = addCashHeadTail(*this, 2);
    m_checkNo = tail.checkNo;
    m_employ = tail.employ;
    m_memo = tail.memo;
    setHeadTabOrder({m_outBank, m_inBank, m_amount, m_checkNo, m_employ, m_memo});
    // Red reversal and line deletion are hidden: a transfer has no lines to delete, and the bill
    // kinds list gives BankInOut no reversal.
    action(QStringLiteral("acMakeRed"))->setVisible(false);
    action(QStringLiteral("acDelLine"))->setVisible(false);
    gdDetail()->setEnabled(false);
    gdDetail()->hide(); // a transfer is its head alone
}

void TfrmBankInOut::acNewExecute() {
    TfrmBill::acNewExecute();
    m_outBank->setFocus();
}

void TfrmBankInOut::SetBillState(BillState state) {
    TfrmBill::SetBillState(state);
    // This runs after the base state change, so whatever that change enables, the grid ends each
    // state change disabled.
    gdDetail()->setEnabled(false);
}

void TfrmBankInOut::acSearchExecute() {
    BillDocument* doc = document();
    // Searching returns at once unless the form is browsing, so a bill being edited or added is
    // not replaced by the found one.
    if (!doc || billState() != BillState::Browse) return;
    const QString number =
        SearchBills(this, doc->connection(), QStringLiteral("TfrmBankInOutList"), m_condition);
    // An empty number means the list was left without a choice, and the shown bill stays.
    if (!number.isEmpty()) showBill(number);
}

void TfrmBankInOut::PrintMenuClick(QAction* menuItem) {
    BillDocument* doc = document();
    // Printing needs a loaded bill. Without one it only shows the message and returns.
    if (!doc || !doc->hasBill()) {
        ShowMsg(QStringLiteral("没有可打印的数据！ "));
        return;
    }
    PrintWithTemplate(menuItem);
}

printing::BillTemplateSpec TfrmBankInOut::billTemplateSpec() const {
    return cashTemplateSpec(billKind().moduleCode);
}

void registerCashForms() {
    registerFormClass<TfrmExpense>(QStringLiteral("TfrmExpense"));
    registerFormClass<TfrmIncome>(QStringLiteral("TfrmIncome"));
    registerFormClass<TfrmBankInOut>(QStringLiteral("TfrmBankInOut"));
}

} // namespace jxc
