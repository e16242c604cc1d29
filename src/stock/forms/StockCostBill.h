#pragma once

#include "bills/forms/uBill.h"
#include "bills/lists/BillListSearch.h"

namespace jxc {

class LookupEdit;

// What the stock move and the check bills share: lines valued at cost (shown only to operators who may
// see costs), a memo, and the search through the bill's list with the condition kept from the last
// search.
class TfrmStockCostBill : public TfrmBill {
    Q_OBJECT
public:
    TfrmStockCostBill(const BillKind& kind, const QString& title, const QString& listClass,
                      QWidget* parent = nullptr);

    QLineEdit* dbeMemo() const { return m_memo; }

    void acSearchExecute() override;

protected:
    void dtsMasterAfterOpen() override;
    // Ctrl+Z in the editor opens its selection as the edit button does.
    static void addSelectionKey(LookupEdit* editor);
    printing::BillTemplateSpec billTemplateSpec() const override;

    QLineEdit* m_memo;

private:
    QString m_listClass;
    BillListCondition m_condition;
    int m_costVisible = -1; // read once per form: -1 not yet
};

} // namespace jxc
