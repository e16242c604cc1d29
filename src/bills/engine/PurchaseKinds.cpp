/*
 * Defines the purchasing bill kinds (order, purchase and purchase return) and the numbering-kind
 * lookup that spans every bill kind of the engine. Each make function starts from fillCommon,
 * which sets the tables, the line query, the BillNo keys and purchase pricing. It then adds
 * defaults, the line checks run on field changes, required fields, refusals, and the effects run
 * on save and delete. The effects walk a fixed chain of cost, stock, supplier balance or bank,
 * source-line tallies and trade totals, and stop at the first step that fails. Each kind is built
 * once, on first use.
 */
#include "PurchaseKinds.h"

#include "BalanceEffects.h"
#include "BillDocument.h"
#include "BillKind.h"
#include "BillReferences.h"
#include "CashKinds.h"
#include "EffectContext.h"
#include "GoodsQueries.h"
#include "KindSupport.h"
#include "LineIteration.h"
#include "SalesKinds.h"
#include "SettlementKinds.h"
#include "ProductionKinds.h"
#include "StockEffects.h"
#include "TradeTotals.h"
#include "StockInOutKinds.h"
#include "StockMoveKinds.h"
#include "VIPSavingKind.h"

#include "db/Connection.h"
#include "db/Messages.h"
#include "db/WorkingState.h"

#include <cmath>

namespace jxc {

namespace {

const QString kBillDateEmpty = QStringLiteral("开单日期不能为空！");
const QString kSupplierEmpty = QStringLiteral("供应商不能为空！ 请选择供应商。 ");
const QString kStoreEmpty = QStringLiteral("仓库不能为空！ 请选择仓库。 ");

using kinds::hasText;
using kinds::headInt;
using kinds::isField;
using kinds::num;
using kinds::sourceValue;

// %1 is the head table, %2 holds extra select columns placed after the supplier and executor
// names, and %3 holds extra joins appended at the end; the order kind passes both extras empty.
QString headSql(const QString& table, const QString& extraColumns, const QString& extraJoins) {
    return QStringLiteral("select a.*,s.Name as SupplierName,e.Name as ExeManName%2 from %1 a "
                          "left join B_Supplier s on s.SupplierId=a.SupplierId "
                          "left join B_Employ e on e.EmployID=a.ExeManId%3")
        .arg(table, extraColumns, extraJoins);
}

QString lineSql(const QString& table) {
    return QStringLiteral("select a.*,g.Code,g.Name,g.Unit1,g.BarCode,g.Model from %1 a "
                          "left join B_Goods g on g.GoodsId=a.GoodsId")
        .arg(table);
}

// Here the module code is "frm" followed by the numbering kind, and both the head and the line
// query key on the bill number.
void fillCommon(BillKind& k, const QString& kind, const QString& head, const QString& line) {
    k.numberKind = kind;
    k.moduleCode = QStringLiteral("frm") + kind;
    k.headTable = head;
    k.lineTable = line;
    k.lineSql = lineSql(line);
    k.headKeyColumn = QStringLiteral("a.BillNo");
    k.lineKeyColumn = QStringLiteral("a.BillNo");
    k.priceRule = PriceRule::Purchase;
}

// ---------------------------------------------------------------- purchase order

BillKind makeOrder() {
    BillKind k;
    fillCommon(k, QStringLiteral("BOrder"), QStringLiteral("I_BOrder"), QStringLiteral("I_BOrderDetail"));
    k.headSql = headSql(k.headTable, {}, {});
    // TakeQty is the order-line column that the purchase pick-up compares with Quantity to find
    // open order lines.
    k.tallyLineColumns = {QStringLiteral("TakeQty")};
    // A new order starts with its four status flags at 0.
    k.newDefaults = [](BillDocument& doc) {
        for (const char* c : {"IsEnd", "IsFinish", "IsSent", "IsChecked"})
            doc.head().FieldByName(QLatin1String(c)).setValue(0);
    };
    k.lineCheck = kinds::orderLineCheck;
    k.required = {{QStringLiteral("BillDate"), kBillDateEmpty, {}},
                  {QStringLiteral("SupplierId"), QStringLiteral("供应商不能为空！ "), {}}};
    k.noLinesMessage = QStringLiteral("单据明细不能为空！ ");
    k.prepareSave = kinds::setOrderFinished;
    k.deleteRefusal = kinds::orderDeleteRefusal;
    k.lineDeleteRefusal = kinds::orderLineDeleteRefusal;
    return k;
}

// ---------------------------------------------------------------- purchase

void buyLineCheck(BillDocument& doc, Field& field) {
    DataSet& ds = doc.lines();
    Connection& conn = doc.connection();
    // A purchase line may not drop below what has already been returned from it. The quantity is
    // compared as an absolute value, so with ReturnQty 3 both 2 and -2 are refused and the field
    // goes back to its stored value.
    if (isField(field, "Quantity")) {
        if (num(ds, "ReturnQty") > std::abs(field.AsFloat())) {
            ShowMsg(QStringLiteral("进货数量不能小于已退货数量！ "));
            doc.rules().restore(field);
        } else if (hasText(ds, "OrderBillNo")) {
            const QVariant ordered = conn.scalar(
                QStringLiteral("select Quantity from I_BOrderDetail where BillNo=:BillNo and ItemNo=:ItemNo"),
                {{QStringLiteral("BillNo"), ds.FieldByName(QStringLiteral("OrderBillNo")).Value()},
                 {QStringLiteral("ItemNo"), ds.FieldByName(QStringLiteral("OrderItemNo")).Value()}});
            if (ordered.isValid() && field.AsFloat() > ordered.toDouble()) {
                ShowMsg(QStringLiteral("进货数量不能大于订货数量！ "));
                doc.rules().restore(field);
            }
        }
    }
    // On line sets that have a PPrice column, PPrice is rewritten after any quantity or price
    // change as (SPrice1 - Price) * Quantity, so 12 and 10 over 5 units gives 10. It reads the
    // quantity after any restore above. The mute keeps the rules' handlers from reacting to this
    // write.
    if ((isField(field, "Quantity") || isField(field, "Price")) && ds.FindField(QStringLiteral("PPrice"))) {
        LineRules::Mute mute(doc.rules());
        ds.FieldByName(QStringLiteral("PPrice"))
            .setValue((num(ds, "SPrice1") - num(ds, "Price")) * num(ds, "Quantity"));
    }
}

// A sign above 0 is a save and brings stock in; a deletion passes its negative sign to the
// supplier payable, the order tallies and the trade totals, so each step undoes itself.
bool buyEffects(EffectContext& ctx, DataSet& head, DataSet& lines, int sign) {
    const bool in = sign > 0;
    if (!UpdateCostPrice(ctx, lines, in)) return false;
    if (!UpdateStock(ctx, headInt(head, "StoreId"), lines, in)) return false;
    if (!UpdateSupplierPayable(ctx, headInt(head, "SupplierId"), sign, num(head, "Amount"))) return false;
    if (!UpdateOrderTaken(ctx, lines, OrderKind::Purchase, sign)) return false;
    // The last buy date is stamped only when a new bill is saved, never on an edit or a deletion.
    if (sign > 0 && ctx.isNewBill && !StampLastBuyDate(ctx, head, lines)) return false;
    return KeepTradeTotals(ctx, TradeBill::Buy, head, sign);
}

BillKind makeBuy() {
    BillKind k;
    fillCommon(k, QStringLiteral("Buy"), QStringLiteral("I_Buy"), QStringLiteral("I_BuyDetail"));
    k.headSql = headSql(k.headTable, QStringLiteral(",t.Name as StoreName"),
                        QStringLiteral(" left join B_Store t on t.StoreId=a.StoreId"));
    k.storeFilter = StoreFilter::Store;
    // SPrice1 is fetched with the goods because buyLineCheck computes PPrice from it.
    k.goodsColumns = {QStringLiteral("SPrice1")};
    k.hasRedReversal = true;
    k.tallyHeadColumns = {QStringLiteral("TakeAmount"), QStringLiteral("ReturnAmount")};
    k.tallyLineColumns = {QStringLiteral("ReturnQty")};
    k.reversalIgnoresNegStock = true;
    k.lineCheck = buyLineCheck;
    k.required = {{QStringLiteral("BillDate"), kBillDateEmpty, {}},
                  {QStringLiteral("SupplierId"), kSupplierEmpty, {}},
                  {QStringLiteral("StoreId"), kStoreEmpty, {}}};
    k.noLinesMessage = QStringLiteral("单据明细不能为空！  ");
    k.validate = [](BillDocument& doc) {
        return kinds::settledWithinTotal(doc, QStringLiteral("单据总金额不能小于已付金额！  "));
    };
    k.lineDeleteRefusal = kinds::returnedLineDeleteRefusal;
    // Two kinds of bill can refer to a purchase: payment lines through RBillNo, and
    // purchase-return lines through BuyBillNo and BuyItemNo.
    k.referenceRefusal = referenceRefusalOf(
        {{QStringLiteral("I_PayDetail"), QStringLiteral("RBillNo"), {}, QStringLiteral("Amount"),
          QStringLiteral("付款"), QStringLiteral("付款单"), {}},
         {QStringLiteral("I_BReturnDetail"), QStringLiteral("BuyBillNo"), QStringLiteral("BuyItemNo"),
          QStringLiteral("Quantity"), QStringLiteral("退货"), QStringLiteral("退货单"), {}}});
    // Any TakeAmount above 0 refuses a red reversal; an empty string allows it.
    k.redRefusal = [](BillDocument& doc) {
        return num(doc.head(), "TakeAmount") > 0
                   ? QStringLiteral("该单已发生付款业务，不能冲红！\r\n除非你先删除或冲红相应的付款单。 ")
                   : QString();
    };
    k.effects = buyEffects;
    return k;
}

// ---------------------------------------------------------------- purchase return

void returnLineCheck(BillDocument& doc, Field& field) {
    if (!isField(field, "Quantity")) return;
    DataSet& ds = doc.lines();
    Connection& conn = doc.connection();
    const double qty = field.AsFloat();
    // checkStockOnEntry runs first; when it answers false, the purchase-line limit below is not
    // checked.
    if (!kinds::checkStockOnEntry(doc, field)) return;
    if (hasText(ds, "BuyBillNo")) {
        const QVariant buy = ds.FieldByName(QStringLiteral("BuyBillNo")).Value();
        const QVariant buyItem = ds.FieldByName(QStringLiteral("BuyItemNo")).Value();
        const double bought =
            sourceValue(conn, QStringLiteral("I_BuyDetail"), QStringLiteral("Quantity"), buy, buyItem);
        const double returned =
            sourceValue(conn, QStringLiteral("I_BuyDetail"), QStringLiteral("ReturnQty"), buy, buyItem);
        const double stored =
            doc.isNewBill() ? 0.0
                            : sourceValue(conn, QStringLiteral("I_BReturnDetail"), QStringLiteral("Quantity"),
                                          doc.head().FieldByName(QStringLiteral("BillNo")).Value(),
                                          ds.FieldByName(QStringLiteral("ItemNo")).Value());
        // The quantity this return line already has stored is added back to what remains on the
        // purchase line: bought 10 and returned 6, with 4 of those stored here, allows 10 - 6 + 4
        // = 8. A new bill has stored nothing yet.
        const double allowed = bought - returned + stored;
        if (qty > allowed) {
            ShowMsg(QStringLiteral("退货数量不能大于进货数量！ "));
            // A quantity that is too large is cut down to the allowed one and the line recomputed,
            // rather than restored to its stored value.
            doc.rules().setAndRecompute(field, allowed);
        }
    }
}

bool returnEffects(EffectContext& ctx, DataSet& head, DataSet& lines, int sign) {
    // A return sends stock out on save (sign above 0) and brings it back on deletion, the opposite
    // of a purchase.
    const bool in = sign < 0;
    const int isRCash = headInt(head, "IsRCash");
    const double amount = num(head, "Amount");
    if (!UpdateCostPrice(ctx, lines, in)) return false;
    if (!UpdateStock(ctx, headInt(head, "StoreId"), lines, in)) return false;
    // IsRCash 0 settles against the supplier payable with the sign turned over; IsRCash 1 moves
    // the amount through the bank account named by BankId instead.
    if (isRCash == 0 && !UpdateSupplierPayable(ctx, headInt(head, "SupplierId"), -sign, amount)) return false;
    if (isRCash == 1 && !UpdateBankAmount(ctx, headInt(head, "BankId"), sign, amount)) return false;
    return UpdateBuyReturned(ctx, lines, sign, isRCash) && KeepTradeTotals(ctx, TradeBill::BReturn, head, sign);
}

BillKind makeReturn() {
    BillKind k;
    fillCommon(k, QStringLiteral("BReturn"), QStringLiteral("I_BReturn"), QStringLiteral("I_BReturnDetail"));
    k.headSql =
        headSql(k.headTable, QStringLiteral(",t.Name as StoreName,p.Name as PayTypeName,b.Name as BankName"),
                QStringLiteral(" left join B_Store t on t.StoreId=a.StoreId"
                               " left join B_PayType p on p.PayTypeID=a.PayTypeId"
                               " left join B_Bank b on b.BankID=a.BankId"));
    k.storeFilter = StoreFilter::Store;
    k.hasRedReversal = true;
    // A new return defaults to IsRCash 1, which is also the value that makes BankId required
    // below.
    k.newDefaults = [](BillDocument& doc) { doc.head().FieldByName(QStringLiteral("IsRCash")).setValue(1); };
    k.lineCheck = returnLineCheck;
    // A line picked up from a purchase keeps that purchase's price, because its Price field is
    // locked.
    k.lineLocked = [](BillDocument& doc, const Field& field) {
        return isField(field, "Price") && hasText(doc.lines(), "BuyBillNo");
    };
    k.required = {{QStringLiteral("BillDate"), kBillDateEmpty, {}},
                  {QStringLiteral("SupplierId"), kSupplierEmpty, {}},
                  {QStringLiteral("StoreId"), kStoreEmpty, {}},
                  {QStringLiteral("IsRCash"), QStringLiteral("请选择[退现款]还是[冲应付款]！"), {}},
                  {QStringLiteral("BankId"), QStringLiteral("收款帐户不能为空！"), [](const DataSet& head) {
                       return head.FieldByName(QStringLiteral("IsRCash")).AsInteger() == 1;
                   }}};
    k.noLinesMessage = QStringLiteral("单据明细不能为空！  ");
    k.effects = returnEffects;
    return k;
}

} // namespace

const BillKind& purchaseOrderKind() {
    static const BillKind k = makeOrder();
    return k;
}

const BillKind& purchaseKind() {
    static const BillKind k = makeBuy();
    return k;
}

const BillKind& purchaseReturnKind() {
    static const BillKind k = makeReturn();
    return k;
}

// Purchase kinds are searched first, then production kinds, then the rest in the order listed. The
// comparison ignores case, the first match wins, and an unknown kind gives nullptr.
const BillKind* findBillKind(const QString& numberKind) {
    for (const BillKind* k : {&purchaseOrderKind(), &purchaseKind(), &purchaseReturnKind()})
        if (k->numberKind.compare(numberKind, Qt::CaseInsensitive) == 0) return k;
    if (const BillKind* k = findProductionKind(numberKind)) return k;
    // Other stock in/out, client purchases, cash and bank.
    for (const BillKind* k :
         {&stockInOutKind(), &clientBuyKind(), &expenseKind(), &incomeKind(), &bankInOutKind()})
        if (k->numberKind.compare(numberKind, Qt::CaseInsensitive) == 0) return k;
    // Sales.
    for (const BillKind* k : {&salesOrderKind(), &creditSaleKind(), &cashSaleKind(), &salesReturnKind()})
        if (k->numberKind.compare(numberKind, Qt::CaseInsensitive) == 0) return k;
    // Payments and receipts.
    for (const BillKind* k : {&paymentKind(), &receiptKind()})
        if (k->numberKind.compare(numberKind, Qt::CaseInsensitive) == 0) return k;
    // Stock moves and plain check bills.
    for (const BillKind* k : {&stockMoveKind(), &checkBillKind()})
        if (k->numberKind.compare(numberKind, Qt::CaseInsensitive) == 0) return k;
    // Top-ups of stored-value cards.
    if (vipSavingKind().numberKind.compare(numberKind, Qt::CaseInsensitive) == 0) return &vipSavingKind();
    return nullptr;
}

} // namespace jxc
