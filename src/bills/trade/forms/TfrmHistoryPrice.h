#pragma once

#include "TfrmTextGridDialog.h"

namespace jxc {

// "最近进货价" (kind 1) / "最近销售价" (kind 2): the latest price of a goods item with this supplier or
// client in the first row, and the latest prices with up to three other partners below.
class TfrmHistoryPrice : public TfrmTextGridDialog {
    Q_OBJECT
public:
    TfrmHistoryPrice(Connection& conn, int kind, int goodsId, int partnerId, QWidget* parent = nullptr);

    static void showFor(QWidget* parent, Connection& conn, int kind, int goodsId, int partnerId);
};

} // namespace jxc
