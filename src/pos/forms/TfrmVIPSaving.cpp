/*
 * Turns the generic bill form into a stored-value card top-up, using the bill kind from
 * vipSavingKind(). The head holds card, balance, amount, handler and memo, and the bill has no
 * detail lines. The constructor clears DetailViewID, hides the detail grid and the line,
 * red-reversal and search actions, and blanks the spare toolbar buttons. SetBillState disables the
 * grid and the balance again after every state change. vipSavingTemplateSpec supplies the default
 * print layout.
 */
#include "TfrmVIPSaving.h"

#include "bills/engine/VIPSavingKind.h"
#include "bills/forms/BillGrid.h"
#include "bills/forms/LookupEdit.h"
#include "framework/forms/FormRegistry.h"

#include <QAction>
#include <QDateEdit>
#include <QLineEdit>
#include <QToolButton>

namespace jxc {

namespace {

QLineEdit* lineEdit(QWidget* parent, const char* name) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    return e;
}

} // namespace

TfrmVIPSaving::TfrmVIPSaving(QWidget* parent) : TfrmBill(vipSavingKind(), parent) {
    setObjectName(QStringLiteral("TfrmVIPSaving"));
    setWindowTitle(QStringLiteral("会员卡充值"));
    Label3()->setText(QStringLiteral("会员卡充值"));
    DetailViewID.clear(); // no lines
    m_card = addLookupEditor(QStringLiteral("会员卡号："), 12, QStringLiteral("CardNo"), 1, 0);
    m_card->setObjectName(QStringLiteral("dbeCardNo"));
    m_card->editButton()->setShortcut(QKeySequence(QStringLiteral("Ctrl+Z")));
    // Qt::WidgetShortcut limits Ctrl+Z to the card's button instead of the whole window.
    m_card->editButton()->setShortcutContext(Qt::WidgetShortcut);
    m_balance = lineEdit(this, "dbeBAmount");
    addHeadEditor(QStringLiteral("卡内余额："), m_balance, QStringLiteral("BAmount"), 1, 1);
    m_amount = lineEdit(this, "dbeAmount");
    addHeadEditor(QStringLiteral("充值金额："), m_amount, QStringLiteral("Amount"), 1, 2);
    m_employ = addLookupEditor(QStringLiteral("经 手 人："), 9, QStringLiteral("EmployName"), 2, 0);
    m_employ->setObjectName(QStringLiteral("dbeEmployName"));
    m_memo = lineEdit(this, "dbeMemo");
    addHeadEditor(QStringLiteral("备　　注："), m_memo, QStringLiteral("Memo"), 2, 1, 2);
    // The balance is left out of the tab order because it is never typed.
    setHeadTabOrder({m_card, m_amount, m_employ, m_memo});
    // No red reversal, no lines, nothing to search.
    for (const char* name : {"acMakeRed", "acDelLine", "acSearch"})
        action(QLatin1String(name))->setVisible(false);
    for (QToolButton* spare : {tbAA(), tbBB(), tbCC()})
        setSpareButton(spare, {}, false);
    gdDetail()->setEnabled(false);
    gdDetail()->hide();
}

void TfrmVIPSaving::acNewExecute() {
    TfrmBill::acNewExecute();
    // After the base has set up the new bill, typing starts at the bill date.
    dbeBillDate()->setFocus();
}

void TfrmVIPSaving::SetBillState(BillState state) {
    // The base sets the editors for the new state first; these two are then disabled again,
    // whatever it chose.
    TfrmBill::SetBillState(state);
    gdDetail()->setEnabled(false);
    // The balance is the card's, never typed.
    m_balance->setEnabled(false);
}

printing::BillTemplateSpec TfrmVIPSaving::billTemplateSpec() const {
    return vipSavingTemplateSpec();
}

printing::BillTemplateSpec vipSavingTemplateSpec() {
    using printing::TemplateColumn;
    printing::BillTemplateSpec spec;
    spec.title = QStringLiteral("会员卡充值单");
    // BillDate prints as yyyy-mm-dd, and Amount with thousands separators and two decimals.
    spec.headFields = {TemplateColumn(QStringLiteral("BillNo"), QStringLiteral("单据编号")),
                       TemplateColumn(QStringLiteral("BillDate"), QStringLiteral("开单日期"), 25,
                                      QStringLiteral("yyyy-mm-dd")),
                       TemplateColumn(QStringLiteral("CardNo"), QStringLiteral("会员卡号")),
                       TemplateColumn(QStringLiteral("Amount"), QStringLiteral("充值金额"), 25,
                                      QStringLiteral("#,##0.00")),
                       TemplateColumn(QStringLiteral("EmployName"), QStringLiteral("经手人")),
                       TemplateColumn(QStringLiteral("Memo"), QStringLiteral("备注"))};
    spec.amountInWords = false; // no lines to total
    return spec;
}

void registerVIPSavingForms() {
    // FormRegistry creates the form by this class name.
    registerFormClass<TfrmVIPSaving>(QStringLiteral("TfrmVIPSaving"));
}

} // namespace jxc
