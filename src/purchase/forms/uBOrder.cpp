/*
 * The purchase order form. It adds the delivery date, delivery place and ended editors, and the
 * finished stamp, which is shown after each open and hidden on a new order. The spare toolbar
 * button becomes 查供货 and is enabled only in edit state. The make-red action is hidden. 查供货 needs a
 * chosen supplier, removes blank lines before opening the dialog and refreshes the lines
 * afterwards.
 */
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
    // Only the delivery editors' object names are given here; the returned editors are kept in
    // members.
    const OrderEditors e = addOrderEditors(QStringLiteral("dbeReceiveDate"), QStringLiteral("dbeReceivePlace"));
    m_deliveryDate = e.deliveryDate;
    m_place = e.place;
    m_isEnd = e.isEnd;
    m_finished = e.finished;

    setSpareButton(tbAA(), QStringLiteral("查供货"));
    connect(tbAA(), &QToolButton::clicked, this, &TfrmBOrder::tbAAClick);
    // Orders don't offer the make-red action.
    action(QStringLiteral("acMakeRed"))->setVisible(false);
    addLookMenus();
    setHeadTabOrder({m_supplier, m_deliveryDate, m_place, m_exeMan, m_memo, m_isEnd});
}

void TfrmBOrder::dtsMasterAfterOpen() {
    TfrmPurchaseBill::dtsMasterAfterOpen();
    // The stamp is set after the base has opened the master, so it reflects the loaded order.
    showOrderFinished(m_finished);
}

void TfrmBOrder::SetBillState(BillState state) {
    TfrmPurchaseBill::SetBillState(state);
    // Leaving edit state disables 查供货, since it appends lines.
    tbAA()->setEnabled(state == BillState::Edit);
}

void TfrmBOrder::acNewExecute() {
    TfrmPurchaseBill::acNewExecute();
    // A new order is never finished, so the stamp is hidden and focus goes to the supplier.
    m_finished->hide();
    m_supplier->setFocus();
}

void TfrmBOrder::tbAAClick() {
    BillDocument* doc = document();
    // The state is checked again because tbAAClick is public and can be called outside the button.
    if (!doc || billState() != BillState::Edit) return;
    const int supplier = supplierId();
    if (supplier == 0) {
        ShowMsg(QStringLiteral("请选择供应商！"));
        m_supplier->setFocus();
        return;
    }
    // Blank lines are removed so appended lines follow the last real one; linesChanged runs
    // whether or not the dialog added anything.
    doc->deleteBlankLines();
    runSupplierGoods(this, doc->connection(), *doc, supplier);
    linesChanged();
}

} // namespace jxc
