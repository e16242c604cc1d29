#pragma once

#include "ProductionBill.h"

namespace jxc {

// "生产计划单": goods planned for production with their quantities and cost values; moves no stock.
class TfrmPPlan : public TfrmProductionBill {
    Q_OBJECT
public:
    explicit TfrmPPlan(QWidget* parent = nullptr);

protected:
    printing::BillTemplateSpec billTemplateSpec() const override;
};

} // namespace jxc
