#pragma once

#include "bills/forms/uBill.h"

class QCheckBox;
class QDateEdit;
class QLineEdit;

namespace jxc {

class LookupEdit;
class StampLabel;

// The head editors of an order.
struct OrderEditors {
    QDateEdit* deliveryDate;
    QLineEdit* place;
    QCheckBox* isEnd;
    StampLabel* finished;
};

// The partner of a purchase or sales bill: the head editor's look-up tag and caption, its id column,
// the message of the recent-price display without one, and that display's kind (1 purchases, 2 sales).
struct TradePartner {
    int tag;
    QString nameColumn;
    QString idColumn;
    QString caption;
    QString missing;
    int priceKind;
};

// What the purchase and sales bills share: the partner, salesman and memo editors, the search through
// the bill's list, and the stock and recent-price displays of a line from the grid's menu and by
// double click.
class TfrmTradeBill : public TfrmBill {
    Q_OBJECT
public:
    TfrmTradeBill(const BillKind& kind, const QString& title, const QString& listClass,
                  const TradePartner& partner, QWidget* parent = nullptr);

    LookupEdit* dbeExeManName() const { return m_exeMan; }
    QLineEdit* dbeMemo() const { return m_memo; }
    QAction* mnuLookStock() const { return m_lookStock; }
    QAction* mnuLookPrice() const { return m_lookPrice; }

    // The head's partner, 0 when none is chosen.
    int partnerId() const;

    // The bill list with the condition kept from the last search; the chosen bill is shown.
    void acSearchExecute() override;
    // The stock display and the recent prices of the current line (nothing without a goods item).
    void mnuLookStockClick();
    void mnuLookPriceClick();
    // Price cell: recent prices; Name cell: stock and cost (with the look menus); Code: the engine's.
    void gdDetailDblClick(int row, const QString& fieldName) override;

protected:
    // The menus of the stock and price displays, with the bill's captions.
    void addLookMenus(const QString& stockCaption, const QString& priceCaption);
    // Fills the grid again after lines were added or removed by a pick-up or a dialog.
    void linesChanged();
    // The head of an order: delivery date and place (with the editors' names), memo, "订单终止执行"
    // and the stamp of a finished order.
    OrderEditors addOrderEditors(const QString& dateName, const QString& placeName);
    // The stamp shows when the order's IsFinish is 1.
    void showOrderFinished(StampLabel* stamp);

    LookupEdit* m_partner;
    LookupEdit* m_exeMan;
    QLineEdit* m_memo;

private:
    bool currentGoods(int& goodsId, QString& name);

    TradePartner m_partnerSpec;
    QString m_listClass;
    QString m_conditionSql;
    QString m_conditionCaption;
    QAction* m_lookStock = nullptr;
    QAction* m_lookPrice = nullptr;
};

} // namespace jxc
