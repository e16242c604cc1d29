#pragma once

#include "bills/forms/uBill.h"
#include "bills/lists/BillListSearch.h"

class QLineEdit;

namespace jxc {

// The cheque number, employee and memo editors of every cash and bank bill, on one head row.
struct CashHeadTail {
    QLineEdit* checkNo;
    LookupEdit* employ;
    QLineEdit* memo;
};
CashHeadTail addCashHeadTail(TfrmBill& form, int row);

// What the expense and other income bills share: the account, payment method, amount, cheque number,
// employee and memo of the head, lines by income/expense type picked from the type tree (double click,
// the space key or the edit button of the type column), the lines' total as the head's amount, and the
// search through the bill's list with the condition kept.
class TfrmCashBill : public TfrmBill {
    Q_OBJECT
public:
    TfrmCashBill(const BillKind& kind, bool income, const QString& title, const QString& listClass,
                 QWidget* parent = nullptr);

    LookupEdit* dbePayTypeName() const { return m_payType; }
    LookupEdit* dbeBankName() const { return m_bank; }
    QLineEdit* dbeAmount() const { return m_amount; }
    QLineEdit* dbeCheckNo() const { return m_checkNo; }
    LookupEdit* dbeExeManName() const { return m_employ; }
    QLineEdit* dbeMemo() const { return m_memo; }

    void acNewExecute() override;
    void acSearchExecute() override;
    void SetupFooter() override;
    void SetBillState(BillState state) override;
    void gdDetailDblClick(int row, const QString& fieldName) override;
    // The type picker for the line of this row; true when a type was put on it.
    bool pickLineType(int row);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    printing::BillTemplateSpec billTemplateSpec() const override;

private:
    static bool isTypeColumn(const QString& fieldName);

    LookupEdit* m_payType;
    LookupEdit* m_bank;
    QLineEdit* m_amount;
    QLineEdit* m_checkNo;
    LookupEdit* m_employ;
    QLineEdit* m_memo;
    QString m_listClass;
    BillListCondition m_condition;
};

// "费用单": money paid out of one account, by expense type.
class TfrmExpense : public TfrmCashBill {
    Q_OBJECT
public:
    explicit TfrmExpense(QWidget* parent = nullptr);
};

// "其它收入": money received into one account, by income type.
class TfrmIncome : public TfrmCashBill {
    Q_OBJECT
public:
    explicit TfrmIncome(QWidget* parent = nullptr);
};

} // namespace jxc
