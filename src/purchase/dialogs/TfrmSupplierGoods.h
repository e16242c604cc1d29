#pragma once

#include "db/DataSet.h"
#include "framework/forms/DialogBase.h"

class QLineEdit;

namespace jxc {

class BillDocument;
class DBGrid;

// "供应商供货货品列表": the goods ever bought from a supplier with their stock, daily sales and the
// suggested quantity to order for the days of stock typed; 确定 appends the selected rows to the order.
class TfrmSupplierGoods : public TfrmDialogBase {
    Q_OBJECT
public:
    TfrmSupplierGoods(Connection& conn, BillDocument& order, int supplierId, QWidget* parent = nullptr);
    ~TfrmSupplierGoods() override;

    // Shows the dialog modally for the order being edited (the caller removes its blank lines before
    // and pads them again after); true when 确定 appended lines.
    static bool run(QWidget* parent, Connection& conn, BillDocument& order, int supplierId);

    // Enter in the days: the suggestions again; false (after the message, the text selected) when the
    // days are not an integer.
    bool edtDaysEnter();
    void btnSelectAllClick();
    void btnClearClick();
    // Appends the selected rows and closes; the number of lines appended.
    int btnOKClick();

    QLineEdit* edtDays() const { return m_days; }
    DBGrid* grdList() const { return m_grid; }
    DataSet& rows() { return m_rows; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    BillDocument& m_order;
    DataSet m_rows;
    QLineEdit* m_days;
    DBGrid* m_grid;
    int m_appended = 0;
};

} // namespace jxc
