#pragma once

#include "PurchaseBill.h"

class QButtonGroup;
class QRadioButton;

namespace jxc {

// "进货退货单": goods of a purchase sent back, refunded in cash into an account ("退现款") or offset
// against the payable ("冲应付款"); picks up the open lines of the supplier's purchases ("选进货单").
class TfrmBReturn : public TfrmPurchaseBill {
    Q_OBJECT
public:
    explicit TfrmBReturn(QWidget* parent = nullptr);
    ~TfrmBReturn() override;

    LookupEdit* dbeStoreName() const { return m_store; }
    LookupEdit* dbePayTypeName() const { return m_payType; }
    LookupEdit* dbeBankName() const { return m_bank; }
    QLineEdit* dbeCheckNo() const { return m_checkNo; }
    QWidget* rdgRCash() const { return m_rCash; }
    QRadioButton* rbCash() const { return m_cash; }
    QRadioButton* rbOffset() const { return m_offset; }

    void InitForm() override;
    void acNewExecute() override;
    void SetBillState(BillState state) override;
    // The refund kind chosen: the account editors show for "退现款"; "冲应付款" hides and (while
    // editing) clears them.
    void rdgRCashChange();
    // "选进货单".
    void tbAAClick();

protected:
    void dtsMasterAfterOpen() override;

private:
    void showRCash();
    void chooseRCash(int isRCash);

    LookupEdit* m_store;
    LookupEdit* m_payType;
    LookupEdit* m_bank;
    QLineEdit* m_checkNo;
    QWidget* m_rCash;
    QRadioButton* m_cash;
    QRadioButton* m_offset;
    QButtonGroup* m_group;
    int m_observer = 0;
    bool m_showing = false;
};

} // namespace jxc
