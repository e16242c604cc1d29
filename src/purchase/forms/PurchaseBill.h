#pragma once

#include "bills/forms/uBill.h"

class QLineEdit;

namespace jxc {

class LookupEdit;

// What the three purchase bills share: the supplier, salesman and memo editors, the search through
// the bill's list, and (order and purchase) the stock and recent-price displays of a line from the
// grid's menu and by double click.
class TfrmPurchaseBill : public TfrmBill {
    Q_OBJECT
public:
    TfrmPurchaseBill(const BillKind& kind, const QString& title, const QString& listClass,
                     QWidget* parent = nullptr);

    LookupEdit* dbeSupplierName() const { return m_supplier; }
    LookupEdit* dbeExeManName() const { return m_exeMan; }
    QLineEdit* dbeMemo() const { return m_memo; }
    QAction* mnuLookStock() const { return m_lookStock; }
    QAction* mnuLookPrice() const { return m_lookPrice; }

    // The head's supplier, 0 when none is chosen.
    int supplierId() const;

    // The bill list with the condition kept from the last search; the chosen bill is shown.
    void acSearchExecute() override;
    // "查看库存及成本" / "查看最近进货价" of the current line (nothing without a goods item).
    void mnuLookStockClick();
    void mnuLookPriceClick();
    // Price cell: recent prices; Name cell: stock and cost (with the look menus); Code: the engine's.
    void gdDetailDblClick(int row, const QString& fieldName) override;

protected:
    printing::BillTemplateSpec billTemplateSpec() const override;
    // The menus of the stock and price displays (order and purchase).
    void addLookMenus();
    // Fills the grid again after lines were added or removed by a pick-up or a dialog.
    void linesChanged();

    LookupEdit* m_supplier;
    LookupEdit* m_exeMan;
    QLineEdit* m_memo;

private:
    bool currentGoods(int& goodsId, QString& name);

    QString m_listClass;
    QString m_conditionSql;
    QString m_conditionCaption;
    QAction* m_lookStock = nullptr;
    QAction* m_lookPrice = nullptr;
};

} // namespace jxc
