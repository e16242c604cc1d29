/*
 * Picks one of a client's sales bills. The date-range base runs a statement on O_Sale, joined to
 * B_Store for the store name, with the client bound as :PartnerId. choose shows the list modally
 * and returns the bill number chosen.
 */
#include "TfrmSaleList.h"

namespace jxc {

TfrmSaleList::TfrmSaleList(Connection& conn, int clientId, QWidget* parent)
    : TfrmDateBillList(
          conn, QStringLiteral("选择销售单"),
          QStringLiteral("select BillDate,BillNo,Operator,b.Name as StoreName,Amount from O_Sale a "
                         "left join B_Store b on a.StoreId=b.StoreId where ClientId=:PartnerId "
                         "and (BillDate>=:StartDate and BillDate<=:EndDate) order by BillDate,BillNo"),
          clientId, parent) {
    setObjectName(QStringLiteral("TfrmSaleList"));
}

QString TfrmSaleList::choose(QWidget* parent, Connection& conn, int clientId) {
    // The list lives on the stack: exec blocks until it closes, and the number is read before the
    // list is destroyed.
    TfrmSaleList list(conn, clientId, parent);
    list.exec();
    return list.chosenBillNo();
}

} // namespace jxc
