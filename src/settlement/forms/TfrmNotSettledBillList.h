#pragma once

#include "db/DataSet.h"
#include "framework/forms/DialogBase.h"

namespace jxc {

class BillDocument;
class DBGrid;

// The partner's open bills with check marks: a click on a row's "选择" cell marks or unmarks it,
// "全选" marks every row, "全清" clears them; "确定" copies the marked rows, in the list's order, into
// the data set the bill prepared and closes; "取消" closes without copying.
class TfrmNotSettledBillList : public TfrmDialogBase {
    Q_OBJECT
public:
    // The list of the bill's kind (payment: purchases, receipt: credit sales) for that partner.
    TfrmNotSettledBillList(BillDocument& doc, int partnerId, DataSet& chosen, QWidget* parent = nullptr);
    ~TfrmNotSettledBillList() override;

    DBGrid* grid() const { return m_grid; }
    DataSet& rows() { return m_rows; }

    // A click on the cell of a row and column of the grid.
    void gridCellClicked(int row, const QString& fieldName);
    void btnSelectAllClick();
    void btnClearAllClick();
    void btnOKClick();
    void btnCancelClick();

private:
    DataSet& m_chosen;
    DataSet m_rows;
    DBGrid* m_grid;
};

// "未付款单据": the supplier's purchases not yet paid in full.
class TfrmNotPayBillList : public TfrmNotSettledBillList {
    Q_OBJECT
public:
    using TfrmNotSettledBillList::TfrmNotSettledBillList;
};

// "未收款单据": the client's credit sales not yet collected in full.
class TfrmNotChargeBillList : public TfrmNotSettledBillList {
    Q_OBJECT
public:
    using TfrmNotSettledBillList::TfrmNotSettledBillList;
};

} // namespace jxc
