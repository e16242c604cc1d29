#pragma once

#include "PurchaseBill.h"

class QCheckBox;
class QDateEdit;

namespace jxc {

class StampLabel;

// "进货订单": goods ordered from a supplier and how much of each line has been received. "查供货"
// lists the supplier's goods with suggested quantities; the stamp shows a fully received order.
class TfrmBOrder : public TfrmPurchaseBill {
    Q_OBJECT
public:
    explicit TfrmBOrder(QWidget* parent = nullptr);

    QDateEdit* dbeReceiveDate() const { return m_deliveryDate; }
    QLineEdit* dbeReceivePlace() const { return m_place; }
    QCheckBox* chkIsEnd() const { return m_isEnd; }
    StampLabel* imgIsFinish() const { return m_finished; }

    void acNewExecute() override;
    // "查供货" adds lines: only while the order is edited.
    void SetBillState(BillState state) override;
    // "查供货".
    void tbAAClick();

protected:
    void dtsMasterAfterOpen() override;

private:
    QDateEdit* m_deliveryDate;
    QLineEdit* m_place;
    QCheckBox* m_isEnd;
    StampLabel* m_finished;
};

} // namespace jxc
