#pragma once

#include "db/DataSet.h"
#include "framework/ViewColumns.h"
#include "framework/forms/DialogBase.h"

class QVBoxLayout;

namespace jxc {

class DBGrid;

// What the source-bill selection dialogs share: a read-only grid of bills of one partner with fixed
// columns, 确定 (and a double click) returning the current row's BillNo, 取消 returning nothing.
class TfrmSourceBillList : public TfrmDialogBase {
    Q_OBJECT
public:
    TfrmSourceBillList(Connection& conn, const QString& caption, const ViewColumns& columns,
                       QWidget* parent = nullptr);
    ~TfrmSourceBillList() override;

    // Runs the statement with its parameters into the grid; false after the database's message.
    bool openRows(const QString& sql, const Params& params);
    // 确定: the current row's number and close; with no rows the dialog closes choosing nothing.
    void btnOKClick();
    void btnCancelClick();
    QString chosenBillNo() const { return m_chosen; }

    DBGrid* grid() const { return m_grid; }
    DataSet& rows() { return m_rows; }

protected:
    // Where a dialog puts its own controls above the grid.
    QVBoxLayout* topLayout() const { return m_top; }
    // Enter in the grid chooses as 确定 does.
    void setEnterChooses(bool on) { m_enterChooses = on; }
    bool eventFilter(QObject* watched, QEvent* event) override;
    Connection& conn() const { return m_conn; }

private:
    Connection& m_conn;
    ViewColumns m_columns;
    DataSet m_rows;
    QString m_chosen;
    DBGrid* m_grid;
    QVBoxLayout* m_top;
    bool m_enterChooses = false;
};

} // namespace jxc
