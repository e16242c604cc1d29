#include "PurchaseBill.h"

#include "PurchaseDialogs.h"
#include "PurchaseTemplates.h"

#include "bills/forms/BillGrid.h"
#include "bills/forms/LookupEdit.h"
#include "db/Messages.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>

namespace jxc {

TfrmPurchaseBill::TfrmPurchaseBill(const BillKind& kind, const QString& title, const QString& listClass,
                                   QWidget* parent)
    : TfrmBill(kind, parent), m_listClass(listClass) {
    Label3()->setText(title);
    m_supplier = addLookupEditor(QStringLiteral("供 应 商："), 2, QStringLiteral("SupplierName"), 1, 0, 2);
    m_exeMan = addLookupEditor(QStringLiteral("业 务 员："), 4, QStringLiteral("ExeManName"), 1, 2);
    m_memo = new QLineEdit(this);
    m_memo->setObjectName(QStringLiteral("dbeMemo"));
}

int TfrmPurchaseBill::supplierId() const {
    const DataSet* head = dtsMaster();
    const Field* f =
        head && head->Active() && !head->IsEmpty() ? head->FindField(QStringLiteral("SupplierId")) : nullptr;
    return f && !f->IsNull() ? int(f->AsInteger()) : 0;
}

void TfrmPurchaseBill::acSearchExecute() {
    if (!document() || billState() != BillState::Browse) return;
    const QString number =
        searchPurchaseBills(this, document()->connection(), m_listClass, m_conditionSql, m_conditionCaption);
    if (!number.isEmpty()) showBill(number);
}

void TfrmPurchaseBill::addLookMenus() {
    ppmFunction()->addSeparator();
    m_lookStock = ppmFunction()->addAction(QStringLiteral("查看库存及成本"), this,
                                           &TfrmPurchaseBill::mnuLookStockClick);
    m_lookStock->setObjectName(QStringLiteral("mnuLookStock"));
    m_lookStock->setShortcut(QKeySequence(QStringLiteral("Ctrl+K")));
    m_lookPrice = ppmFunction()->addAction(QStringLiteral("查看最近进货价"), this,
                                           &TfrmPurchaseBill::mnuLookPriceClick);
    m_lookPrice->setObjectName(QStringLiteral("mnuLookPrice"));
    m_lookPrice->setShortcut(QKeySequence(QStringLiteral("Ctrl+B")));
    addAction(m_lookStock);
    addAction(m_lookPrice);
}

bool TfrmPurchaseBill::currentGoods(int& goodsId, QString& name) {
    DataSet* lines = dtsDetail();
    if (!lines || !lines->Active() || lines->IsEmpty()) return false;
    const int row = gdDetail()->currentDataRow();
    if (row >= 0) lines->setCurrentRow(row);
    const Field& id = lines->FieldByName(QStringLiteral("GoodsId"));
    if (id.IsNull() || id.AsInteger() == 0) return false;
    goodsId = int(id.AsInteger());
    name = lines->FieldByName(QStringLiteral("Name")).AsString();
    return true;
}

void TfrmPurchaseBill::mnuLookStockClick() {
    int goodsId = 0;
    QString name;
    if (currentGoods(goodsId, name)) showStockAndCost(this, document()->connection(), goodsId, name);
}

void TfrmPurchaseBill::mnuLookPriceClick() {
    int goodsId = 0;
    QString name;
    if (!currentGoods(goodsId, name)) return;
    const int supplier = supplierId();
    if (supplier == 0) {
        ShowMsg(QStringLiteral("请选择供应商！"));
        return;
    }
    showHistoryPrice(this, document()->connection(), 1, goodsId, supplier);
}

void TfrmPurchaseBill::gdDetailDblClick(int row, const QString& fieldName) {
    TfrmBill::gdDetailDblClick(row, fieldName);
    if (!m_lookStock) return;
    if (fieldName.compare(QStringLiteral("Price"), Qt::CaseInsensitive) == 0) mnuLookPriceClick();
    if (fieldName.compare(QStringLiteral("Name"), Qt::CaseInsensitive) == 0) mnuLookStockClick();
}

printing::BillTemplateSpec TfrmPurchaseBill::billTemplateSpec() const {
    return purchaseTemplateSpec(billKind().moduleCode);
}

void TfrmPurchaseBill::linesChanged() {
    if (BillDocument* doc = document()) doc->padBlankLines();
    SetupFooter();
}

} // namespace jxc
