/*
 * Picks one of a supplier's purchase bills. The date-range base runs a statement on I_Buy, joined
 * to B_Store for the store name, with the supplier bound as :PartnerId. choose shows the list
 * modally and returns the bill number chosen.
 */
#include "TfrmBuyList.h"

namespace jxc {

TfrmBuyList::TfrmBuyList(Connection& conn, int supplierId, QWidget* parent)
    : TfrmDateBillList(
          conn, QStringLiteral("选择进货单"),
          QStringLiteral("select BillDate,BillNo,Operator,b.Name as StoreName,Amount from I_Buy a "
                         "left join B_Store b on a.StoreId=b.StoreId where SupplierId=:PartnerId "
                         "and (BillDate>=:StartDate and BillDate<=:EndDate) order by BillDate,BillNo"),
          supplierId, parent) {
    setObjectName(QStringLiteral("TfrmBuyList"));
}

QString TfrmBuyList::choose(QWidget* parent, Connection& conn, int supplierId) {
    // The list lives on the stack: exec blocks until it closes, and the number is read before the
    // list is destroyed.
    TfrmBuyList list(conn, supplierId, parent);
    list.exec();
    return list.chosenBillNo();
}

} // namespace jxc
