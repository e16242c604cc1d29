/*
 * Builds the four sales bill kinds: order, credit sale, cash sale and return. Each is a BillKind
 * whose hooks (defaults, field checks, save checks, refusals and effects) the bill engine calls.
 * Each kind is built once on first request and then shared by reference. The effects functions
 * apply a bill's stock, balance and trade-total changes scaled by sign, and stop at the first step
 * that returns false. The below-cost and over-ordered messages are shared by the line checks that
 * show them and the entryWarnings lists that name them.
 */
#include "SalesKinds.h"

#include "BalanceEffects.h"
#include "BillDocument.h"
#include "BillKind.h"
#include "BillReferences.h"
#include "EffectContext.h"
#include "GoodsQueries.h"
#include "KindSupport.h"
#include "SalesChecks.h"
#include "SalesEffects.h"
#include "StockEffects.h"
#include "TradeTotals.h"

#include "db/Connection.h"
#include "db/Messages.h"
#include "db/WorkingState.h"
#include "framework/Rights.h"

#include <cmath>

namespace jxc {

namespace {

using kinds::hasText;
using kinds::headInt;
using kinds::isField;
using kinds::num;


// %1 is the head table; %2 adds select columns, each starting with a comma; %3 adds joins, each
// starting with a space. Empty strings leave only the client and salesman joins, as the order
// uses.
QString headSql(const QString& table, const QString& extraColumns, const QString& extraJoins) {
    return QStringLiteral("select a.*,c.Name as ClientName,e.Name as ExeManName%2 from %1 a "
                          "left join B_Client c on c.ClientId=a.ClientId "
                          "left join B_Employ e on e.EmployID=a.ExeManId%3")
        .arg(table, extraColumns, extraJoins);
}

// Both column sets alias the store table as t, so each column string must go with its matching
// join string.
const QString kStoreColumns = QStringLiteral(",t.Name as StoreName");
const QString kStoreJoin = QStringLiteral(" left join B_Store t on t.StoreId=a.StoreId");
const QString kMoneyColumns = QStringLiteral(",t.Name as StoreName,p.Name as PayTypeName,b.Name as BankName");
const QString kMoneyJoins = QStringLiteral(" left join B_Store t on t.StoreId=a.StoreId"
                                           " left join B_PayType p on p.PayTypeID=a.PayTypeId"
                                           " left join B_Bank b on b.BankID=a.BankId");

// Every sales kind prices its lines by the sale rule, on top of the shared basics.
void fillCommon(BillKind& k, const QString& numberKind, const QString& head, const QString& line) {
    kinds::fillKindBasics(k, numberKind, head, line);
    k.priceRule = PriceRule::Sale;
}

// The third member, a condition, stays empty, so the field is always required; the return's BankId
// fills it instead.
RequiredField required(const char* field, const char* message) {
    return {QLatin1String(field), QString::fromUtf8(message), {}};
}

// ---------------------------------------------------------------- sales order

BillKind makeOrder() {
    BillKind k;
    fillCommon(k, QStringLiteral("SOrder"), QStringLiteral("O_SOrder"), QStringLiteral("O_SOrderDetail"));
    k.headSql = headSql(k.headTable, {}, {});
    k.tallyLineColumns = {QStringLiteral("TakeQty")};
    // A new order starts with its four status flags at 0.
    k.newDefaults = [](BillDocument& doc) {
        for (const char* c : {"IsEnd", "IsFinish", "IsSent", "IsChecked"})
            doc.head().FieldByName(QLatin1String(c)).setValue(0);
    };
    k.lineCheck = kinds::orderLineCheck;
    k.required = {required("BillDate", "开单日期不能为空！"), required("ClientId", "客户不能为空！ ")};
    k.noLinesMessage = QStringLiteral("单据明细不能为空！  ");
    k.prepareSave = kinds::setOrderFinished;
    k.deleteRefusal = kinds::orderDeleteRefusal;
    k.lineDeleteRefusal = kinds::orderLineDeleteRefusal;
    return k;
}

// ---------------------------------------------------------------- credit and cash sale

// The entry checks of a sale line: stock, returned quantity, (credit sale) the ordered quantity, price
// below cost.
const QString kOverOrdered = QStringLiteral("销售数量已大于订货数量！ ");
// Both warnings are only shown, never refused: the value typed stays.
const QString kBelowCost = QStringLiteral("请注意：销售单价小于成本价！ ");

// Runs for each edited line field; only Quantity and Price are judged. A quantity whose absolute
// value is below the line's nonzero ReturnQty is refused and restored: for example, ReturnQty 5
// with quantity 3 or -3. A credit sale line linked to an order warns when it exceeds the order
// line's Quantity.
void saleLineCheck(BillDocument& doc, Field& field, bool credit) {
    DataSet& ds = doc.lines();
    Connection& conn = doc.connection();
    if (isField(field, "Quantity")) {
        // A failed stock check ends the quantity checks, so no further message follows it.
        if (!kinds::checkStockOnEntry(doc, field)) return;
        const double returned = num(ds, "ReturnQty");
        if (returned != 0 && returned > std::abs(field.AsFloat())) {
            ShowMsg(QStringLiteral("销售数量不能小于已退货数量！ "));
            doc.rules().restore(field);
            return;
        }
        if (credit && hasText(ds, "OrderBillNo") &&
            field.AsFloat() > kinds::sourceValue(conn, QStringLiteral("O_SOrderDetail"), QStringLiteral("Quantity"),
                                                 ds.FieldByName(QStringLiteral("OrderBillNo")).Value(),
                                                 ds.FieldByName(QStringLiteral("OrderItemNo")).Value()))
            ShowMsg(kOverOrdered);
    }
    if (isField(field, "Price")) {
        const double price = field.AsFloat();
        const int goodsId = int(ds.FieldByName(QStringLiteral("GoodsId")).AsInteger());
        // A zero price never warns, whatever the cost.
        if (price != 0 && price < GoodsCostPrice(conn, goodsId)) ShowMsg(kBelowCost);
    }
}

// Stock moves out with the flag sign<0, and the client's receivable moves by the head Amount. The
// order lines taken move next. The last sale date is stamped only when a new bill is applied,
// before the Sale1 trade totals.
bool creditSaleEffects(EffectContext& ctx, DataSet& head, DataSet& lines, int sign) {
    if (!UpdateStock(ctx, headInt(head, "StoreId"), lines, sign < 0)) return false;
    if (!UpdateClientReceive(ctx, headInt(head, "ClientId"), sign, num(head, "Amount"))) return false;
    if (!UpdateOrderTaken(ctx, lines, OrderKind::Sale, sign)) return false;
    if (sign > 0 && ctx.isNewBill && !StampLastSaleDate(ctx, head, lines)) return false;
    return KeepTradeTotals(ctx, TradeBill::Sale1, head, sign);
}

// A cash sale made by a POS close-off records sales the front desk already took out of stock and
// was paid for: it counts in the sales figures only.
bool isPosCloseOff(DataSet& head) {
    // A head lacking the column counts as an ordinary cash sale.
    return head.FindField(QStringLiteral("IsPosCloseOff")) && headInt(head, "IsPosCloseOff") == 1;
}

const QString kPosCloseOffRefusal =
    QStringLiteral("该单是POS日结生成的现款销售单，其货品已由前台POS出库、货款已由前台收取，"
                   "不能修改、删除或冲红！");

// Serves both as the edit refusal and the red refusal; an empty string lets the action go on.
QString posCloseOffRefusal(BillDocument& doc) {
    return isPosCloseOff(doc.head()) ? kPosCloseOffRefusal : QString();
}

bool cashSaleEffects(EffectContext& ctx, DataSet& head, DataSet& lines, int sign) {
    // A close-off changes neither stock nor the bank account: only the Sale2 totals move.
    if (isPosCloseOff(head)) return KeepTradeTotals(ctx, TradeBill::Sale2, head, sign);
    if (!UpdateStock(ctx, headInt(head, "StoreId"), lines, sign < 0)) return false;
    if (!UpdateBankAmount(ctx, headInt(head, "BankId"), sign, num(head, "Amount"))) return false;
    if (sign > 0 && ctx.isNewBill && !StampLastSaleDate(ctx, head, lines)) return false;
    return KeepTradeTotals(ctx, TradeBill::Sale2, head, sign);
}

// Shared by both sale kinds: ReturnQty is tallied per line, red reversal is allowed, and lines
// already returned refuse deletion.
void fillSale(BillKind& k) {
    k.storeFilter = StoreFilter::Store;
    k.goodsColumns = {QStringLiteral("CPrice")};
    k.hasRedReversal = true;
    k.tallyLineColumns = {QStringLiteral("ReturnQty")};
    k.noLinesMessage = QStringLiteral("单据明细不能为空！ ");
    k.lineDeleteRefusal = kinds::returnedLineDeleteRefusal;
}

// The sales returns taking goods back from a sale's lines.
BillReferrer saleReturns(const QString& condition) {
    // The optional condition narrows the counted return lines, which it refers to as r.
    return {QStringLiteral("O_SReturnDetail"), QStringLiteral("SaleBillNo"), QStringLiteral("SaleItemNo"),
            QStringLiteral("Quantity"), QStringLiteral("退货"), QStringLiteral("退货单"), condition};
}

BillKind makeCreditSale() {
    BillKind k;
    fillCommon(k, QStringLiteral("Sale1"), QStringLiteral("O_Sale1"), QStringLiteral("O_Sale1Detail"));
    fillSale(k);
    k.headSql = headSql(k.headTable, kStoreColumns, kStoreJoin);
    k.tallyHeadColumns = {QStringLiteral("TakeAmount"), QStringLiteral("ReturnAmount")};
    k.lineCheck = [](BillDocument& doc, Field& field) { saleLineCheck(doc, field, true); };
    k.entryWarnings = {kOverOrdered, kBelowCost};
    k.required = {required("BillDate", "开单日期不能为空！"), required("ClientId", "客户不能为空！ "),
                  required("StoreId", "仓库不能为空！ ")};
    // A sale entered without payment terms takes the client's.
    k.prepareSave = [](BillDocument& doc) {
        Field& term = doc.head().FieldByName(QStringLiteral("TermDays"));
        if (!term.IsNull() || doc.head().FieldByName(QStringLiteral("ClientId")).IsNull()) return;
        const QVariant days =
            doc.connection().scalar(QStringLiteral("select ClientTermDays from B_Client where ClientId=:Id"),
                                    {{QStringLiteral("Id"), doc.head().FieldByName(QStringLiteral("ClientId")).Value()}});
        if (days.isValid() && !days.isNull()) term.setValue(days);
    };
    k.confirmSave = [](BillDocument& doc) {
        DataSet& head = doc.head();
        // The user is asked only when CreditExceeded reports the limit crossed; the answer decides
        // whether saving continues.
        if (!CreditExceeded(doc.connection(), headInt(head, "ClientId"), num(head, "Amount"))) return true;
        return Ask(QStringLiteral("客户欠款金额已经超过其信用额度, 是否继续？"));
    };
    k.validate = [](BillDocument& doc) {
        return kinds::settledWithinTotal(doc, QStringLiteral("单据总金额不能小于已收金额！ "));
    };
    // A stored credit sale is held back by receipt lines naming it in RBillNo and by return lines
    // naming its lines.
    k.referenceRefusal = referenceRefusalOf(
        {{QStringLiteral("O_ChargeDetail"), QStringLiteral("RBillNo"), {}, QStringLiteral("Amount"),
          QStringLiteral("收款"), QStringLiteral("收款单"), {}},
         saleReturns({})});
    k.beforeStore = [](BillDocument& doc) {
        Connection& conn = doc.connection();
        // An operator holding the LowPrice right may store below-cost prices; anyone else is
        // stopped when FindBelowCost finds a line.
        if (HasModuleRight(conn, workingState().operatorCode, QStringLiteral("LowPrice"))) return true;
        return !FindBelowCost(conn, doc.lines());
    };
    k.redRefusal = [](BillDocument& doc) {
        // Any received amount above 0 refuses the reversal.
        return num(doc.head(), "TakeAmount") > 0
                   ? QStringLiteral("该单已发生收款业务，不能冲红！\r\n除非你先删除或冲红相应的收款单。 ")
                   : QString();
    };
    k.effects = creditSaleEffects;
    return k;
}

BillKind makeCashSale() {
    BillKind k;
    fillCommon(k, QStringLiteral("Sale2"), QStringLiteral("O_Sale2"), QStringLiteral("O_Sale2Detail"));
    fillSale(k);
    k.headSql = headSql(k.headTable, kMoneyColumns, kMoneyJoins);
    k.lineCheck = [](BillDocument& doc, Field& field) { saleLineCheck(doc, field, false); };
    k.entryWarnings = {kBelowCost};
    // A return names a cash sale only when no credit sale has that number.
    const auto returns =
        referenceRefusalOf({saleReturns(QStringLiteral("not exists(select 1 from O_Sale1 s where s.BillNo=r.SaleBillNo)"))});
    // Read again inside the transaction that modifies or deletes the bill, whatever the form showed.
    k.referenceRefusal = [returns](Connection& conn, const QString& billNo, const QList<int>* kept, bool& failed) {
        // Reads the stored flag rather than the form's, so the decision holds inside the
        // transaction.
        const QVariant mark = conn.scalar(QStringLiteral("select IsPosCloseOff from O_Sale2 where BillNo=:BillNo"),
                                          {{QStringLiteral("BillNo"), billNo}});
        // A failed read sets failed and returns an empty message, so the caller must look at
        // failed, not only at the text.
        if (conn.lastError().isError()) {
            failed = true;
            return QString();
        }
        // A close-off refuses before the return references are looked up.
        if (mark.isValid() && !mark.isNull() && mark.toInt() == 1) return kPosCloseOffRefusal;
        return returns(conn, billNo, kept, failed);
    };
    // A cash sale typed in is not a close-off's, stored as the column's default says.
    k.newDefaults = [](BillDocument& doc) {
        // FindField skips heads that lack the column instead of failing.
        if (Field* f = doc.head().FindField(QStringLiteral("IsPosCloseOff"))) f->setValue(0);
    };
    k.editRefusal = posCloseOffRefusal;
    k.redRefusal = posCloseOffRefusal;
    k.required = {required("BillDate", "开单日期不能为空！"), required("ClientId", "客户不能为空！ "),
                  required("StoreId", "仓库不能为空！ "), required("BankId", "收款帐户不能为空！ ")};
    k.effects = cashSaleEffects;
    return k;
}

// ---------------------------------------------------------------- sales return

void returnLineCheck(BillDocument& doc, Field& field) {
    DataSet& ds = doc.lines();
    // Only a quantity on a line linked to a sale is bounded.
    if (!isField(field, "Quantity") || !hasText(ds, "SaleBillNo")) return;
    Connection& conn = doc.connection();
    const QVariant sale = ds.FieldByName(QStringLiteral("SaleBillNo")).Value();
    const QVariant item = ds.FieldByName(QStringLiteral("SaleItemNo")).Value();
    // O_SaleDetail covers credit and cash sale lines alike.
    const double sold = kinds::sourceValue(conn, QStringLiteral("O_SaleDetail"), QStringLiteral("Quantity"), sale, item);
    const double returned =
        kinds::sourceValue(conn, QStringLiteral("O_SaleDetail"), QStringLiteral("ReturnQty"), sale, item);
    // The sale's returned quantity already counts what this line held when it was stored.
    const QVariant previous = field.OldValue();
    // Example: sold 10, with ReturnQty 7 already including this line's stored 3, gives allowed
    // 10-(7-3)=6; typing 8 warns and sets 6. A new line has no old value, so the same sale allows
    // 10-7=3.
    const double allowed = sold - (returned - (previous.isValid() && !previous.isNull() ? previous.toDouble() : 0.0));
    if (field.AsFloat() > allowed) {
        ShowMsg(QStringLiteral("退货数量不能大于销售数量！ "));
        // The value is replaced rather than refused, and dependent fields are recomputed from it.
        doc.rules().setAndRecompute(field, allowed);
    }
}

bool returnEffects(EffectContext& ctx, DataSet& head, DataSet& lines, int sign) {
    const int isRCash = headInt(head, "IsRCash");
    const double amount = num(head, "Amount");
    // Passes sign>0 where the sales pass sign<0, so a return moves stock in the opposite
    // direction.
    if (!UpdateStock(ctx, headInt(head, "StoreId"), lines, sign > 0)) return false;
    // IsRCash 0 lowers the receivable and 1 takes the money out of the account; any other value
    // moves neither balance.
    if (isRCash == 0 && !UpdateClientReceive(ctx, headInt(head, "ClientId"), -sign, amount)) return false;
    if (isRCash == 1 && !UpdateBankAmount(ctx, headInt(head, "BankId"), -sign, amount)) return false;
    return UpdateSaleReturned(ctx, lines, sign, isRCash) && KeepTradeTotals(ctx, TradeBill::SReturn, head, sign);
}

BillKind makeReturn() {
    BillKind k;
    fillCommon(k, QStringLiteral("SReturn"), QStringLiteral("O_SReturn"), QStringLiteral("O_SReturnDetail"));
    k.headSql = headSql(k.headTable, kMoneyColumns, kMoneyJoins);
    k.storeFilter = StoreFilter::Store;
    k.goodsColumns = {QStringLiteral("CPrice")};
    k.hasRedReversal = true;
    k.reversalIgnoresNegStock = true;
    // A new return defaults to a cash refund.
    k.newDefaults = [](BillDocument& doc) { doc.head().FieldByName(QStringLiteral("IsRCash")).setValue(1); };
    k.lineCheck = returnLineCheck;
    k.lineLocked = [](BillDocument& doc, const Field& field) {
        // A line copied from a sale keeps the sale's price.
        return isField(field, "Price") && hasText(doc.lines(), "SaleBillNo");
    };
    k.required = {required("BillDate", "开单日期不能为空！"),
                  required("ClientId", "客户不能为空！"),
                  required("StoreId", "仓库不能为空！"),
                  required("IsRCash", "请选择[退现款]还是[冲应收款]！"),
                  {QStringLiteral("BankId"), QStringLiteral("付款帐户不能为空！"), [](const DataSet& head) {
                       // The account is required only for a cash refund.
                       return head.FieldByName(QStringLiteral("IsRCash")).AsInteger() == 1;
                   }}};
    k.noLinesMessage = QStringLiteral("单据明细不能为空！  ");
    k.effects = returnEffects;
    return k;
}

} // namespace

const BillKind& salesOrderKind() {
    // The function-local static is built on the first call; C++11 makes that first initialization
    // thread-safe.
    static const BillKind k = makeOrder();
    return k;
}

const BillKind& creditSaleKind() {
    static const BillKind k = makeCreditSale();
    return k;
}

const BillKind& cashSaleKind() {
    static const BillKind k = makeCashSale();
    return k;
}

const BillKind& salesReturnKind() {
    static const BillKind k = makeReturn();
    return k;
}

} // namespace jxc
