#pragma once

#include "SalesBill.h"

class QCheckBox;
class QDateEdit;

namespace jxc {

class StampLabel;

// "销售订单": goods ordered by a client and how much of each line was delivered by credit sales; the
// stamp shows a fully delivered order. A delivered order or line cannot be deleted.
class TfrmSOrder : public TfrmSalesBill {
    Q_OBJECT
public:
    explicit TfrmSOrder(QWidget* parent = nullptr);

    QDateEdit* dbeTakeDate() const { return m_editors.deliveryDate; }
    QLineEdit* dbeTakePlace() const { return m_editors.place; }
    QCheckBox* chkIsEnd() const { return m_editors.isEnd; }
    StampLabel* imgIsFinish() const { return m_editors.finished; }

    void acNewExecute() override;

protected:
    void dtsMasterAfterOpen() override;

private:
    OrderEditors m_editors;
};

} // namespace jxc
