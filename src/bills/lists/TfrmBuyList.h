#pragma once

#include "TfrmDateBillList.h"

namespace jxc {

// A supplier's purchases, for a purchase return to pick up.
class TfrmBuyList : public TfrmDateBillList {
    Q_OBJECT
public:
    TfrmBuyList(Connection& conn, int supplierId, QWidget* parent = nullptr);

    // Shows the list modally; the chosen bill's number, empty when cancelled.
    static QString choose(QWidget* parent, Connection& conn, int supplierId);
};

} // namespace jxc
