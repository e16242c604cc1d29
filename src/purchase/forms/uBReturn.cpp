#include "uBReturn.h"

#include "PurchaseDialogs.h"

#include "bills/engine/PurchaseKinds.h"
#include "bills/engine/PurchasePickUp.h"
#include "bills/forms/BillGrid.h"
#include "bills/forms/LookupEdit.h"
#include "db/Messages.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>

namespace jxc {

TfrmBReturn::TfrmBReturn(QWidget* parent)
    : TfrmPurchaseBill(purchaseReturnKind(), QStringLiteral("进 货 退 货 单"),
                       QStringLiteral("TfrmBReturnBillList"), parent) {
    setObjectName(QStringLiteral("TfrmBReturn"));
    m_store = addLookupEditor(QStringLiteral("仓　　库："), 3, QStringLiteral("StoreName"), 0, 2);

    m_rCash = new QWidget(pnlHead());
    m_rCash->setObjectName(QStringLiteral("rdgRCash"));
    auto* box = new QHBoxLayout(m_rCash);
    box->setContentsMargins(0, 0, 0, 0);
    m_cash = new QRadioButton(QStringLiteral("退现款"), m_rCash);
    m_offset = new QRadioButton(QStringLiteral("冲应付款"), m_rCash);
    box->addWidget(m_cash);
    box->addWidget(m_offset);
    m_group = new QButtonGroup(this);
    m_group->addButton(m_cash, 1);
    m_group->addButton(m_offset, 0);
    auto* kindLabel = new QLabel(QStringLiteral("退款方式："), pnlHead());
    kindLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    headLayout()->addWidget(kindLabel, 2, 0);
    headLayout()->addWidget(m_rCash, 2, 1);
    connect(m_group, &QButtonGroup::idClicked, this, [this](int id) { chooseRCash(id); });

    m_payType = addLookupEditor(QStringLiteral("收款方式："), 5, QStringLiteral("PayTypeName"), 2, 1);
    m_bank = addLookupEditor(QStringLiteral("收款帐户："), 6, QStringLiteral("BankName"), 2, 2);
    m_checkNo = new QLineEdit(this);
    m_checkNo->setObjectName(QStringLiteral("dbeCheckNo"));
    addHeadEditor(QStringLiteral("票　　号："), m_checkNo, QStringLiteral("CheckNo"), 3, 0);
    addHeadEditor(QStringLiteral("备　　注："), m_memo, QStringLiteral("Memo"), 3, 1, 2);

    setSpareButton(tbAA(), QStringLiteral("选进货单"));
    connect(tbAA(), &QToolButton::clicked, this, &TfrmBReturn::tbAAClick);
    m_rCash->setEnabled(false);
    setHeadTabOrder({m_supplier, m_store, m_cash, m_offset, m_payType, m_bank, m_checkNo, m_exeMan, m_memo});
}

TfrmBReturn::~TfrmBReturn() {
    if (DataSet* head = dtsMaster()) head->removeObserver(m_observer);
}

void TfrmBReturn::InitForm() {
    TfrmPurchaseBill::InitForm();
    if (DataSet* head = dtsMaster())
        m_observer = head->addObserver([this](const DataSetChange&) { showRCash(); });
    showRCash();
}

// The radio buttons show the head's refund kind.
void TfrmBReturn::showRCash() {
    const DataSet* head = dtsMaster();
    const Field* f =
        head && head->Active() && !head->IsEmpty() ? head->FindField(QStringLiteral("IsRCash")) : nullptr;
    const int kind = f && !f->IsNull() ? int(f->AsInteger()) : -1;
    m_group->setExclusive(false);
    m_cash->setChecked(kind == 1);
    m_offset->setChecked(kind == 0);
    m_group->setExclusive(true);
    if (!m_showing) {
        m_showing = true;
        rdgRCashChange();
        m_showing = false;
    }
}

void TfrmBReturn::chooseRCash(int isRCash) {
    DataSet* head = dtsMaster();
    if (!head || billState() != BillState::Edit) return;
    if (head->State() == DataSetState::Browse) head->Edit();
    head->FieldByName(QStringLiteral("IsRCash")).setValue(isRCash);
    rdgRCashChange();
}

void TfrmBReturn::rdgRCashChange() {
    const bool cash = m_cash->isChecked();
    for (QWidget* editor : {static_cast<QWidget*>(m_payType), static_cast<QWidget*>(m_bank),
                            static_cast<QWidget*>(m_checkNo)}) {
        editor->setVisible(cash);
        if (QLabel* label = headLabel(editor)) label->setVisible(cash);
    }
    DataSet* head = dtsMaster();
    if (cash || !head || billState() != BillState::Edit || !m_offset->isChecked()) return;
    HeadLookups::Mute mute(*headLookups());
    if (head->State() == DataSetState::Browse) head->Edit();
    for (const char* id : {"PayTypeId", "BankId"})
        head->FieldByName(QLatin1String(id)).setValue(QVariant());
    for (const char* text : {"PayTypeName", "BankName", "CheckNo"})
        if (Field* f = head->FindField(QLatin1String(text))) f->setValue(QString());
}

void TfrmBReturn::dtsMasterAfterOpen() {
    TfrmPurchaseBill::dtsMasterAfterOpen();
    showRCash();
}

void TfrmBReturn::SetBillState(BillState state) {
    TfrmPurchaseBill::SetBillState(state);
    // The refund kind of a stored return cannot change.
    m_rCash->setEnabled(state == BillState::Edit && IsNewBill());
}

void TfrmBReturn::acNewExecute() {
    TfrmPurchaseBill::acNewExecute();
    showRCash();
    m_supplier->setFocus();
}

void TfrmBReturn::tbAAClick() {
    BillDocument* doc = document();
    if (!doc) return;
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
    if (buy.isEmpty()) return;
    PickUpBuy(*doc, buy);
    linesChanged();
}

} // namespace jxc
