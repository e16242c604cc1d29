#pragma once

#include "frmAddEditBase.h"
#include "masterdata/GoodsDetail.h"

class QLabel;

namespace jxc {

class DBGrid;

// The goods dialog: the common editors plus the extra barcodes (first page) and the stock per store
// (third page), saved together by GoodsDetail. Cost prices are masked without the "CPrice" right; a
// used goods item keeps its package rate and stock flag.
class TfrmGoodsDetail : public TfrmAddEditBase {
    Q_OBJECT
public:
    explicit TfrmGoodsDetail(QWidget* parent = nullptr);
    ~TfrmGoodsDetail() override;

    DataSet& dtsOtherCode() { return m_barcodes; }
    DataSet& dtsStock() { return m_stock; }
    DBGrid* grdOtherCode() const { return m_barcodeGrid; }
    DBGrid* grdStock() const { return m_stockGrid; }
    // "******" over the cost editor for operators without the cost right.
    QLabel* lblCostMask() const { return m_costMask; }

protected:
    AddEditRecord* createRecord(Connection& conn) override;
    bool openRecord() override;
    bool newRecord() override;
    SaveResult saveRecord() override;
    void updateEditorStates() override;

private:
    DataSet m_barcodes;
    DataSet m_stock;
    DataSet m_components;
    std::unique_ptr<GoodsDetail> m_detail;
    DBGrid* m_barcodeGrid;
    DBGrid* m_stockGrid;
    QLabel* m_costMask;
};

} // namespace jxc
