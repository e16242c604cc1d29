#pragma once

#include "TfrmTextGridDialog.h"

namespace jxc {

// "显示库存及成本价": a goods item's stock and cost price in every store; cost and quantity hidden
// from operators without the rights "CPrice" and "StockQty".
class TfrmDispStock : public TfrmTextGridDialog {
    Q_OBJECT
public:
    TfrmDispStock(Connection& conn, int goodsId, const QString& goodsName, QWidget* parent = nullptr);

    static void showFor(QWidget* parent, Connection& conn, int goodsId, const QString& goodsName);
};

} // namespace jxc
