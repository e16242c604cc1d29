/*
 * Writes a till sale. write wraps store in a bill transaction of its own, and a caller that writes
 * many bills can call store inside its own transaction. store checks the date and the store, takes
 * a number when none is given, and locks the goods rows. It then inserts the head and its numbered
 * lines, lowers the store's stock from the lines just inserted, and ends with moveCard on the
 * member card. Any failing step makes store return an empty number, with the reason in m_error
 * when that step set one.
 */
#include "PosBillWriter.h"

#include "bills/engine/BillStore.h"
#include "bills/engine/BillTransaction.h"
#include "bills/engine/EffectContext.h"
#include "bills/engine/MoneyRounding.h"
#include "bills/engine/StockEffects.h"

#include "db/Connection.h"
#include "db/DataSet.h"
#include "framework/BillNumbering.h"

namespace jxc {

namespace {

// IsCloseOff is written as 0, so each new bill starts open for the daily close-off.
const QString kInsertHead = QStringLiteral(
    "insert into PosBill(BillNo,BillDate,StoreId,ExeManId,PosMachineId,ClassId,OperatorId,CardId,Amount,"
    "RealAmount,OAmount,CardAmount1,CardAmount2,CardAmount3,Point,IsCloseOff,Memo) values(:BillNo,:BillDate,"
    ":StoreId,:ExeManId,:PosMachineId,:ClassId,:OperatorId,:CardId,:Amount,:RealAmount,:OAmount,:CardAmount1,"
    ":CardAmount2,:CardAmount3,:Point,0,:Memo)");
const QString kInsertLine = QStringLiteral(
    "insert into PosDetail(BillNo,ItemNo,GoodsId,Quantity,Price,Discount,Amount) "
    "values(:BillNo,:ItemNo,:GoodsId,:Quantity,:Price,:Discount,:Amount)");

} // namespace

// The lambda's result tells runBillTransaction whether to commit. A non-empty number means every
// step of store succeeded.
QString PosBillWriter::write(const PosBillData& bill) {
    m_error.clear();
    QString billNo;
    const TransactionOutcome out = runBillTransaction(m_conn, [&](EffectContext& ctx) {
        billNo = store(ctx, bill);
        return !billNo.isEmpty();
    });
    if (out.ok) return billNo;
    // Keeps the reason store gave, and uses the transaction's text only when store set none.
    if (m_error.isEmpty()) m_error = out.errorText;
    return {};
}

QString PosBillWriter::store(EffectContext& ctx, const PosBillData& bill) {
    m_error.clear();
    if (!bill.billDate.isValid()) {
        ctx.fail(m_error = QStringLiteral("POS单的日期不能为空！"));
        return {};
    }
    if (bill.storeId <= 0) {
        ctx.fail(m_error = QStringLiteral("POS单的仓库不能为空！"));
        return {};
    }
    // Taken in the bill's transaction: a bill that is not written takes no number.
    QString billNo = bill.billNo.trimmed();
    // A number the caller gives is used trimmed. Only an empty one takes the next "PosBill"
    // number.
    if (billNo.isEmpty()) billNo = TakeBillNoInTransaction(m_conn, QStringLiteral("PosBill"));
    if (billNo.isEmpty()) {
        m_error = QStringLiteral("取单号失败! 请确认网络连接是否正常。 ");
        return {};
    }
    // Every line's goods row is locked before any stock moves: one id per line, repeats included.
    QList<int> goods;
    for (const PosLine& l : bill.lines) goods << l.goodsId;
    if (!LockGoodsRows(m_conn, goods)) return {};

    const Params head{{QStringLiteral("BillNo"), billNo},
                      {QStringLiteral("BillDate"), bill.billDate},
                      {QStringLiteral("StoreId"), bill.storeId},
                      {QStringLiteral("ExeManId"), bill.exeManId},
                      {QStringLiteral("PosMachineId"), bill.posMachineId},
                      {QStringLiteral("ClassId"), bill.classId},
                      {QStringLiteral("OperatorId"), bill.operatorId},
                      {QStringLiteral("CardId"), bill.cardId},
                      {QStringLiteral("Amount"), roundMoney(bill.amount)},
                      {QStringLiteral("RealAmount"), roundMoney(bill.realAmount)},
                      {QStringLiteral("OAmount"), roundMoney(bill.oAmount)},
                      {QStringLiteral("CardAmount1"), roundMoney(bill.cardAmount1)},
                      {QStringLiteral("CardAmount2"), roundMoney(bill.cardAmount2)},
                      {QStringLiteral("CardAmount3"), roundMoney(bill.cardAmount3)},
                      {QStringLiteral("Point"), bill.point},
                      {QStringLiteral("Memo"), bill.memo}};
    if (!m_conn.exec(kInsertHead, head)) return {};
    // ItemNo counts from 1 in the order of bill.lines, and the stock step below reads the lines
    // back in that order.
    int item = 0;
    for (const PosLine& l : bill.lines) {
        if (!m_conn.exec(kInsertLine, {{QStringLiteral("BillNo"), billNo},
                                       {QStringLiteral("ItemNo"), ++item},
                                       {QStringLiteral("GoodsId"), l.goodsId},
                                       {QStringLiteral("Quantity"), l.quantity},
                                       {QStringLiteral("Price"), l.price},
                                       {QStringLiteral("Discount"), l.discount},
                                       {QStringLiteral("Amount"), roundMoney(l.amount)}}))
            return {};
    }
    if (!bill.lines.isEmpty()) {
        DataSet lines;
        // The lines are read back from PosDetail, not taken from bill.lines, so that UpdateStock
        // gets a DataSet of GoodsId and Quantity.
        if (!lines.open(m_conn, QStringLiteral("select GoodsId,Quantity from PosDetail where BillNo=:BillNo order by ItemNo"),
                        {{QStringLiteral("BillNo"), billNo}}))
            return {};
        // The goods have left the shop: the sale is recorded whatever the stock says.
        const bool checked = ctx.checkNegStock;
        // The negative-stock check is off for this one call. It is restored before the result is
        // looked at, so a failure also leaves the context's setting as it was.
        ctx.checkNegStock = false;
        const bool moved = UpdateStock(ctx, bill.storeId, lines, false);
        ctx.checkNegStock = checked;
        if (!moved) {
            m_error = ctx.error;
            return {};
        }
    }
    // The card is updated last, after the head, lines and stock were written.
    if (!moveCard(ctx, bill)) return {};
    return billNo;
}

bool PosBillWriter::moveCard(EffectContext& ctx, const PosBillData& bill) {
    // Compared in cents, so a card payment of zero cents counts as none.
    const bool paidByCard = moneyCents(bill.cardAmount3) > 0;
    // With no card, a sale without a card payment touches no card, and a sale with one fails.
    if (bill.cardId.isNull() || !bill.cardId.isValid()) {
        if (!paidByCard) return true;
        return ctx.fail(m_error = QStringLiteral("POS单有储值卡付款%1，但没有会员卡！").arg(moneyText(bill.cardAmount3)));
    }
    // On PostgreSQL the card row stays locked until the transaction ends, so two sales on one card
    // read its balance one after the other. Other drivers get no lock clause.
    const QString lock = m_conn.driver() == Driver::PostgreSQL ? QStringLiteral(" for update") : QString();
    QVariant cardNo;
    QVariant cardType;
    double stored = 0;
    if (!m_conn.readQuery(QStringLiteral("select CardNo,CardType,Amount from B_VIPCards where CardId=:CardId") + lock,
                          {{QStringLiteral("CardId"), bill.cardId}}, [&](QSqlQuery& q) {
                              // No row leaves cardNo invalid, which the next check reports as a
                              // missing card rather than a query failure.
                              if (!q.next()) return true;
                              cardNo = q.value(0);
                              cardType = q.value(1);
                              stored = q.value(2).toDouble();
                              return true;
                          }))
        return false;
    if (!cardNo.isValid()) return ctx.fail(m_error = QStringLiteral("会员卡不存在！"));
    double left = stored;
    if (paidByCard) {
        if (cardType.toString() != QStringLiteral("储值卡"))
            return ctx.fail(m_error = QStringLiteral("会员卡“%1”不是储值卡，不能用卡付款！").arg(cardNo.toString()));
        // The card pays only what it holds: the money was taken at the till from this balance.
        if (moneyCents(stored) < moneyCents(bill.cardAmount3))
            return ctx.fail(m_error = QStringLiteral("储值卡“%1”的余额%2不足以支付%3，POS单不能保存！")
                                          .arg(cardNo.toString(), moneyText(stored), moneyText(bill.cardAmount3)));
        // Example: a balance of 50.00 and a card payment of 12.30 leave 37.70. Without a card
        // payment the balance is written back unchanged.
        left = roundMoney(stored - roundMoney(bill.cardAmount3));
    }
    // Points and accumulated spending are raised whether or not the card paid; a null Point or
    // TotalAmount counts as 0.
    return m_conn.exec(QStringLiteral("update B_VIPCards set Amount=:Amount,Point=COALESCE(Point,0)+:Point,"
                                      "TotalAmount=COALESCE(TotalAmount,0)+:Spent where CardId=:CardId"),
                       {{QStringLiteral("Amount"), left},
                        {QStringLiteral("Point"), bill.point},
                        {QStringLiteral("Spent"), roundMoney(bill.realAmount)},
                        {QStringLiteral("CardId"), bill.cardId}});
}

} // namespace jxc
