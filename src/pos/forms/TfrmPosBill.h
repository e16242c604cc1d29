#pragma once

#include "bills/forms/BillBase.h"
#include "bills/lists/BillListSearch.h"

class QLineEdit;

namespace jxc {

// "前台POS单": the till sales the front desk wrote, read only. Browsing, search through the POS bill
// list, printing and closing remain; nothing is created, changed or deleted here.
class TfrmPosBill : public TfrmBillBase {
    Q_OBJECT
public:
    explicit TfrmPosBill(QWidget* parent = nullptr);

    QLineEdit* dbeStoreName() const { return m_store; }
    QLineEdit* dbeExeManName() const { return m_exeMan; }
    QLineEdit* dbeClassNo() const { return m_classNo; }
    QLineEdit* dbePosMachine() const { return m_machine; }
    QLineEdit* dbeAmount() const { return m_amount; }
    QLineEdit* dbeRealAmount() const { return m_realAmount; }
    QLineEdit* dbeOAmount() const { return m_oAmount; }

    void SetBillState(BillState state) override;
    // The POS bill list with the condition and caption of the previous search; the chosen bill shows.
    void acSearchExecute() override;

protected:
    printing::BillTemplateSpec billTemplateSpec() const override;

private:
    QLineEdit* headEdit(const char* name, const QString& caption, const QString& column, int row, int col);

    QLineEdit* m_store;
    QLineEdit* m_exeMan;
    QLineEdit* m_classNo;
    QLineEdit* m_machine;
    QLineEdit* m_amount;
    QLineEdit* m_realAmount;
    QLineEdit* m_oAmount;
    BillListCondition m_condition;
};

} // namespace jxc
