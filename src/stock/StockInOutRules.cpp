/*
 * Maps a stock in/out type's direction to the captions the bill shows. It also reads that
 * direction from the TypeID of the bill head's current record, passing the id to SIOTypeDirection
 * on the document's connection.
 */
#include "StockInOutRules.h"

#include "bills/engine/BillDocument.h"
#include "bills/engine/StockInOutKinds.h"

namespace jxc {

StockInOutTypeTexts stockInOutTypeTexts(int direction) {
    switch (direction) {
    case 1:
        return {QStringLiteral("入库类"), QStringLiteral("发货单位：")};
    case 0:
        return {QStringLiteral("出库类"), QStringLiteral("收货单位：")};
    default:
        return {QString(), QStringLiteral("收发货单位：")};
    }
}

int headTypeDirection(BillDocument& doc) {
    DataSet& head = doc.head();
    // A head that is closed or empty has no record to read, so it is treated as having no type and
    // yields -1, the same as a null TypeID.
    const Field* type = head.Active() && !head.IsEmpty() ? head.FindField(QStringLiteral("TypeID")) : nullptr;
    if (!type || type->IsNull()) return -1;
    return SIOTypeDirection(doc.connection(), int(type->AsInteger()));
}

} // namespace jxc
