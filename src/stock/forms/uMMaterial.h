#pragma once

#include "ProductionBill.h"

class QCheckBox;

namespace jxc {

// "组装模型(配料单)": the recipe of one finished goods item marked for assembly, the quantity it makes
// and the components it takes. Moves no stock; assemblies take their components from it.
class TfrmMMaterial : public TfrmProductionBill {
    Q_OBJECT
public:
    explicit TfrmMMaterial(QWidget* parent = nullptr);

    LookupEdit* dbeGoodsName() const { return m_goods; }
    QCheckBox* dbchIsFix() const { return m_isFix; }
    // The goods choice of the name editor's button.
    void dbeGoodsNameEditButtons0Click();

protected:
    printing::BillTemplateSpec billTemplateSpec() const override;
    void SetBillState(BillState state) override;

private:
    void chooseGoods(const QString& name);

    LookupEdit* m_goods;
    QLineEdit* m_unit;
    QCheckBox* m_isFix;
    bool m_choosing = false;
};

} // namespace jxc
