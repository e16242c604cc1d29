#pragma once

#include "TfrmSourceBillList.h"

namespace jxc {

enum class OrderListKind { Purchase, Sale };

// The open orders (neither finished nor ended) of one supplier or client, for a bill to pick up.
class TfrmOrderList : public TfrmSourceBillList {
    Q_OBJECT
public:
    TfrmOrderList(Connection& conn, OrderListKind kind, int partnerId, QWidget* parent = nullptr);

    // Shows the list modally; the chosen order's number, empty when cancelled.
    static QString choose(QWidget* parent, Connection& conn, OrderListKind kind, int partnerId);

    bool openOrders();

private:
    OrderListKind m_kind;
    int m_partnerId;
};

} // namespace jxc
