#pragma once

#include "SaleBill.h"

namespace jxc {

// "现款销售单": goods sold from a store for money paid at once into an account.
class TfrmSale2 : public TfrmSaleBill {
    Q_OBJECT
public:
    explicit TfrmSale2(QWidget* parent = nullptr);

    LookupEdit* dbePayTypeName() const { return m_payType; }
    LookupEdit* dbeBankName() const { return m_bank; }
    QLineEdit* dbeCheckNo() const { return m_checkNo; }

    void acNewExecute() override;

private:
    LookupEdit* m_payType;
    LookupEdit* m_bank;
    QLineEdit* m_checkNo;
};

} // namespace jxc
