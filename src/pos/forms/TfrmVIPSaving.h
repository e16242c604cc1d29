#pragma once

#include "bills/forms/uBill.h"

class QLineEdit;

namespace jxc {

// "会员卡充值": a top-up of a valid stored-value card, a head without lines. The card goes by its
// number (Ctrl+Z opens the selection) and brings its balance into the disabled "卡内余额".
class TfrmVIPSaving : public TfrmBill {
    Q_OBJECT
public:
    explicit TfrmVIPSaving(QWidget* parent = nullptr);

    LookupEdit* dbeCardNo() const { return m_card; }
    QLineEdit* dbeBAmount() const { return m_balance; }
    QLineEdit* dbeAmount() const { return m_amount; }
    LookupEdit* dbeEmployName() const { return m_employ; }
    QLineEdit* dbeMemo() const { return m_memo; }

    void acNewExecute() override;
    void SetBillState(BillState state) override;

protected:
    printing::BillTemplateSpec billTemplateSpec() const override;

private:
    LookupEdit* m_card;
    QLineEdit* m_balance;
    QLineEdit* m_amount;
    LookupEdit* m_employ;
    QLineEdit* m_memo;
};

// The "标准样式" of the top-up (module "frmVIPSaving"), shipped as system data.
printing::BillTemplateSpec vipSavingTemplateSpec();

// Registers TfrmVIPSaving in FormRegistry.
void registerVIPSavingForms();

} // namespace jxc
