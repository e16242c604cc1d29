#include "StockMoveKinds.h"

#include "BillDocument.h"
#include "BillKind.h"
#include "EffectContext.h"
#include "GoodsQueries.h"
#include "KindSupport.h"
#include "MoneyRounding.h"
#include "StockEffects.h"

#include "db/Connection.h"
#include "db/Messages.h"
#include "db/WorkingState.h"

namespace jxc {

namespace {

using namespace kinds;

const QString kBillDateEmpty = QStringLiteral("开单日期不能为空！");

// The quantity a line held when it was read from a stored bill; 0 for a line entered since.
double storedQuantity(const Field& quantity) {
    const QVariant v = quantity.OldValue();
    return v.isValid() && !v.isNull() ? v.toDouble() : 0.0;
}

// The goods item of a quantity just typed when its entry is to be checked against the stock: negative
// stock not allowed, a quantity other than 0, a goods item whose stock is kept; 0 otherwise.
int goodsToCheck(BillDocument& doc, const Field& field) {
    if (!isField(field, "Quantity") || workingState().negStock || field.AsFloat() == 0) return 0;
    const int goodsId = int(doc.lines().FieldByName(QStringLiteral("GoodsId")).AsInteger());
    return IsStockGoods(doc.connection(), goodsId) == 1 ? goodsId : 0;
}

void fillCostKind(BillKind& k, const QString& kind, const QString& head, const QString& line) {
    fillKindBasics(k, kind, head, line);
    k.priceRule = PriceRule::Cost;
    k.lineFigures = {QStringLiteral("CPrice")};
    k.lineArithmetic = CostLineArithmetic;
    k.noLinesMessage = QStringLiteral("单据明细不能为空！  ");
    // Taking a bill's stock back is never refused for negative stock.
    k.reversalIgnoresNegStock = true;
}

// ---------------------------------------------------------------- stock move

void moveLineCheck(BillDocument& doc, Field& field) {
    const int goodsId = goodsToCheck(doc, field);
    if (goodsId == 0) return;
    // Without an out store yet, the stock of all stores.
    const double available =
        StockQty(doc.connection(), goodsId, headInt(doc.head(), "OutStoreId")) + storedQuantity(field);
    if (field.AsFloat() > available) {
        ShowMsg(QStringLiteral("输入的数量可能使库存数量为负数！\r\n输入数量不能大于%1")
                    .arg(QString::asprintf("%g", available)));
        doc.rules().restore(field, true);
    }
}

bool moveEffects(EffectContext& ctx, DataSet& head, DataSet& lines, int sign) {
    // Out first: the goods leave the out store, then enter the in store (a reversal the other way).
    const bool saving = sign > 0;
    return UpdateStock(ctx, headInt(head, "OutStoreId"), lines, !saving) &&
           UpdateStock(ctx, headInt(head, "InStoreId"), lines, saving);
}

BillKind makeMove() {
    BillKind k;
    fillCostKind(k, QStringLiteral("Move"), QStringLiteral("D_Move"), QStringLiteral("D_MoveDetail"));
    k.headSql = QStringLiteral("select a.*,o.Name as OutStoreName,i.Name as InStoreName from D_Move a "
                               "left join B_Store o on o.StoreId=a.OutStoreId "
                               "left join B_Store i on i.StoreId=a.InStoreId");
    k.storeFilter = StoreFilter::OutStore;
    k.lineCheck = moveLineCheck;
    k.required = {{QStringLiteral("BillDate"), kBillDateEmpty, {}},
                  {QStringLiteral("OutStoreId"), QStringLiteral("调出仓库不能为空！ "), {}},
                  {QStringLiteral("InStoreId"), QStringLiteral("调入仓库不能为空！ "), {}}};
    k.validate = [](BillDocument& doc) {
        if (headInt(doc.head(), "OutStoreId") != headInt(doc.head(), "InStoreId")) return true;
        ShowMsg(QStringLiteral("调出仓库不能与调入仓库相同！ "));
        return false;
    };
    k.effects = moveEffects;
    return k;
}

// ---------------------------------------------------------------- plain check bill

const QString kCountNotEditable = QStringLiteral("该盘点单正在盘点中，不能在这里修改或删除！");

void checkLineCheck(BillDocument& doc, Field& field) {
    const int goodsId = goodsToCheck(doc, field);
    if (goodsId == 0) return;
    const double base = StockQty(doc.connection(), goodsId, headInt(doc.head(), "StoreId")) - storedQuantity(field);
    if (field.AsFloat() + base < 0) {
        ShowMsg(QStringLiteral("输入的数量可能使库存数量变为负数！\r\n输入数量不能大于%1")
                    .arg(QString::asprintf("%g", base)));
        doc.rules().restore(field, true);
    }
}

BillKind makeCheck() {
    BillKind k;
    fillCostKind(k, QStringLiteral("Check"), QStringLiteral("D_Check"), QStringLiteral("D_CheckDetail"));
    k.headSql = QStringLiteral("select a.*,s.Name as StoreName from D_Check a "
                               "left join B_Store s on s.StoreId=a.StoreId");
    k.storeFilter = StoreFilter::Store;
    k.lineCheck = checkLineCheck;
    k.required = {{QStringLiteral("BillDate"), kBillDateEmpty, {}},
                  {QStringLiteral("StoreId"), QStringLiteral("盘点仓库不能为空！ "), {}}};
    // A count in progress has applied nothing: taking it back or storing it as a plain bill would
    // change stock that its finish is still to change.
    k.validate = [](BillDocument& doc) {
        if (doc.isNewBill() || !IsCountInProgress(doc, doc.currentKey())) return true;
        ShowMsg(kCountNotEditable);
        return false;
    };
    k.deleteRefusal = [](BillDocument& doc) {
        return IsCountInProgress(doc, doc.billNo()) ? kCountNotEditable : QString();
    };
    k.effects = [](EffectContext& ctx, DataSet& head, DataSet& lines, int sign) {
        // The stored rows decide, whatever the bill showed when it was opened.
        if (sign < 0 && headInt(head, "IsFinish") == -1) return ctx.fail(kCountNotEditable);
        return CheckBillEffects(ctx, head, lines, sign);
    };
    return k;
}

} // namespace

void CostLineArithmetic(BillDocument& doc, const QString&) {
    DataSet& ds = doc.lines();
    ds.FieldByName(QStringLiteral("Amount")).setValue(roundMoney(num(ds, "Quantity") * num(ds, "CPrice")));
}

bool CheckBillEffects(EffectContext& ctx, DataSet& head, DataSet& lines, int sign) {
    if (headInt(head, "IsFinish") == -1) return true;
    return UpdateStock(ctx, headInt(head, "StoreId"), lines, sign > 0);
}

bool IsCountInProgress(BillDocument& doc, const QString& billNo) {
    if (billNo.isEmpty()) return false;
    const QVariant v = doc.connection().scalar(QStringLiteral("select IsFinish from D_Check where BillNo=:B"),
                                               {{QStringLiteral("B"), billNo}});
    return v.isValid() && !v.isNull() && v.toInt() == -1;
}

const BillKind& stockMoveKind() {
    static const BillKind k = makeMove();
    return k;
}

const BillKind& checkBillKind() {
    static const BillKind k = makeCheck();
    return k;
}

} // namespace jxc
