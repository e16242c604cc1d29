#pragma once

#include "SalesBill.h"

class QLabel;

namespace jxc {

// What the credit and the cash sale share: the issuing store, the stock and recent-price displays, and
// the total typed into the head ("总金额：" double-clicked) that is spread over the lines when the
// editor is left.
class TfrmSaleBill : public TfrmSalesBill {
    Q_OBJECT
public:
    TfrmSaleBill(const BillKind& kind, const QString& title, const QString& listClass, const QString& stockCaption,
                 QWidget* parent = nullptr);

    LookupEdit* dbeStoreName() const { return m_store; }
    QLineEdit* dbeAmount() const { return m_amount; }
    QLabel* Label11() const { return m_amountLabel; }

    // The total's editor opens for typing.
    void Label11DblClick();
    // Leaving it: closed again, and a total other than 0 is spread over the lines of the edited bill.
    void dbeAmountExit();

protected:
    // Places the total's editor with its caption (the label that opens it) in the head.
    void addAmountEditor(const QString& caption, int row, int col);
    bool eventFilter(QObject* watched, QEvent* event) override;

    LookupEdit* m_store;
    QLineEdit* m_amount;
    QLabel* m_amountLabel = nullptr;
};

} // namespace jxc
