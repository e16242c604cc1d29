/*
 * Builds the cash-sale form on the shared sale bill. The constructor adds the payment-method,
 * account, check-number, total and memo editors to the head and sets the tab order through them. A
 * new bill then puts the cursor on the partner editor.
 */
#include "uSale2.h"

#include "bills/engine/SalesKinds.h"
#include "bills/forms/LookupEdit.h"

#include <QLineEdit>

namespace jxc {

TfrmSale2::TfrmSale2(QWidget* parent)
    : TfrmSaleBill(cashSaleKind(), QStringLiteral("现 款 销 售 单"), QStringLiteral("TfrmSale2BillList"),
                   QStringLiteral("查看库存及成本"), parent) {
    setObjectName(QStringLiteral("TfrmSale2"));
    m_payType = addLookupEditor(QStringLiteral("收款方式："), 5, QStringLiteral("PayTypeName"), 2, 0);
    m_bank = addLookupEditor(QStringLiteral("收款帐户："), 6, QStringLiteral("BankName"), 2, 1);
    m_checkNo = new QLineEdit(this);
    m_checkNo->setObjectName(QStringLiteral("dbeCheckNo"));
    addHeadEditor(QStringLiteral("票　　号："), m_checkNo, QStringLiteral("CheckNo"), 2, 2);
    addAmountEditor(QStringLiteral("总 金 额："), 3, 0);
    addHeadEditor(QStringLiteral("备　　注："), m_memo, QStringLiteral("Memo"), 3, 1, 2);
    // The Tab key walks the head in this order, from the partner through the payment details to
    // the memo.
    setHeadTabOrder({m_partner, m_store, m_exeMan, m_payType, m_bank, m_checkNo, m_memo});
}

void TfrmSale2::acNewExecute() {
    TfrmSaleBill::acNewExecute();
    // Focus moves only after the base has made the bill new, so typing starts with the client.
    m_partner->setFocus();
}

} // namespace jxc
