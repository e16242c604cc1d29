/*
 * The purchase return bill form: a return bill on the purchase return kind whose spare toolbar
 * button, while the bill is being edited and a supplier is set, lets the user choose one of that
 * supplier's purchases and picks its lines up into the edited document.
 */
#include "uBReturn.h"

#include "PurchaseDialogs.h"

#include "bills/engine/PurchaseKinds.h"
#include "bills/engine/PurchasePickUp.h"
#include "bills/forms/BillGrid.h"
#include "db/Messages.h"

#include <QToolButton>

namespace jxc {

TfrmBReturn::TfrmBReturn(QWidget* parent)
    : TReturnBill(purchaseReturnKind(), QStringLiteral("进 货 退 货 单"), QStringLiteral("TfrmBReturnBillList"),
                  {QStringLiteral("仓　　库："), QStringLiteral("收款方式："), QStringLiteral("收款帐户："),
                   QStringLiteral("冲应付款")},
                  parent) {
    setObjectName(QStringLiteral("TfrmBReturn"));
    setSpareButton(tbAA(), QStringLiteral("选进货单"));
    connect(tbAA(), &QToolButton::clicked, this, &TfrmBReturn::tbAAClick);
}

void TfrmBReturn::tbAAClick() {
    BillDocument* doc = document();
    if (!doc) return;
    // A read-only detail grid means the bill is not being edited, so nothing may be picked up into
    // it.
    if (gdDetail()->isReadOnly()) {
        ShowMsg(QStringLiteral("单据不是在编辑状态，不能选择进货单！"));
        return;
    }
    const int supplier = supplierId();
    if (supplier == 0) {
        ShowMsg(QStringLiteral("请先输入供应商！"));
        return;
    }
    const QString buy = choosePurchase(this, doc->connection(), supplier);
    // An empty number means no purchase was chosen, and the bill is left untouched.
    if (buy.isEmpty()) return;
    PickUpBuy(*doc, buy);
    // Called after the pick-up so the form can react to the lines that were just added.
    linesChanged();
}

} // namespace jxc
