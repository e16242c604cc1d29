#pragma once

#include "AddEditRecord.h"

namespace jxc {

class Connection;
class DataSet;

// The goods dialog's data and its whole save: the goods row, its extra barcodes, its stock per store
// (the stock page) and its component list. The save locks an existing goods row first (as bill saves
// do) and writes everything in one transaction; a failure leaves no partial rows.
//
// Lists: barcodes has the column BarCode; stock has StoreId, Code, Name, Quantity (null = not entered)
// and LoadedQty (as read); components has CGoodsId, Code, Name, Unit1, Quantity.
class GoodsDetail {
public:
    GoodsDetail(Connection& conn, DataSet& goods, DataSet& barcodes, DataSet& stock, DataSet& components);

    bool open(const QString& dialogSql, const QVariant& goodsId, EditMode mode);
    // A new goods item: defaults IsStock 1, IsUsed 1, IsCombine 0; the lists emptied, the stock page
    // listing every store without quantities.
    bool newGoods();
    SaveResult save();

    AddEditRecord& record() { return m_record; }
    // Used goods keep their package rate and stock flag (the dialog disables both editors).
    bool isUsed() const { return m_used; }
    // The stock page is editable for system managers when at least one store exists.
    bool stockEditable();

private:
    bool loadLists(const QVariant& goodsId);
    bool loadStock(const QVariant& goodsId);
    bool writeLists();
    bool validate(SaveResult& result);

    Connection& m_conn;
    DataSet& m_barcodes;
    DataSet& m_stock;
    DataSet& m_components;
    AddEditRecord m_record;
    bool m_used = false;
};

} // namespace jxc
