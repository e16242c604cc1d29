/*
 * Builds the back office's read-only description of the POS bill once, and hands every caller that
 * single shared instance.
 */
#include "PosBillKind.h"

#include "bills/engine/BillKind.h"
#include "bills/engine/KindSupport.h"

namespace jxc {

namespace {

// The left joins keep a bill whose store, salesman, shift, till, cashier or card is null. The
// matching name column is then null.
BillKind makePosBill() {
    BillKind k;
    kinds::fillKindBasics(k, QStringLiteral("PosBill"), QStringLiteral("PosBill"), QStringLiteral("PosDetail"));
    // The same statement as the view "frmPosBill" the bill list reads.
    k.headSql = QStringLiteral(
        "select a.*,t.Name as StoreName,e.Name as ExeManName,c.ClassName as ClassNoName,"
        "m.MachineName as PosMachineName,o.Name as OperatorName,v.CardNo from PosBill a "
        "left join B_Store t on t.StoreId=a.StoreId left join B_Employ e on e.EmployID=a.ExeManId "
        "left join PosClassNo c on c.ClassId=a.ClassId left join PosMachine m on m.PosMachineId=a.PosMachineId "
        "left join PosOperator o on o.OperatorId=a.OperatorId left join B_VIPCards v on v.CardId=a.CardId");
    return k;
}

} // namespace

const BillKind& posBillKind() {
    // Built on the first call only; every later call returns the same object.
    static const BillKind k = makePosBill();
    return k;
}

} // namespace jxc
