/*
 * The purchase bill form. It places the store look-up, the memo and a hidden paid-in-full stamp on
 * the head panel, and wires two spare buttons. One picks up a supplier's purchase order into the
 * edited bill. The other opens the payment form for a stored bill. SetBillState enables the
 * pick-up only while editing and the payment only while browsing. After the master opens, stored
 * lines get their expected profit rewritten, and the stamp shows whether the bill is settled in
 * full.
 */
#include "uBuy.h"

#include "PurchaseDialogs.h"

#include "bills/engine/LineIteration.h"
#include "bills/engine/PurchaseKinds.h"
#include "bills/engine/PurchasePickUp.h"
#include "bills/engine/SettlementKinds.h"
#include "bills/forms/BillGrid.h"
#include "bills/forms/LookupEdit.h"
#include "bills/forms/StampLabel.h"
#include "db/Connection.h"
#include "db/Messages.h"
#include "framework/forms/CommonBase.h"
#include "framework/forms/FormRegistry.h"

#include <QAction>
#include <QGridLayout>
#include <QLineEdit>
#include <QToolButton>

#include <memory>

namespace jxc {

TfrmBuy::TfrmBuy(QWidget* parent)
    : TfrmPurchaseBill(purchaseKind(), QStringLiteral("进 货 单"), QStringLiteral("TfrmBuyBillList"),
                       parent) {
    setObjectName(QStringLiteral("TfrmBuy"));
    m_store = addLookupEditor(QStringLiteral("仓　　库："), 3, QStringLiteral("StoreName"), 0, 2);
    addHeadEditor(QStringLiteral("备　　注："), m_memo, QStringLiteral("Memo"), 2, 0, 3);
    m_paid = new StampLabel(QStringLiteral("已付款"), pnlHead());
    m_paid->setObjectName(QStringLiteral("imgIsPay"));
    m_paid->hide();
    // The stamp sits at row 0, column 7, and spans three rows and one column beside the head
    // editors.
    headLayout()->addWidget(m_paid, 0, 7, 3, 1);

    setSpareButton(tbAA(), QStringLiteral("选订单"));
    setSpareButton(tbBB(), QStringLiteral("付款"));
    connect(tbAA(), &QToolButton::clicked, this, &TfrmBuy::tbAAClick);
    connect(tbBB(), &QToolButton::clicked, this, &TfrmBuy::tbBBClick);
    addLookMenus();
    setHeadTabOrder({m_supplier, m_store, m_exeMan, m_memo});
}

void TfrmBuy::dtsMasterAfterOpen() {
    TfrmPurchaseBill::dtsMasterAfterOpen();
    // The expected profit of the stored lines, from their own sale price.
    if (BillDocument* doc = document(); doc && doc->state() == BillState::Browse) {
        // The line rules stay muted for the writes below, so storing the profit changes nothing
        // else on the line.
        LineRules::Mute mute(doc->rules());
        forEachLine(doc->lines(), [](DataSet& ds) {
            // Lines that are not goods, and a data set with no PPrice column, are passed over with
            // true, as if written.
            if (!BillDocument::isGoodsLine(ds) || !ds.FindField(QStringLiteral("PPrice"))) return true;
            auto num = [&](const char* name) { return ds.FieldByName(QLatin1String(name)).AsFloat(); };
            // For example, SPrice1 10, Price 7 and Quantity 4 store PPrice (10-7)*4 = 12. A
            // failing Edit, setValue or Post makes that line return false.
            return ds.Edit() &&
                   ds.FieldByName(QStringLiteral("PPrice"))
                       .setValue((num("SPrice1") - num("Price")) * num("Quantity")) &&
                   ds.Post();
        });
    }
    const DataSet* head = dtsMaster();
    bool paid = false;
    // An empty head, or one still being inserted, is a new bill and is never stamped as paid.
    if (head && !head->IsEmpty() && head->State() != DataSetState::Insert) paid = settledInFull(*head);
    m_paid->setVisible(paid);
}

void TfrmBuy::SetBillState(BillState state) {
    TfrmPurchaseBill::SetBillState(state);
    // Picking up an order needs an editable bill, while paying needs a stored bill that is being
    // browsed.
    tbAA()->setEnabled(state != BillState::Browse);
    tbBB()->setEnabled(state == BillState::Browse);
}

void TfrmBuy::acNewExecute() {
    TfrmPurchaseBill::acNewExecute();
    m_paid->hide();
    m_supplier->setFocus();
}

void TfrmBuy::tbAAClick() {
    BillDocument* doc = document();
    if (!doc) return;
    if (gdDetail()->isReadOnly()) {
        ShowMsg(QStringLiteral("单据不是在编辑状态，不能选择订单！"));
        return;
    }
    const int supplier = supplierId();
    if (supplier == 0) {
        ShowMsg(QStringLiteral("请先输入供应商！"));
        return;
    }
    const QString order = choosePurchaseOrder(this, doc->connection(), supplier);
    if (order.isEmpty()) return;
    {
        // The order's salesman is copied as it stands, not looked up again.
        HeadLookups::Mute mute(*headLookups());
        PickUpOrder(*doc, order);
    }
    linesChanged();
}

void TfrmBuy::tbBBClick() {
    BillDocument* doc = document();
    if (!doc) return;
    // An enabled save action means there are unsaved changes, so a payment would settle a bill
    // that differs from the stored one.
    if (action(QStringLiteral("acSave"))->isEnabled()) {
        ShowMsg(QStringLiteral("进货单没有保存！不能进行收款。"));
        return;
    }
    const QString billNo = doc->billNo();
    if (billNo.isEmpty()) return;
    Connection& conn = doc->connection();
    // The open amount is checked on the stored bill number under the payment kind's settlement
    // terms. Nothing open means there is nothing to pay.
    if (!hasOpenAmount(conn, *settlementTerms(paymentKind()), billNo)) {
        ShowMsg(QStringLiteral("该进货单已付完款！"));
        return;
    }
    // The payment form reads the purchase to settle from its "BuyBillNo" property.
    std::unique_ptr<TfrmCommonBase> pay(FormRegistry::instance().create(QStringLiteral("TfrmPay"), this));
    // If no form was created, the click ends quietly.
    if (!pay) return;
    pay->setProperty("BuyBillNo", billNo);
    pay->AssignConnection(&conn);
    pay->exec();
    // The payment form is destroyed before the bill is reloaded by its current key, so the amounts
    // and the stamp shown are re-read after the payment.
    pay.reset();
    showBill(CurrentKey); // paid amounts changed
}

} // namespace jxc
