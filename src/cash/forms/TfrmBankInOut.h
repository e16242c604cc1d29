#pragma once

#include "bills/forms/uBill.h"
#include "bills/lists/BillListSearch.h"

class QLineEdit;

namespace jxc {

// "银行存取款": an amount moved from one account to another (deposits and withdrawals between cash and
// bank). A head without lines: the line grid stays disabled.
class TfrmBankInOut : public TfrmBill {
    Q_OBJECT
public:
    explicit TfrmBankInOut(QWidget* parent = nullptr);

    LookupEdit* dbeOutBankName() const { return m_outBank; }
    LookupEdit* dbeInBankName() const { return m_inBank; }
    QLineEdit* dbeAmount() const { return m_amount; }
    QLineEdit* dbeCheckNo() const { return m_checkNo; }
    LookupEdit* dbeExeManName() const { return m_employ; }
    QLineEdit* dbeMemo() const { return m_memo; }

    void acNewExecute() override;
    void acSearchExecute() override;
    void SetBillState(BillState state) override;
    // The shown transfer prints as it is (nothing to read again); without one "没有可打印的数据！ ".
    void PrintMenuClick(QAction* menuItem) override;

protected:
    printing::BillTemplateSpec billTemplateSpec() const override;

private:
    LookupEdit* m_outBank;
    LookupEdit* m_inBank;
    QLineEdit* m_amount;
    QLineEdit* m_checkNo;
    LookupEdit* m_employ;
    QLineEdit* m_memo;
    BillListCondition m_condition;
};

// Registers TfrmExpense, TfrmIncome and TfrmBankInOut in FormRegistry.
void registerCashForms();

} // namespace jxc
