#pragma once

#include "StockCostBill.h"

namespace jxc {

// The two forms of the check bill ("库存盘点", module frmCheck): the store and memo in the head, and the
// line column typed into: the counted quantity in a count, the gain or loss in the plain bill.
class TfrmCheckBill : public TfrmStockCostBill {
    Q_OBJECT
public:
    // lookupStore: the store is chosen in the head (the plain bill); a count shows the store it started
    // with as plain text.
    TfrmCheckBill(const BillKind& kind, bool lookupStore, const QString& typedColumn, QWidget* parent = nullptr);

    QLineEdit* dbeStoreName() const { return m_store; }

    void LoadGridColumns(QAbstractItemView* grid, const QString& viewId) override;

protected:
    // True when the bill shown is a count in progress.
    bool showsCountInProgress() const;

    QLineEdit* m_store;

private:
    QString m_typedColumn;
};

} // namespace jxc
