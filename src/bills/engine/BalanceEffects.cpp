/*
 * Applies the balance and tally side effects of bills inside an EffectContext: supplier, client
 * and bank balances, stored-value card balances with a check deferred to the end of the
 * transaction, order pickup quantities and finish flags, purchase return quantities and amounts,
 * and last buy and sale dates on goods. Most updates go through addToRow, which adds a signed
 * value to one keyed row and is given a label naming that value. Each function returns false as
 * soon as one of its statements fails, and line-wise work stops at the first failing line.
 */
#include "BalanceEffects.h"

#include "EffectContext.h"
#include "EffectLimits.h"
#include "GoodsQueries.h"
#include "LineIteration.h"
#include "MoneyRounding.h"

#include "db/Connection.h"
#include "db/DataSet.h"

#include <QSet>

namespace jxc {

namespace {

// Narrows addToRow to a row found by one integer key column, building the key map {keyColumn:
// key}.
bool addTo(EffectContext& ctx, const QString& table, const QString& column, const QString& keyColumn, int key,
           double value, const QString& what) {
    // Table and column names are the engine's own constants.
    return addToRow(ctx, table, column, {{keyColumn, key}}, value, what);
}

// True only for a present, non-null field with non-blank text after trimming, so a line whose
// OrderBillNo or BuyBillNo is only spaces is skipped.
bool hasText(const DataSet& ds, const QString& field) {
    const Field* f = ds.FindField(field);
    return f && !f->IsNull() && !f->AsString().trimmed().isEmpty();
}

// Purchase maps to I_BOrder and any other kind to O_SOrder; the order's line table is this name
// plus "Detail".
QString orderTable(OrderKind kind) {
    return kind == OrderKind::Purchase ? QStringLiteral("I_BOrder") : QStringLiteral("O_SOrder");
}

// The head's BillDate is read once, then written into the given column of each line's goods;
// forEachLine stops at the first failed update and returns false.
bool stampDate(EffectContext& ctx, DataSet& head, DataSet& lines, const QString& column) {
    const QVariant date = head.FieldByName(QStringLiteral("BillDate")).Value();
    return forEachLine(lines, [&](DataSet& ds) {
        return ctx.conn.exec(
            QStringLiteral("update B_Goods set %1=:BillDate where GoodsId=:GoodsId").arg(column),
            {{QStringLiteral("BillDate"), date},
             {QStringLiteral("GoodsId"), ds.FieldByName(QStringLiteral("GoodsId")).Value()}});
    });
}

} // namespace

bool UpdateSupplierPayable(EffectContext& ctx, int supplierId, int sign, double amount) {
    return addTo(ctx, QStringLiteral("B_Supplier"), QStringLiteral("Payable"), QStringLiteral("SupplierId"),
                 supplierId, sign * amount, QStringLiteral("供应商的应付款"));
}

bool UpdateSupplierPrePay(EffectContext& ctx, int supplierId, int sign, double amount) {
    return addTo(ctx, QStringLiteral("B_Supplier"), QStringLiteral("PrePay"), QStringLiteral("SupplierId"),
                 supplierId, sign * amount, QStringLiteral("供应商的预付款"));
}

bool UpdateClientReceive(EffectContext& ctx, int clientId, int sign, double amount) {
    return addTo(ctx, QStringLiteral("B_Client"), QStringLiteral("Receive"), QStringLiteral("ClientId"),
                 clientId, sign * amount, QStringLiteral("客户的应收款"));
}

bool UpdateClientPreReceive(EffectContext& ctx, int clientId, int sign, double amount) {
    return addTo(ctx, QStringLiteral("B_Client"), QStringLiteral("PreReceive"), QStringLiteral("ClientId"),
                 clientId, sign * amount, QStringLiteral("客户的预收款"));
}

// Rounding the signed value keeps a debit and a credit of the same amount equal in size, since
// rounding is half away from zero.
bool UpdateBankAmount(EffectContext& ctx, int bankId, int sign, double amount) {
    return addTo(ctx, QStringLiteral("B_Bank"), QStringLiteral("Amount"), QStringLiteral("BankId"), bankId,
                 roundMoney(sign * amount), QStringLiteral("帐户余额"));
}

bool UpdateCardAmount(EffectContext& ctx, int cardId, int sign, double amount) {
    // One end check per card per transaction: when several lines touch the same card, only the
    // first call reads the starting balance and registers the check.
    const QString key = QStringLiteral("B_VIPCards:%1").arg(cardId);
    if (!ctx.hasEndCheck(key)) {
        // The balance before this transaction, read under the card's lock (SQLite's immediate
        // transaction already holds the database).
        const QString lock = ctx.conn.driver() == Driver::PostgreSQL ? QStringLiteral(" for update") : QString();
        const Params card{{QStringLiteral("Card"), cardId}};
        auto q = ctx.conn.query(
            QStringLiteral("select CardNo,COALESCE(Amount,0) from B_VIPCards where CardId=:Card") + lock, card);
        if (!q) return false;
        if (!q->next()) return ctx.fail(QStringLiteral("会员卡（%1）不存在。").arg(cardId));
        const QString cardNo = q->value(0).toString();
        const double start = roundMoney(q->value(1).toDouble());
        // Releases the query before the next statement and before addTo changes the row.
        q.reset();
        // The check captures the card parameter, number and start by value because it runs after
        // this function has returned.
        ctx.checkAtEnd(key, [card, cardNo, start](EffectContext& c) {
            const QVariant v = c.conn.scalar(
                QStringLiteral("select COALESCE(Amount,0) from B_VIPCards where CardId=:Card"), card);
            if (c.conn.lastError().isError()) return false;
            const double end = roundMoney(v.toDouble());
            // Passes when the final balance is not negative, or when it did not fall. Example:
            // start 10.00 and a change of -15.00 give -5.00, which is below 0 and below 10.00, so
            // it fails. Start -3.00 and a change of +1.00 give -2.00, which is not below -3.00, so
            // it passes.
            if (moneyCents(end) >= 0 || moneyCents(end) >= moneyCents(start)) return true;
            return c.fail(QStringLiteral("会员卡%1的卡内余额为%2，本单使它变动%3，将成为%4。"
                                         "卡内余额不能小于0（卡内的钱已在前台消费）。")
                              .arg(cardNo, moneyText(start), moneyText(end - start), moneyText(end)));
        });
    }
    // The balance is changed only after the start was read and the check registered, so the start
    // is the value before this transaction's first change to the card.
    return addTo(ctx, QStringLiteral("B_VIPCards"), QStringLiteral("Amount"), QStringLiteral("CardId"), cardId,
                 roundMoney(sign * amount), QStringLiteral("会员卡的卡内余额"));
}

bool UpdateOrderTaken(EffectContext& ctx, DataSet& lines, OrderKind kind, int sign) {
    // Lines without an OrderBillNo column picked up no order, so there is nothing to do.
    if (!lines.FindField(QStringLiteral("OrderBillNo"))) return true;
    QStringList orders;
    const bool ok = forEachLine(lines, [&](DataSet& ds) {
        if (!hasText(ds, QStringLiteral("OrderBillNo"))) return true;
        const QString order = ds.FieldByName(QStringLiteral("OrderBillNo")).AsString();
        // The order line is found by the order's BillNo and the line's OrderItemNo; its TakeQty
        // moves by the signed Quantity.
        if (!addToRow(ctx, orderTable(kind) + QStringLiteral("Detail"), QStringLiteral("TakeQty"),
                      {{QStringLiteral("BillNo"), order},
                       {QStringLiteral("ItemNo"), ds.FieldByName(QStringLiteral("OrderItemNo")).Value()}},
                      sign * ds.FieldByName(QStringLiteral("Quantity")).AsFloat(), QStringLiteral("订单的已执行数量")))
            return false;
        // Each order is kept once, so its finish flag is worked out once, after all of its lines
        // have been updated.
        if (!orders.contains(order)) orders << order;
        return true;
    });
    if (!ok) return false;
    for (const QString& order : orders)
        if (!SetOrderFinished(ctx, order, kind)) return false;
    return true;
}

bool SetOrderFinished(EffectContext& ctx, const QString& orderBillNo, OrderKind kind) {
    // Recording changes no tally, so the order's state stays what it is.
    if (ctx.recorder) return true;
    const Params key{{QStringLiteral("BillNo"), orderBillNo}};
    const QVariant open =
        ctx.conn.scalar(QStringLiteral("select count(*) from %1Detail where BillNo=:BillNo and "
                                       "COALESCE(TakeQty,0)<COALESCE(Quantity,0)")
                            .arg(orderTable(kind)),
                        key);
    if (ctx.conn.lastError().isError()) return false;
    Params p = key;
    p.insert(QStringLiteral("IsFinish"), open.toInt() == 0 ? 1 : 0);
    return ctx.conn.exec(
        QStringLiteral("update %1 set IsFinish=:IsFinish where BillNo=:BillNo").arg(orderTable(kind)), p);
}

// Each return line that names a purchase moves that purchase line's ReturnQty by the signed
// Quantity, and unless isRCash is nonzero also moves the purchase head's ReturnAmount by the
// line's signed Amount.
bool UpdateBuyReturned(EffectContext& ctx, DataSet& lines, int sign, int isRCash) {
    if (!lines.FindField(QStringLiteral("BuyBillNo"))) return true;
    return forEachLine(lines, [&](DataSet& ds) {
        if (!hasText(ds, QStringLiteral("BuyBillNo"))) return true;
        const QVariant buy = ds.FieldByName(QStringLiteral("BuyBillNo")).Value();
        if (!addToRow(ctx, QStringLiteral("I_BuyDetail"), QStringLiteral("ReturnQty"),
                      {{QStringLiteral("BillNo"), buy},
                       {QStringLiteral("ItemNo"), ds.FieldByName(QStringLiteral("BuyItemNo")).Value()}},
                      sign * ds.FieldByName(QStringLiteral("Quantity")).AsFloat(), QStringLiteral("进货单的已退货数量")))
            return false;
        // With a nonzero isRCash only the quantity is tallied; ReturnAmount stays as it is.
        if (isRCash != 0) return true;
        return addToRow(ctx, QStringLiteral("I_Buy"), QStringLiteral("ReturnAmount"), {{QStringLiteral("BillNo"), buy}},
                        sign * ds.FieldByName(QStringLiteral("Amount")).AsFloat(), QStringLiteral("进货单的已退货金额"));
    });
}

bool StampLastBuyDate(EffectContext& ctx, DataSet& head, DataSet& lines) {
    return stampDate(ctx, head, lines, QStringLiteral("EndBuy"));
}

bool StampLastSaleDate(EffectContext& ctx, DataSet& head, DataSet& lines) {
    return stampDate(ctx, head, lines, QStringLiteral("EndSale"));
}

} // namespace jxc
