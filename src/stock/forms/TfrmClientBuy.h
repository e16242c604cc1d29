#pragma once

#include "bills/forms/uBill.h"

class QDateEdit;
class QLineEdit;

namespace jxc {

// "客户购买登记": which goods a client bought, when and through which dealer, kept for after-sales
// service. It only records: no search list, no printing, no red reversal.
class TfrmClientBuy : public TfrmBill {
    Q_OBJECT
public:
    explicit TfrmClientBuy(QWidget* parent = nullptr);

    LookupEdit* dbeClientName() const { return m_client; }
    LookupEdit* dbeDealerName() const { return m_dealer; }
    QDateEdit* dbeBuyDate() const { return m_buyDate; }
    QLineEdit* dbeMemo() const { return m_memo; }

    void acNewExecute() override;

private:
    LookupEdit* m_client;
    LookupEdit* m_dealer;
    QDateEdit* m_buyDate;
    QLineEdit* m_memo;
};

} // namespace jxc
