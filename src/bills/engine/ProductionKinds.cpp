/*
 * Builds the production bill kinds: assembly and disassembly share one head and line table and
 * differ only by the head's IsCombine, plus assembly models, production plans and material draws.
 * Each make function fills a BillKind with its queries, defaults, line check, required fields,
 * save preparation and stock effects. Each public accessor builds its kind once on first call and
 * returns that same object afterwards. Lines of an assembly or a material draw leave the store, so
 * outgoingQuantityCheck holds them to the available stock, and combineEffects turns a saved or
 * deleted assembly into cost, component stock and finished stock movements.
 */
#include "ProductionKinds.h"

#include "BillDocument.h"
#include "BillKind.h"
#include "BillStore.h"
#include "EffectContext.h"
#include "GoodsQueries.h"
#include "KindSupport.h"
#include "LineRules.h"
#include "StockMoveKinds.h"
#include "StockEffects.h"

#include "db/DataSet.h"
#include "db/Messages.h"
#include "db/WorkingState.h"

namespace jxc {

namespace {

const QString kBillDateEmpty = QStringLiteral("开单日期不能为空！");

using namespace kinds;

// Unlike the purchase kinds' version, this one takes the module code as a parameter, so assembly
// and disassembly can share the "Combine" numbering and tables under two modules.
void fillCommon(BillKind& k, const QString& kind, const QString& module, const QString& head,
                const QString& line) {
    fillKindBasics(k, kind, head, line);
    k.moduleCode = module;
}

// A line quantity leaving the head's store may not exceed its stock plus what the stored line already
// took, unless the set allows negative stock; a larger one goes back to the stored value or 0.
void outgoingQuantityCheck(BillDocument& doc, Field& field, const QString& message) {
    // Only Quantity is checked, and nothing is checked when the working state allows negative
    // stock.
    if (!isField(field, "Quantity") || workingState().negStock) return;
    const double qty = field.AsFloat();
    const int goodsId = int(doc.lines().FieldByName(QStringLiteral("GoodsId")).AsInteger());
    Connection& conn = doc.connection();
    // A zero quantity, or goods for which IsStockGoods does not answer 1, is not checked.
    if (qty == 0 || IsStockGoods(conn, goodsId) != 1) return;
    const QVariant stored = field.OldValue();
    // The stored quantity is added back because this line already took it from stock: with 5 in
    // stock and 3 stored, 8 is available, so typing 9 is refused and the field goes back to 3 (or
    // to 0 when it has no stored value).
    const double available = StockQty(conn, goodsId, headInt(doc.head(), "StoreId")) +
                             (stored.isValid() && !stored.isNull() ? stored.toDouble() : 0.0);
    if (qty > available) {
        ShowMsg(message.arg(QString::asprintf("%g", available)));
        doc.rules().restore(field, true);
    }
}

// ---------------------------------------------------------------- assembly and disassembly

bool combineEffects(EffectContext& ctx, DataSet& head, DataSet& lines, int sign) {
    // The finished goods' row is not among the lines the save locked.
    if (!LockGoodsRows(ctx.conn, {headInt(head, "GoodsId")})) return false;
    // A sign above 0 is a save; any other sign is a deletion, which runs the same steps with every
    // direction flipped.
    const int store = headInt(head, "StoreId");
    const bool save = sign > 0;
    // Assembly: the head's finished goods take their cost price and come into the store, while the
    // components on the lines leave it.
    if (headInt(head, "IsCombine") == 1) {
        // The components are used up; the finished goods come in at their cost.
        return UpdateCostPrice(ctx, head, save) && UpdateStock(ctx, store, lines, !save) &&
               UpdateStock(ctx, store, head, save);
    }
    // Disassembly swaps the roles: the components take the cost price and come in, and the
    // finished goods leave.
    return UpdateCostPrice(ctx, lines, save) && UpdateStock(ctx, store, lines, save) &&
           UpdateStock(ctx, store, head, !save);
}

BillKind makeCombine(bool assembly) {
    BillKind k;
    fillCommon(k, QStringLiteral("Combine"),
               assembly ? QStringLiteral("frmCombine") : QStringLiteral("frmDisassembly"),
               QStringLiteral("D_Combine"), QStringLiteral("D_CombineDetail"));
    k.headSql = QStringLiteral("select a.*,t.Name as StoreName,g.Name,g.Unit1,e.Name as EmployName "
                               "from D_Combine a left join B_Store t on t.StoreId=a.StoreId "
                               "left join B_Goods g on g.GoodsId=a.GoodsId "
                               "left join B_Employ e on e.EmployID=a.EmployID");
    // Cost pricing gives new lines the goods' CPrice as their default price.
    k.priceRule = PriceRule::Cost;
    k.storeFilter = StoreFilter::Store;
    // A deletion puts the components back whatever the finished goods' stock has become.
    k.reversalIgnoresNegStock = true;
    // IsCombine is what combineKindOf, the line check and combineEffects read to tell the two
    // kinds apart.
    k.newDefaults = [assembly](BillDocument& doc) {
        doc.head().FieldByName(QStringLiteral("IsCombine")).setValue(assembly ? 1 : 0);
    };
    // Only assembly checks stock, since only there do the lines leave the store; disassembly lines
    // come in.
    k.lineCheck = [](BillDocument& doc, Field& field) {
        if (headInt(doc.head(), "IsCombine") == 1)
            outgoingQuantityCheck(doc, field,
                                  QStringLiteral("输入的数量可能使库存数量为负数！\r\n输入数量不能大于%1"));
    };
    k.required = {{QStringLiteral("BillDate"), kBillDateEmpty, {}},
                  {QStringLiteral("StoreId"), QStringLiteral("仓库不能为空！ "), {}},
                  {QStringLiteral("GoodsId"), QStringLiteral("组装/拆卸货品不能为空！ "), {}},
                  {QStringLiteral("Quantity"), QStringLiteral("组装/拆卸货品数量不能为空！ "), {}}};
    k.noLinesMessage = QStringLiteral("单据明细不能为空！  ");
    k.prepareSave = [](BillDocument& doc) {
        DataSet& head = doc.head();
        const double qty = num(head, "Quantity");
        // The finished unit price is the components' amount over the finished quantity, so Amount
        // 300 over Quantity 4 gives 75. With Quantity 0, Price is left as it was and validate
        // refuses the save.
        if (qty != 0)
            head.FieldByName(QStringLiteral("Price")).setValue(combineUnitCost(num(head, "Amount"), qty));
    };
    // A finished quantity of 0 would use up the components and bring nothing in.
    k.validate = [](BillDocument& doc) {
        if (num(doc.head(), "Quantity") != 0) return true;
        ShowMsg(QStringLiteral("成品数量不能为0！"));
        return false;
    };
    k.effects = combineEffects;
    return k;
}

// ---------------------------------------------------------------- models, plans, draws

BillKind makeModel() {
    BillKind k;
    fillCommon(k, QStringLiteral("MMaterial"), QStringLiteral("frmMMaterial"), QStringLiteral("D_MMaterial"),
               QStringLiteral("D_MMaterialDetail"));
    k.headSql = QStringLiteral("select a.*,g.Name as GoodsName,g.Unit1,e.Name as EmployName "
                               "from D_MMaterial a left join B_Goods g on g.GoodsId=a.GoodsId "
                               "left join B_Employ e on e.EmployID=a.EmployID");
    k.newDefaults = [](BillDocument& doc) { doc.head().FieldByName(QStringLiteral("IsFix")).setValue(0); };
    k.required = {{QStringLiteral("BillDate"), kBillDateEmpty, {}},
                  {QStringLiteral("GoodsId"), QStringLiteral("成品名称不能为空！"), {}}};
    k.noLinesMessage = QStringLiteral("单据明细不能为空！  ");
    return k;
}

BillKind makePlan() {
    BillKind k;
    fillCommon(k, QStringLiteral("PPlan"), QStringLiteral("frmPPlan"), QStringLiteral("D_PPlan"),
               QStringLiteral("D_PPlanDetail"));
    k.headSql = QStringLiteral("select a.*,e.Name as EmployName from D_PPlan a "
                               "left join B_Employ e on e.EmployID=a.EmployID");
    k.lineFigures = {QStringLiteral("CPrice")};
    // The plan's lines price at cost: the amount is quantity times CPrice.
    k.lineArithmetic = CostLineArithmetic;
    k.required = {{QStringLiteral("BillDate"), kBillDateEmpty, {}}};
    return k;
}

BillKind makeDraw() {
    BillKind k;
    fillCommon(k, QStringLiteral("DrawItem"), QStringLiteral("frmDrawItem"), QStringLiteral("D_DrawItem"),
               QStringLiteral("D_DrawDetail"));
    k.headSql = QStringLiteral("select a.*,t.Name as StoreName,d.Name as DptName,e.Name as EmployName "
                               "from D_DrawItem a left join B_Store t on t.StoreId=a.StoreId "
                               "left join B_Department d on d.DptId=a.DptId "
                               "left join B_Employ e on e.EmployID=a.EmployId");
    // Among the production kinds, only the material draw sets hasRedReversal.
    k.hasRedReversal = true;
    k.lineCheck = [](BillDocument& doc, Field& field) {
        outgoingQuantityCheck(doc, field,
                              QStringLiteral("输入的数量可能使库存数量变为负数！\r\n输入数量不能大于%1"));
    };
    k.required = {{QStringLiteral("BillDate"), kBillDateEmpty, {}},
                  {QStringLiteral("StoreId"), QStringLiteral("仓库名称不能为空！"), {}}};
    // A saved draw (sign above 0) passes false, so the lines go out of the head's store; a
    // deletion passes true and brings them back. This is the same flag that buyEffects passes as
    // in.
    k.effects = [](EffectContext& ctx, DataSet& head, DataSet& lines, int sign) {
        return UpdateStock(ctx, headInt(head, "StoreId"), lines, sign < 0);
    };
    return k;
}

} // namespace

const BillKind& assemblyKind() {
    // Built on first call and kept for the rest of the program; every caller gets a reference to
    // this one object.
    static const BillKind k = makeCombine(true);
    return k;
}

const BillKind& disassemblyKind() {
    static const BillKind k = makeCombine(false);
    return k;
}

const BillKind& assemblyModelKind() {
    static const BillKind k = makeModel();
    return k;
}

const BillKind& productionPlanKind() {
    static const BillKind k = makePlan();
    return k;
}

const BillKind& materialDrawKind() {
    static const BillKind k = makeDraw();
    return k;
}

// Any value other than 1 selects disassembly.
const BillKind& combineKindOf(int isCombine) {
    return isCombine == 1 ? assemblyKind() : disassemblyKind();
}

double combineUnitCost(double amount, double quantity) {
    // The quantity-0 guard keeps a zero divisor out; prepareSave only calls this with a nonzero
    // quantity.
    return quantity != 0 ? amount / quantity : 0.0;
}

const BillKind* findProductionKind(const QString& numberKind) {
    // Disassembly is left out of the search because it shares assembly's "Combine" numbering; the
    // comparison ignores case and the first match wins.
    for (const BillKind* k :
         {&assemblyKind(), &assemblyModelKind(), &productionPlanKind(), &materialDrawKind()})
        if (k->numberKind.compare(numberKind, Qt::CaseInsensitive) == 0) return k;
    return nullptr;
}

} // namespace jxc
