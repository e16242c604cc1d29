/*
 * Lists the open orders of one supplier (from I_BOrder) or one client (from O_SOrder);
 * OrderListKind picks both the caption and the statement. The rows open once in the constructor,
 * Enter in the grid chooses, and choose returns the chosen order's number or an empty string.
 */
#include "TfrmOrderList.h"

#include <QLabel>
#include <QVBoxLayout>

namespace jxc {

namespace {

// These names must match the columns that both statements in openOrders select.
ViewColumns orderColumns() {
    return {{QStringLiteral("BillNo"), QStringLiteral("订单号"), 120, true},
            {QStringLiteral("BillDate"), QStringLiteral("单据日期"), 90, true},
            {QStringLiteral("Amount"), QStringLiteral("总金额"), 90, true},
            {QStringLiteral("DeliveryDate"), QStringLiteral("交货日期"), 90, true}};
}

} // namespace

TfrmOrderList::TfrmOrderList(Connection& conn, OrderListKind kind, int partnerId, QWidget* parent)
    : TfrmSourceBillList(conn,
                         kind == OrderListKind::Purchase ? QStringLiteral("选择进货订单")
                                                         : QStringLiteral("选择销售订单"),
                         orderColumns(), parent),
      m_kind(kind), m_partnerId(partnerId) {
    setObjectName(QStringLiteral("TfrmOrderList"));
    topLayout()->addWidget(new QLabel(QStringLiteral("请从下表中选择一张订单：")));
    // Unlike the date lists, this list makes Enter in the grid choose the current row.
    setEnterChooses(true);
    openOrders();
}

bool TfrmOrderList::openOrders() {
    // The two statements differ only in table and partner column. IsFinish=0 and IsEnd=0 keep only
    // orders that are neither finished nor ended, and any kind other than Purchase takes the sales
    // statement.
    const QString sql = m_kind == OrderListKind::Purchase
                            ? QStringLiteral("select BillNo,BillDate,Amount,DeliveryDate from I_BOrder "
                                             "where SupplierId=:PartnerId and IsFinish=0 and IsEnd=0 "
                                             "order by BillDate,BillNo")
                            : QStringLiteral("select BillNo,BillDate,Amount,DeliveryDate from O_SOrder "
                                             "where ClientId=:PartnerId and IsFinish=0 and IsEnd=0 "
                                             "order by BillDate,BillNo");
    // openRows already shows any error; the return value only says whether the rows opened.
    return openRows(sql, {{QStringLiteral("PartnerId"), m_partnerId}});
}

QString TfrmOrderList::choose(QWidget* parent, Connection& conn, OrderListKind kind, int partnerId) {
    TfrmOrderList list(conn, kind, partnerId, parent);
    list.exec();
    return list.chosenBillNo();
}

} // namespace jxc
