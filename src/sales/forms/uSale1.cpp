/*
 * Builds the credit sale form. On top of the shared sale bill it adds payment terms, the total
 * editor, the client's arrears and a "charged" stamp, plus tools to pick up an order and to start
 * a receipt. After InitForm, an observer on the head data set re-runs dbeClientNameChange on row
 * changes and resets. That method caches the shown client, refreshes the arrears, and while
 * editing fills TermDays from the client. Opening a head clears the cache and re-evaluates the
 * stamp.
 */
#include "uSale1.h"

#include "bills/engine/SalesKinds.h"
#include "bills/engine/SalesPickUp.h"
#include "bills/forms/LookupEdit.h"
#include "bills/forms/StampLabel.h"
#include "bills/lists/TfrmOrderList.h"
#include "db/Connection.h"
#include "db/Messages.h"
#include "framework/forms/CommonBase.h"
#include "framework/forms/FormRegistry.h"
#include "sales/SalesRules.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include <memory>

namespace jxc {

TfrmSale1::TfrmSale1(QWidget* parent)
    : TfrmSaleBill(creditSaleKind(), QStringLiteral("销 售 单"), QStringLiteral("TfrmSale1BillList"),
                   QStringLiteral("查看库存及成本价"), parent) {
    setObjectName(QStringLiteral("TfrmSale1"));
    m_termDays = new QLineEdit(this);
    m_termDays->setObjectName(QStringLiteral("dbeTermDays"));
    addHeadEditor(QStringLiteral("收款期限："), m_termDays, QStringLiteral("TermDays"), 2, 0);
    headLayout()->addWidget(new QLabel(QStringLiteral("天"), pnlHead()), 2, 2);
    addAmountEditor(QStringLiteral("总金额："), 2, 2);
    addHeadEditor(QStringLiteral("备　　注："), m_memo, QStringLiteral("Memo"), 3, 0, 3);
    auto* arrearCaption = new QLabel(QStringLiteral("客户欠款："), pnlHead());
    arrearCaption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    headLayout()->addWidget(arrearCaption, 1, 6);
    // Shows "0.00" until a client is looked up.
    m_arrear = new QLabel(QStringLiteral("0.00"), pnlHead());
    m_arrear->setObjectName(QStringLiteral("lblClientArrear"));
    headLayout()->addWidget(m_arrear, 1, 7);
    m_charged = new StampLabel(QStringLiteral("已收款"), pnlHead());
    m_charged->setObjectName(QStringLiteral("imgIsCharge"));
    m_charged->hide();
    // The stamp spans two rows and two columns and stays hidden until a charged sale is opened.
    headLayout()->addWidget(m_charged, 2, 6, 2, 2);

    setSpareButton(tbAA(), QStringLiteral("取订单"));
    setSpareButton(tbBB(), QStringLiteral("凭证"), false);
    setSpareButton(tbCC(), QStringLiteral("收款"));
    connect(tbAA(), &QToolButton::clicked, this, &TfrmSale1::tbAAClick);
    connect(tbCC(), &QToolButton::clicked, this, &TfrmSale1::tbCCClick);
    setHeadTabOrder({m_partner, m_store, m_exeMan, m_termDays, m_memo});
}

TfrmSale1::~TfrmSale1() {
    // The observer is removed so that the head's later changes can't call into a destroyed form.
    if (DataSet* head = dtsMaster()) head->removeObserver(m_observer);
}

// The observer is added after the base InitForm, because dtsMaster may not exist before it.
void TfrmSale1::InitForm() {
    TfrmSaleBill::InitForm();
    if (DataSet* head = dtsMaster())
        m_observer = head->addObserver([this](const DataSetChange& change) {
            if (change.kind == DataSetChange::RowChanged || change.kind == DataSetChange::Reset)
                dbeClientNameChange();
        });
}

void TfrmSale1::dbeClientNameChange() {
    const DataSet* head = dtsMaster();
    const int client = clientId();
    // Repeated notifications for the same client change nothing, so a TermDays value typed over is
    // not overwritten on every row change.
    if (QVariant(client) == m_shownClient) return;
    m_shownClient = client;
    BillDocument* doc = document();
    if (!doc) return;
    // The arrears are shown even while browsing; client 0 shows "0.00".
    m_arrear->setText(ClientArrearText(doc->connection(), client));
    if (client == 0 || !doc->isEditing() || !head) return;
    const QVariant days = ClientTermDays(doc->connection(), client);
    // An unknown client leaves TermDays as it is.
    if (!days.isValid()) return;
    DataSet* edited = dtsMaster();
    // A browsing head is put into edit so the assignment can be made.
    if (edited->State() == DataSetState::Browse) edited->Edit();
    edited->FieldByName(QStringLiteral("TermDays")).setValue(days);
}

void TfrmSale1::dtsMasterAfterOpen() {
    TfrmSaleBill::dtsMasterAfterOpen();
    // Clearing the cache forces the arrears to be queried again even when the reopened bill has
    // the same client.
    m_shownClient = QVariant();
    dbeClientNameChange();
    const DataSet* head = dtsMaster();
    m_charged->setVisible(head && SaleIsCharged(*head));
}

void TfrmSale1::SetBillState(BillState state) {
    TfrmSaleBill::SetBillState(state);
    // Picking up an order is possible only while editing; a receipt only while browsing a saved
    // bill.
    tbAA()->setEnabled(state != BillState::Browse);
    tbCC()->setEnabled(state == BillState::Browse);
}

void TfrmSale1::acNewExecute() {
    TfrmSaleBill::acNewExecute();
    m_charged->hide();
    m_partner->setFocus();
}

void TfrmSale1::tbAAClick() {
    if (!mayPickUp(QStringLiteral("单据不是在编辑状态，不能选择订单！"))) return;
    BillDocument* doc = document();
    const QString order = TfrmOrderList::choose(this, doc->connection(), OrderListKind::Sale, clientId());
    if (order.isEmpty()) return;
    {
        // The order's salesman is copied as it stands, not looked up again.
        HeadLookups::Mute mute(*headLookups());
        PickUpSalesOrder(*doc, order);
    }
    linesChanged();
}

void TfrmSale1::tbCCClick() {
    BillDocument* doc = document();
    if (!doc) return;
    // An enabled Save means unsaved changes, so the receipt would see stale amounts.
    if (action(QStringLiteral("acSave"))->isEnabled()) {
        ShowMsg(QStringLiteral("销售单没有保存！不能进行收款。"));
        return;
    }
    const QString billNo = doc->billNo();
    if (billNo.isEmpty()) return;
    Connection& conn = doc->connection();
    if (!SaleHasOpenAmount(conn, billNo)) {
        ShowMsg(QStringLiteral("该销售单已收完款！"));
        return;
    }
    // The receipt form reads the sale to settle from its "SaleBillNo" property.
    std::unique_ptr<TfrmCommonBase> charge(FormRegistry::instance().create(QStringLiteral("TfrmCharge"), this));
    // Without a registered TfrmCharge class, nothing happens.
    if (!charge) return;
    charge->setProperty("SaleBillNo", billNo);
    // The receipt works on the bill's own connection.
    charge->AssignConnection(&conn);
    charge->exec();
    // The receipt form is destroyed before the bill is reloaded.
    charge.reset();
    showBill(CurrentKey); // received amounts changed
}

} // namespace jxc
