/*
 * Serves as the base of the purchase and sales bill forms. It adds the partner, salesman and memo
 * editors, keeps the search condition between searches, and opens the stock or recent-price
 * display for the grid's current line. currentGoods finds the goods item by moving the detail data
 * set to the grid's current row. The price display also needs a partner from the head. Double
 * clicks on Price or Name open displays only after addLookMenus has run. addOrderEditors lays out
 * the head of order bills.
 */
#include "TradeBill.h"

#include "TradeDialogs.h"

#include "bills/forms/BillGrid.h"
#include "bills/forms/LookupEdit.h"
#include "bills/forms/StampLabel.h"
#include "db/Messages.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>

namespace jxc {

TfrmTradeBill::TfrmTradeBill(const BillKind& kind, const QString& title, const QString& listClass,
                             const TradePartner& partner, QWidget* parent)
    : TfrmBill(kind, parent), m_partnerSpec(partner), m_listClass(listClass) {
    Label3()->setText(title);
    m_partner = addLookupEditor(partner.caption, partner.tag, partner.nameColumn, 1, 0, 2);
    m_exeMan = addLookupEditor(QStringLiteral("业 务 员："), 4, QStringLiteral("ExeManName"), 1, 2);
    // The memo editor is only created here; addOrderEditors or a return's constructor places it in
    // the head.
    m_memo = new QLineEdit(this);
    m_memo->setObjectName(QStringLiteral("dbeMemo"));
}

int TfrmTradeBill::partnerId() const {
    const DataSet* head = dtsMaster();
    const Field* f =
        head && head->Active() && !head->IsEmpty() ? head->FindField(m_partnerSpec.idColumn) : nullptr;
    // 0 means no partner: no head, an empty head, no id column or a null id.
    return f && !f->IsNull() ? int(f->AsInteger()) : 0;
}

void TfrmTradeBill::acSearchExecute() {
    // Searching works only while browsing.
    if (!document() || billState() != BillState::Browse) return;
    const QString number =
        searchTradeBills(this, document()->connection(), m_listClass, m_conditionSql, m_conditionCaption);
    if (!number.isEmpty()) showBill(number);
}

void TfrmTradeBill::addLookMenus(const QString& stockCaption, const QString& priceCaption) {
    ppmFunction()->addSeparator();
    m_lookStock = ppmFunction()->addAction(stockCaption, this, &TfrmTradeBill::mnuLookStockClick);
    m_lookStock->setObjectName(QStringLiteral("mnuLookStock"));
    m_lookStock->setShortcut(QKeySequence(QStringLiteral("Ctrl+K")));
    m_lookPrice = ppmFunction()->addAction(priceCaption, this, &TfrmTradeBill::mnuLookPriceClick);
    m_lookPrice->setObjectName(QStringLiteral("mnuLookPrice"));
    m_lookPrice->setShortcut(QKeySequence(QStringLiteral("Ctrl+B")));
    // The actions are also added to the form so Ctrl+K and Ctrl+B work while the menu is closed.
    addAction(m_lookStock);
    addAction(m_lookPrice);
}

bool TfrmTradeBill::currentGoods(int& goodsId, QString& name) {
    DataSet* lines = dtsDetail();
    if (!lines || !lines->Active() || lines->IsEmpty()) return false;
    // A negative row leaves the data set on its current record.
    const int row = gdDetail()->currentDataRow();
    if (row >= 0) lines->setCurrentRow(row);
    const Field& id = lines->FieldByName(QStringLiteral("GoodsId"));
    // A line whose GoodsId is null or 0 opens nothing.
    if (id.IsNull() || id.AsInteger() == 0) return false;
    goodsId = int(id.AsInteger());
    name = lines->FieldByName(QStringLiteral("Name")).AsString();
    return true;
}

void TfrmTradeBill::mnuLookStockClick() {
    int goodsId = 0;
    QString name;
    if (currentGoods(goodsId, name)) showStockAndCost(this, document()->connection(), goodsId, name);
}

void TfrmTradeBill::mnuLookPriceClick() {
    int goodsId = 0;
    QString name;
    if (!currentGoods(goodsId, name)) return;
    const int partner = partnerId();
    // Without a partner the bill's own message is shown instead of the display.
    if (partner == 0) {
        ShowMsg(m_partnerSpec.missing);
        return;
    }
    showHistoryPrice(this, document()->connection(), m_partnerSpec.priceKind, goodsId, partner);
}

void TfrmTradeBill::gdDetailDblClick(int row, const QString& fieldName) {
    TfrmBill::gdDetailDblClick(row, fieldName);
    // Without the look menus only the base handling runs; the field names are compared
    // case-insensitively.
    if (!m_lookStock) return;
    if (fieldName.compare(QStringLiteral("Price"), Qt::CaseInsensitive) == 0) mnuLookPriceClick();
    if (fieldName.compare(QStringLiteral("Name"), Qt::CaseInsensitive) == 0) mnuLookStockClick();
}

void TfrmTradeBill::linesChanged() {
    // Blank lines are padded again, then the footer is rebuilt.
    if (BillDocument* doc = document()) doc->padBlankLines();
    SetupFooter();
}

OrderEditors TfrmTradeBill::addOrderEditors(const QString& dateName, const QString& placeName) {
    OrderEditors e{};
    e.deliveryDate = new QDateEdit(this);
    e.deliveryDate->setObjectName(dateName);
    e.deliveryDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    e.deliveryDate->setCalendarPopup(true);
    // The special text, a space, shows when the value equals the minimum date, so an empty
    // delivery date looks blank.
    e.deliveryDate->setSpecialValueText(QStringLiteral(" "));
    e.deliveryDate->setMinimumDate(QDate(1900, 1, 1));
    addHeadEditor(QStringLiteral("交货日期："), e.deliveryDate, QStringLiteral("DeliveryDate"), 0, 2);
    e.place = new QLineEdit(this);
    e.place->setObjectName(placeName);
    addHeadEditor(QStringLiteral("交货地点："), e.place, QStringLiteral("DPlace"), 2, 0);
    addHeadEditor(QStringLiteral("备　　注："), m_memo, QStringLiteral("Memo"), 2, 1);
    e.isEnd = new QCheckBox(QStringLiteral("订单终止执行"), this);
    e.isEnd->setObjectName(QStringLiteral("chkIsEnd"));
    addHeadEditor(QString(), e.isEnd, QStringLiteral("IsEnd"), 2, 2);
    e.finished = new StampLabel(QStringLiteral("已完成"), pnlHead());
    e.finished->setObjectName(QStringLiteral("imgIsFinish"));
    e.finished->hide();
    // The stamp spans the first three head rows in column 7.
    headLayout()->addWidget(e.finished, 0, 7, 3, 1);
    return e;
}

void TfrmTradeBill::showOrderFinished(StampLabel* stamp) {
    const DataSet* head = dtsMaster();
    // Hidden when there is no head or it is empty.
    stamp->setVisible(head && !head->IsEmpty() && head->FieldByName(QStringLiteral("IsFinish")).AsInteger() == 1);
}

} // namespace jxc
