/*
 * Builds the sales order form on the shared sales bill. It adds delivery date, place, an "end"
 * checkbox and a finished stamp. The stamp is refreshed after each head open and hidden for a new
 * order.
 */
#include "uSOrder.h"

#include "bills/engine/SalesKinds.h"
#include "bills/forms/LookupEdit.h"
#include "bills/forms/StampLabel.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>

namespace jxc {

TfrmSOrder::TfrmSOrder(QWidget* parent)
    : TfrmSalesBill(salesOrderKind(), QStringLiteral("销 售 订 单"), QStringLiteral("TfrmSOrderBillList"), parent),
      m_editors(addOrderEditors(QStringLiteral("dbeTakeDate"), QStringLiteral("dbeTakePlace"))) {
    setObjectName(QStringLiteral("TfrmSOrder"));
    // The acMakeRed action is hidden on orders.
    action(QStringLiteral("acMakeRed"))->setVisible(false);
    setHeadTabOrder({m_partner, m_editors.deliveryDate, m_editors.place, m_exeMan, m_memo, m_editors.isEnd});
}

void TfrmSOrder::dtsMasterAfterOpen() {
    TfrmSalesBill::dtsMasterAfterOpen();
    // The stamp is updated after the base has loaded the head.
    showOrderFinished(m_editors.finished);
}

void TfrmSOrder::acNewExecute() {
    TfrmSalesBill::acNewExecute();
    // A new order never shows the finished stamp.
    m_editors.finished->hide();
    m_partner->setFocus();
}

} // namespace jxc
