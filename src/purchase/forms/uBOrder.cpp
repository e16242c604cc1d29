#include "uBOrder.h"

#include "PurchaseDialogs.h"

#include "bills/engine/PurchaseKinds.h"
#include "bills/forms/LookupEdit.h"
#include "bills/forms/StampLabel.h"
#include "db/Messages.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLineEdit>
#include <QToolButton>

namespace jxc {

TfrmBOrder::TfrmBOrder(QWidget* parent)
    : TfrmPurchaseBill(purchaseOrderKind(), QStringLiteral("进 货 订 单"),
                       QStringLiteral("TfrmBOrderBillList"), parent) {
    setObjectName(QStringLiteral("TfrmBOrder"));
    m_deliveryDate = new QDateEdit(this);
    m_deliveryDate->setObjectName(QStringLiteral("dbeReceiveDate"));
    m_deliveryDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    m_deliveryDate->setCalendarPopup(true);
    m_deliveryDate->setSpecialValueText(QStringLiteral(" "));
    m_deliveryDate->setMinimumDate(QDate(1900, 1, 1));
    addHeadEditor(QStringLiteral("交货日期："), m_deliveryDate, QStringLiteral("DeliveryDate"), 0, 2);
    m_place = new QLineEdit(this);
    m_place->setObjectName(QStringLiteral("dbeReceivePlace"));
    addHeadEditor(QStringLiteral("交货地点："), m_place, QStringLiteral("DPlace"), 2, 0);
    addHeadEditor(QStringLiteral("备　　注："), m_memo, QStringLiteral("Memo"), 2, 1);
    m_isEnd = new QCheckBox(QStringLiteral("订单终止执行"), this);
    m_isEnd->setObjectName(QStringLiteral("chkIsEnd"));
    addHeadEditor(QString(), m_isEnd, QStringLiteral("IsEnd"), 2, 2);
    m_finished = new StampLabel(QStringLiteral("已完成"), pnlHead());
    m_finished->setObjectName(QStringLiteral("imgIsFinish"));
    m_finished->hide();
    headLayout()->addWidget(m_finished, 0, 7, 3, 1);

    setSpareButton(tbAA(), QStringLiteral("查供货"));
    connect(tbAA(), &QToolButton::clicked, this, &TfrmBOrder::tbAAClick);
    action(QStringLiteral("acMakeRed"))->setVisible(false);
    addLookMenus();
    setHeadTabOrder({m_supplier, m_deliveryDate, m_place, m_exeMan, m_memo, m_isEnd});
}

void TfrmBOrder::dtsMasterAfterOpen() {
    TfrmPurchaseBill::dtsMasterAfterOpen();
    const DataSet* head = dtsMaster();
    m_finished->setVisible(head && !head->IsEmpty() &&
                           head->FieldByName(QStringLiteral("IsFinish")).AsInteger() == 1);
}

void TfrmBOrder::SetBillState(BillState state) {
    TfrmPurchaseBill::SetBillState(state);
    tbAA()->setEnabled(state == BillState::Edit);
}

void TfrmBOrder::acNewExecute() {
    TfrmPurchaseBill::acNewExecute();
    m_finished->hide();
    m_supplier->setFocus();
}

void TfrmBOrder::tbAAClick() {
    BillDocument* doc = document();
    if (!doc || billState() != BillState::Edit) return;
    const int supplier = supplierId();
    if (supplier == 0) {
        ShowMsg(QStringLiteral("请选择供应商！"));
        m_supplier->setFocus();
        return;
    }
    doc->deleteBlankLines();
    runSupplierGoods(this, doc->connection(), *doc, supplier);
    linesChanged();
}

} // namespace jxc
