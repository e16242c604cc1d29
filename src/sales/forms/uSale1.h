#pragma once

#include "SaleBill.h"

namespace jxc {

class StampLabel;

// "销售单": goods sold on credit from a store; the client's arrears show beside the head and the
// client's payment terms are taken when the client is chosen; picks up the open lines of the client's
// sales orders ("取订单") and, once stored, opens the receipt of the sale ("收款"). The stamp shows a
// sale charged in full.
class TfrmSale1 : public TfrmSaleBill {
    Q_OBJECT
public:
    explicit TfrmSale1(QWidget* parent = nullptr);
    ~TfrmSale1() override;

    QLineEdit* dbeTermDays() const { return m_termDays; }
    QLabel* lblClientArrear() const { return m_arrear; }
    StampLabel* imgIsCharge() const { return m_charged; }

    void InitForm() override;
    void acNewExecute() override;
    void SetBillState(BillState state) override;
    // The client's arrears, and (while editing) its payment terms, follow the chosen client.
    void dbeClientNameChange();
    // "取订单": an open order of the client, its open lines picked up.
    void tbAAClick();
    // "收款": the receipt of this stored sale.
    void tbCCClick();

protected:
    void dtsMasterAfterOpen() override;

private:
    QLineEdit* m_termDays;
    QLabel* m_arrear;
    StampLabel* m_charged;
    int m_observer = 0;
    QVariant m_shownClient; // the client whose arrears are shown
};

} // namespace jxc
