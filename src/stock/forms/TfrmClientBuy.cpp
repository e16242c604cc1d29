/*
 * Sets up the client purchase form on the generic bill form. The head has client, dealer, purchase
 * date and memo editors, each bound to its column. The toolbar loses search, print and reversal,
 * and a new bill starts with the cursor on the client.
 */
#include "TfrmClientBuy.h"

#include "bills/engine/StockInOutKinds.h"
#include "bills/forms/LookupEdit.h"

#include <QAction>
#include <QDateEdit>
#include <QLineEdit>
#include <QToolBar>

namespace jxc {

TfrmClientBuy::TfrmClientBuy(QWidget* parent) : TfrmBill(clientBuyKind(), parent) {
    setObjectName(QStringLiteral("TfrmClientBuy"));
    Label3()->setText(QStringLiteral("客户购买登记"));
    m_client = addLookupEditor(QStringLiteral("客　　户："), 1, QStringLiteral("ClientName"), 1, 0, 2);
    m_dealer = addLookupEditor(QStringLiteral("经 销 商："), 13, QStringLiteral("DealerName"), 1, 2);
    m_buyDate = new QDateEdit(this);
    m_buyDate->setObjectName(QStringLiteral("dbeBuyDate"));
    m_buyDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    m_buyDate->setCalendarPopup(true);
    // The minimum date, 1900-01-01, is displayed as a single space instead of a date.
    m_buyDate->setSpecialValueText(QStringLiteral(" "));
    m_buyDate->setMinimumDate(QDate(1900, 1, 1));
    addHeadEditor(QStringLiteral("购买日期："), m_buyDate, QStringLiteral("BuyDate"), 0, 2);
    m_memo = new QLineEdit(this);
    m_memo->setObjectName(QStringLiteral("dbeMemo"));
    addHeadEditor(QStringLiteral("备　　注："), m_memo, QStringLiteral("Memo"), 2, 0, 3);
    // A record only: nothing to search, print or reverse.
    for (const char* name : {"acSearch", "acPrint", "acMakeRed"})
        action(QLatin1String(name))->setVisible(false);
    // The separator is hidden only when the toolbar has one with that object name; if none is
    // found, nothing happens.
    if (QAction* sep = tlbFunction()->findChild<QAction*>(QStringLiteral("tbtSep5"))) sep->setVisible(false);
    setHeadTabOrder({m_client, m_dealer, m_buyDate, m_memo});
}

void TfrmClientBuy::acNewExecute() {
    // The base creates the new bill first; focus moves only after that.
    TfrmBill::acNewExecute();
    m_client->setFocus();
}

} // namespace jxc
