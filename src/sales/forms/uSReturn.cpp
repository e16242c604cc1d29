/*
 * Builds the sales return form. The return base gets sales captions, and the spare tbAA button
 * picks up lines from one of the client's sales.
 */
#include "uSReturn.h"

#include "bills/engine/SalesKinds.h"
#include "bills/engine/SalesPickUp.h"
#include "bills/lists/TfrmSaleList.h"

#include <QToolButton>

namespace jxc {

TfrmSReturn::TfrmSReturn(QWidget* parent)
    : TReturnBill(salesReturnKind(), QStringLiteral("销 售 退 货 单"), QStringLiteral("TfrmSReturnBillList"),
                  {QStringLiteral("收货仓库："), QStringLiteral("付款方式："), QStringLiteral("付款帐户："),
                   QStringLiteral("冲应收款")},
                  parent) {
    setObjectName(QStringLiteral("TfrmSReturn"));
    setSpareButton(tbAA(), QStringLiteral("选销售单"));
    connect(tbAA(), &QToolButton::clicked, this, &TfrmSReturn::tbAAClick);
}

void TfrmSReturn::tbAAClick() {
    // Refuses when the bill isn't being edited or no client is chosen.
    if (!mayPickUp(QStringLiteral("单据不是在编辑状态，不能选择销售单！"))) return;
    BillDocument* doc = document();
    const QString sale = TfrmSaleList::choose(this, doc->connection(), clientId());
    // An empty number means the choice was cancelled.
    if (sale.isEmpty()) return;
    PickUpSale(*doc, sale);
    // The form is told the lines changed so its footer and grid can follow the pick-up.
    linesChanged();
}

} // namespace jxc
