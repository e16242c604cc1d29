#pragma once

#include "bills/forms/uBill.h"
#include "bills/lists/BillListSearch.h"

#include <optional>

class QLabel;
class QLineEdit;

namespace jxc {

// "其他出入库": goods into or out of one store for reasons outside buying and selling; the in/out type
// decides the direction, shown next to it, and the caption of the party the goods come from or go to.
class TfrmStockInOut : public TfrmBill {
    Q_OBJECT
public:
    explicit TfrmStockInOut(QWidget* parent = nullptr);
    ~TfrmStockInOut() override;

    LookupEdit* dbeSIOName() const { return m_type; }
    QLineEdit* dbeIOType() const { return m_ioType; }
    LookupEdit* dbeStoreName() const { return m_store; }
    LookupEdit* dbeExeManName() const { return m_employ; }
    QLabel* Label9() const { return m_unitLabel; }
    QLineEdit* dbeRSUnit() const { return m_unit; }
    QLineEdit* dbeMemo() const { return m_memo; }

    void InitForm() override;
    // The list of the bills, without a condition kept from an earlier search.
    void acSearchExecute() override;
    // The type changed: the direction box and the party's caption follow it.
    void dbeSIONameChange();

protected:
    void dtsMasterAfterOpen() override;
    printing::BillTemplateSpec billTemplateSpec() const override;

private:
    LookupEdit* m_type;
    QLineEdit* m_ioType;
    LookupEdit* m_store;
    LookupEdit* m_employ;
    QLabel* m_unitLabel;
    QLineEdit* m_unit;
    QLineEdit* m_memo;
    int m_typeObserver = 0;
    std::optional<QVariant> m_shownType; // the type the texts were last made for
};

// Registers TfrmStockInOut and TfrmClientBuy in FormRegistry.
void registerStockInOutForms();

} // namespace jxc
