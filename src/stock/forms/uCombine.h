#pragma once

#include "ProductionBill.h"

#include <memory>

class QCheckBox;

namespace jxc {

class AssemblyBill;

// "组装单" / "拆卸单": one form for both directions, told apart by the module the opener gives it
// ("frmCombine" assembles, any other module disassembles). The finished goods are chosen by name and
// bring the components of their assembly model; the finished quantity rescales them, "调整成品数量"
// changes it alone. Costs show only with the "Price" right.
class TfrmCombine : public TfrmProductionBill {
    Q_OBJECT
public:
    explicit TfrmCombine(QWidget* parent = nullptr);
    ~TfrmCombine() override;

    LookupEdit* dbeStoreName() const { return m_store; }
    LookupEdit* dbeGoodsName() const { return m_goods; }
    QLineEdit* dbeUnit() const { return m_unit; }
    QLineEdit* dbeCPrice() const { return m_price; }
    QLineEdit* dbeQuantity() const { return m_quantity; }
    QLineEdit* dbeAmount() const { return m_amount; }
    QCheckBox* dbchIsCombine() const { return m_isCombine; }
    QLabel* lblGoods() const { return m_lblGoods; }
    QLabel* lblQuantity() const { return m_lblQuantity; }
    QAction* N4() const { return m_adjust; }
    AssemblyBill* rules() const { return m_rules.get(); }
    bool costVisible() const { return m_costVisible; }

    void InitForm() override;
    // Without the cost right the amount's total is masked as well.
    void SetupFooter() override;
    void acNewExecute() override;
    void SetBillState(BillState state) override;
    // The goods choice of the name editor's button.
    void dbeGoodsNameEditButtons0Click();
    // "调整成品数量".
    void N4Click();
    void dbchIsCombineClick();

protected:
    void dtsMasterAfterOpen() override;
    printing::BillTemplateSpec billTemplateSpec() const override;

private:
    void setCaptions(bool assembly);
    void applyCostFormats();
    QLineEdit* masked(QLineEdit* editor, int row, int col);

    std::unique_ptr<AssemblyBill> m_rules;
    LookupEdit* m_store;
    LookupEdit* m_goods;
    QLineEdit* m_unit;
    QLineEdit* m_price;
    QLineEdit* m_quantity;
    QLineEdit* m_amount;
    QLineEdit* m_priceMask = nullptr;
    QLineEdit* m_amountMask = nullptr;
    QCheckBox* m_isCombine;
    QLabel* m_lblGoods = nullptr;
    QLabel* m_lblQuantity = nullptr;
    QAction* m_adjust;
    bool m_costVisible = true;
};

} // namespace jxc
