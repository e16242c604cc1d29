#pragma once

#include "ProductionBill.h"

namespace jxc {

// "领料单": goods a department or employee takes out of a store for production. Choosing the employee
// fills the department from the employee's record; it can still be changed. Reversible in red.
class TfrmDrawItem : public TfrmProductionBill {
    Q_OBJECT
public:
    explicit TfrmDrawItem(QWidget* parent = nullptr);

    LookupEdit* dbeStoreName() const { return m_store; }
    LookupEdit* dbeDptName() const { return m_dpt; }

protected:
    printing::BillTemplateSpec billTemplateSpec() const override;

private:
    LookupEdit* m_store;
    LookupEdit* m_dpt;
};

} // namespace jxc
