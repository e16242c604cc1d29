#pragma once

#include "BillBase.h"

#include "bills/engine/HeadLookup.h"

#include <memory>

class QLineEdit;

namespace jxc {

class LookupEdit;

// The bill engine's form: head look-ups by the Tag of their editors, the goods look-up of the lines with
// its selection dialog, whole-bill discount and tax rate, quick search by number, the grid's shortcuts,
// saving, deleting and red reversal through the engine, and the question before leaving unsaved work.
// Concrete bills add their head editors, buttons and refusals.
class TfrmBill : public TfrmBillBase {
    Q_OBJECT
public:
    explicit TfrmBill(const BillKind& kind, QWidget* parent = nullptr);
    ~TfrmBill() override;

    // A head editor with a look-up (Tag 1 to 13) over the name column.
    LookupEdit* addLookupEditor(const QString& caption, int tag, const QString& nameColumn, int row, int col,
                                int span = 1);
    HeadLookups* headLookups() const { return m_lookups.get(); }

    QAction* mnuDiscount() const { return m_discount; }
    QAction* mnuTaxRate() const { return m_taxRate; }
    QAction* mnuSearch() const { return m_search; }
    QLineEdit* edtSearchBillNo() const { return m_searchEdit; }

    void InitForm() override;
    void acSaveExecute() override;
    void acDelExecute() override;
    void acMakeRedExecute() override;

    // "整单折扣" / "整单税率": the value asked goes to every goods line; 0 or not a number changes nothing.
    void mnuDiscountClick();
    void mnuTaxRateClick();
    // "快速查找": the number edit shows; Enter in it shows that bill.
    void mnuSearchClick();
    void searchBillNo(const QString& text);

    // Double click on a cell of the lines (row of the data set, field of the column).
    virtual void gdDetailDblClick(int row, const QString& fieldName);
    // The "…" button of the Code column: the goods look-up of the current code.
    void gdDetailEditButtonClick(int row, const QString& fieldName);
    // True when typing into the current cell is ignored.
    bool currentCellLocked();
    // Pending input of the line grid's editor goes into its line.
    void commitGridEditor();

    // Leaving: the question when unsaved work would be lost; false keeps the form open.
    bool FormCloseQuery();
    void reject() override;

protected:
    void dtsMasterAfterOpen() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The whole-bill prompt of a lines column; false when nothing changed.
    bool applyToAllLines(const QString& column, const QString& caption, const QString& label);

private:
    std::unique_ptr<HeadLookups> m_lookups;
    QList<QPair<LookupEdit*, QString>> m_lookupEditors;
    QAction* m_sep = nullptr;
    QAction* m_discount = nullptr;
    QAction* m_taxRate = nullptr;
    QAction* m_search = nullptr;
    QLineEdit* m_searchEdit = nullptr;
};

} // namespace jxc
