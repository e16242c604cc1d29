#pragma once

#include "bills/forms/uBill.h"
#include "bills/lists/BillListSearch.h"

class QComboBox;
class QLineEdit;

namespace jxc {

class LookupEdit;
struct SettlementTerms;

// What the payment and the receipt share: the partner, style, account and amount editors, the open
// bills chosen with check marks ("选进货单" / "选销售单"), the automatic allocation ("自动分配"), the
// footer sums, the search through the bill's list and the entry with a bill preset by the bill's own
// form (the dynamic property named by the concrete form holds its number).
class TfrmSettlementBill : public TfrmBill {
    Q_OBJECT
public:
    TfrmSettlementBill(const BillKind& kind, const QString& title, const QString& listClass,
                       const char* presetProperty, QWidget* parent = nullptr);

    const SettlementTerms& terms() const { return m_terms; }
    LookupEdit* dbePartnerName() const { return m_partner; }
    QComboBox* cmbStyle() const { return m_style; }
    LookupEdit* dbePayTypeName() const { return m_payType; }
    LookupEdit* dbeBankName() const { return m_bank; }
    QLineEdit* dbeCheckNo() const { return m_checkNo; }
    QLineEdit* dbeAmount() const { return m_amount; }
    QLineEdit* dbeMemo() const { return m_memo; }
    // The head's partner, 0 when none is chosen.
    int partnerId() const;

    void InitForm() override;
    void SetupFooter() override;
    void SetBillState(BillState state) override;
    void acNewExecute() override;
    void acEditExecute() override;
    void acSearchExecute() override;
    // The style chosen: the payment-method and account editors show for the styles moving money.
    void styleChange();
    // "选进货单" / "选销售单": the partner's open bills, the marked ones added as lines.
    void tbAAClick();
    // "自动分配".
    void tbBBClick();

protected:
    void dtsMasterAfterOpen() override;
    printing::BillTemplateSpec billTemplateSpec() const override;
    // The receipt shows only its lines; the payment pads with blank lines as every bill.
    virtual bool padsBlankLines() const { return true; }

private:
    // A bill number preset before showing: a new bill settling that bill.
    void startPreset();
    void refreshLines();

    const SettlementTerms& m_terms;
    QString m_listClass;
    const char* m_presetProperty;
    bool m_presetDone = false;
    BillListCondition m_condition;
    LookupEdit* m_partner;
    QComboBox* m_style;
    LookupEdit* m_payType;
    LookupEdit* m_bank;
    QLineEdit* m_checkNo;
    QLineEdit* m_amount;
    QLineEdit* m_memo;
};

} // namespace jxc
