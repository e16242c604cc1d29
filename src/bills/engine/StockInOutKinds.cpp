/*
 * Defines two bill kinds, each built once on first use: stock in/out bills and client purchase
 * records. The in/out kind checks a typed quantity against the store's stock and writes the type's
 * direction into IsIn before saving. Its effects then move stock through UpdateStock by that
 * stored direction, flipped when a bill is taken back. The client purchase kind only names its
 * tables, queries and required fields, with no effects. SIOTypeDirection reads a type's direction,
 * or -1.
 */
#include "StockInOutKinds.h"

#include "BillDocument.h"
#include "BillKind.h"
#include "EffectContext.h"
#include "GoodsQueries.h"
#include "StockEffects.h"

#include "db/Connection.h"
#include "db/Messages.h"
#include "db/WorkingState.h"

namespace jxc {

namespace {

const QString kBillDateEmpty = QStringLiteral("开单日期不能为空！");
const QString kNoLines = QStringLiteral("单据明细不能为空！  ");

// A missing column reads as 0.
int intOf(const DataSet& ds, const char* column) {
    const Field* f = ds.FindField(QLatin1String(column));
    return f ? int(f->AsInteger()) : 0;
}

// The head's stored direction: 1 in, 0 out, anything else (no type) moves nothing.
int storedDirection(const DataSet& head) {
    const Field* f = head.FindField(QStringLiteral("IsIn"));
    return f && !f->IsNull() ? int(f->AsInteger()) : -1;
}

// An out type takes no more than the store holds unless negative stock is allowed; the line's stored
// quantity is back in the store while it is edited.
void inOutLineCheck(BillDocument& doc, Field& field) {
    // Only edits of Quantity are checked; other fields pass untouched.
    if (field.FieldName().compare(QLatin1String("Quantity"), Qt::CaseInsensitive) != 0) return;
    Connection& conn = doc.connection();
    DataSet& head = doc.head();
    const double qty = field.AsFloat();
    // No check when negative stock is allowed, the quantity is 0, or the type is not an out type
    // (an unknown type, -1, included).
    if (workingState().negStock || qty == 0 || SIOTypeDirection(conn, intOf(head, "TypeID")) != 0) return;
    const int goodsId = intOf(doc.lines(), "GoodsId");
    if (IsStockGoods(conn, goodsId) != 1) return;
    const QVariant previous = field.OldValue();
    const bool previousIsNumber = previous.isValid() && !previous.isNull();
    // The old value is added back, because the stored bill already took it out: with 4 in store
    // and an old quantity of 6, a new 12 is refused against 10.
    const double available =
        StockQty(conn, goodsId, intOf(head, "StoreId")) + (previousIsNumber ? previous.toDouble() : 0.0);
    if (qty <= available) return;
    ShowMsg(QStringLiteral("输入的数量可能使库存数量变为负数！\r\n输入数量不能大于%1")
                .arg(QString::asprintf("%g", available)));
    // After the message the field is restored through the line rules instead of keeping the
    // refused quantity.
    doc.rules().restore(field, true);
}

// Saving moves stock by the type's direction and stores that direction with the bill; taking a stored
// bill back (deletion, modification) goes by the stored direction, so a type edited since does not
// reverse an older bill the wrong way.
bool inOutEffects(EffectContext& ctx, DataSet& head, DataSet& lines, int sign) {
    const int direction = storedDirection(head);
    // A bill with no stored direction moves no stock and still succeeds.
    if (direction != 0 && direction != 1) return true;
    // Stored in with sign +1 moves in and with sign -1 moves out; a stored out bill is the reverse
    // of that.
    const bool in = (direction == 1) == (sign > 0);
    return UpdateStock(ctx, intOf(head, "StoreId"), lines, in);
}

BillKind makeStockInOut() {
    BillKind k;
    k.numberKind = QStringLiteral("StockInOut");
    k.moduleCode = QStringLiteral("frmStockInOut");
    k.headTable = QStringLiteral("D_InOut");
    k.lineTable = QStringLiteral("D_InOutDetail");
    k.headSql = QStringLiteral("select a.*,t.Name as SIOName,s.Name as StoreName,e.Name as EmployName "
                               "from D_InOut a left join B_SIOType t on t.TypeID=a.TypeID "
                               "left join B_Store s on s.StoreId=a.StoreId "
                               "left join B_Employ e on e.EmployID=a.EmployID");
    k.lineSql = QStringLiteral("select a.*,g.Code,g.Name,g.Unit1,g.BarCode,g.Model from D_InOutDetail a "
                               "left join B_Goods g on g.GoodsId=a.GoodsId");
    k.headKeyColumn = QStringLiteral("a.BillNo");
    k.lineKeyColumn = QStringLiteral("a.BillNo");
    k.storeFilter = StoreFilter::Store;
    k.hasRedReversal = true;
    k.reversalIgnoresNegStock = true;
    k.lineCheck = inOutLineCheck;
    // Each entry pairs a head column with the message shown when it is empty.
    k.required = {{QStringLiteral("BillDate"), kBillDateEmpty, {}},
                  {QStringLiteral("TypeID"), QStringLiteral("出入库名称不能为空！"), {}},
                  {QStringLiteral("StoreId"), QStringLiteral("仓库不能为空！ 请选择仓库。 "), {}},
                  {QStringLiteral("RSUnit"), QStringLiteral("收发单位不能为空！"), {}}};
    k.noLinesMessage = kNoLines;
    k.prepareSave = [](BillDocument& doc) {
        DataSet& head = doc.head();
        const Field& type = head.FieldByName(QStringLiteral("TypeID"));
        // A NULL type or a type without a 0/1 direction leaves IsIn NULL, and inOutEffects then
        // moves nothing.
        const int direction = type.IsNull() ? -1 : SIOTypeDirection(doc.connection(), int(type.AsInteger()));
        head.FieldByName(QStringLiteral("IsIn")).setValue(direction < 0 ? QVariant() : QVariant(direction));
    };
    k.effects = inOutEffects;
    return k;
}

BillKind makeClientBuy() {
    BillKind k;
    k.numberKind = QStringLiteral("ClientBuy");
    k.moduleCode = QStringLiteral("frmClientBuy");
    k.headTable = QStringLiteral("O_ClientBuy");
    k.lineTable = QStringLiteral("O_ClientBuyDetail");
    k.headSql = QStringLiteral("select a.*,c.Name as ClientName,d.Name as DealerName from O_ClientBuy a "
                               "left join B_Client c on c.ClientId=a.ClientID "
                               "left join B_Client d on d.ClientId=a.DealerID");
    k.lineSql = QStringLiteral("select a.*,g.Code,g.Name,g.Unit1,g.BarCode,g.Model from O_ClientBuyDetail a "
                               "left join B_Goods g on g.GoodsId=a.GoodsId");
    k.headKeyColumn = QStringLiteral("a.BillNo");
    k.lineKeyColumn = QStringLiteral("a.BillNo");
    k.required = {{QStringLiteral("BillDate"), kBillDateEmpty, {}},
                  {QStringLiteral("ClientID"), QStringLiteral("客户不能为空！ "), {}}};
    k.noLinesMessage = kNoLines;
    // Only a record: no effects on stock, cost or balances.
    return k;
}

} // namespace

int SIOTypeDirection(Connection& conn, int typeId) {
    const QVariant v = conn.scalar(QStringLiteral("select IsIn from B_SIOType where TypeID=:TypeID"),
                                   {{QStringLiteral("TypeID"), typeId}});
    // A missing type, a NULL IsIn or any value other than 0 or 1 gives -1.
    if (!v.isValid() || v.isNull()) return -1;
    const int isIn = v.toInt();
    return isIn == 1 || isIn == 0 ? isIn : -1;
}

const BillKind& stockInOutKind() {
    // A function-local static is built on the first call only, so every call shares the same kind.
    static const BillKind k = makeStockInOut();
    return k;
}

const BillKind& clientBuyKind() {
    static const BillKind k = makeClientBuy();
    return k;
}

} // namespace jxc
