#pragma once

#include "TfrmDateBillList.h"

namespace jxc {

// A client's credit and cash sales, for a sales return to pick up.
class TfrmSaleList : public TfrmDateBillList {
    Q_OBJECT
public:
    TfrmSaleList(Connection& conn, int clientId, QWidget* parent = nullptr);

    // Shows the list modally; the chosen bill's number, empty when cancelled.
    static QString choose(QWidget* parent, Connection& conn, int clientId);
};

} // namespace jxc
