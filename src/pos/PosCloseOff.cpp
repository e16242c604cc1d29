#include "PosCloseOff.h"

#include "bills/engine/BillTransaction.h"
#include "bills/engine/EffectContext.h"
#include "bills/engine/MoneyRounding.h"
#include "bills/engine/TradeTotals.h"

#include "db/Connection.h"
#include "framework/BillNumbering.h"

#include <QList>

namespace jxc {

namespace {

// A POS bill chosen by the close-off that runs: set and read only inside its transaction, so no other
// transaction ever sees it; the close-off ends by turning it into 1. Bills dated after the cut-off
// never take it, so a value the front desk may have written there is not mistaken for it.
const QString kChosen = QStringLiteral("2");
// Not closed: the condition of the partial index IX_PosBill_Open, written as there so that both backends
// use the index (the closed bills of the years before are never read).
const QString kOpen = QStringLiteral("(IsCloseOff is null or IsCloseOff<>1)");

struct SummaryLine {
    QVariant storeId;
    QVariant exeManId;
    int goodsId = 0;
    double quantity = 0;
    QVariant price;
    QVariant cprice;
    QVariant discount;
    double amount = 0;
};

bool sameGroup(const SummaryLine& a, const SummaryLine& b) {
    return a.storeId == b.storeId && a.exeManId == b.exeManId;
}

// Close-offs take turns: each chooses its bills after the one before it committed its marks. The
// cash-sale counter is theirs to hold anyway (SQLite's immediate transaction already holds the set).
bool takeTurn(Connection& conn) {
    if (conn.driver() != Driver::PostgreSQL) return true;
    return conn.readQuery(QStringLiteral("select BillID from B_BillNo where BillID='Sale2' for update"), {},
                          [](QSqlQuery& q) {
                              while (q.next()) {
                              }
                              return true;
                          });
}

bool readSummary(Connection& conn, const Params& cut, QList<SummaryLine>& lines) {
    // Null salesmen and stores form groups of their own and come first on both backends.
    const QString sql = QStringLiteral(
        "select b.StoreId,b.ExeManId,a.GoodsId,sum(a.Quantity),a.Price,c.CPrice,a.Discount,sum(a.Amount) "
        "from PosDetail a join PosBill b on a.BillNo=b.BillNo left join B_Goods c on a.GoodsId=c.GoodsId "
        "where b.IsCloseOff=%1 and (b.IsCloseOff is null or b.IsCloseOff<>1) and b.BillDate<:Cut "
        "group by b.StoreId,b.ExeManId,a.GoodsId,a.Price,c.CPrice,a.Discount "
        "order by case when b.StoreId is null then 0 else 1 end,b.StoreId,"
        "case when b.ExeManId is null then 0 else 1 end,b.ExeManId,a.GoodsId,a.Price,a.Discount")
                            .arg(kChosen);
    return conn.readQuery(sql, cut, [&](QSqlQuery& q) {
        while (q.next()) {
            SummaryLine l;
            l.storeId = q.value(0).isNull() ? QVariant() : QVariant(q.value(0).toInt());
            l.exeManId = q.value(1).isNull() ? QVariant() : QVariant(q.value(1).toInt());
            l.goodsId = q.value(2).toInt();
            l.quantity = q.value(3).toDouble();
            l.price = q.value(4);
            l.cprice = q.value(5);
            l.discount = q.value(6);
            l.amount = roundMoney(q.value(7).toDouble());
            lines << l;
        }
        return true;
    });
}

// The walk-in client's key, created in the close-off's transaction when the set has none.
QVariant walkInClient(Connection& conn) {
    const QString find = QStringLiteral("select ClientId from B_Client where Code=:Code");
    const Params code{{QStringLiteral("Code"), QString::fromLatin1(kWalkInClientCode)}};
    QVariant id = conn.scalar(find, code);
    if (conn.lastError().isError()) return {};
    if (id.isValid() && !id.isNull()) return id;
    if (!conn.exec(QStringLiteral("insert into B_Client(ClientId,Code,Name) values(:Id,:Code,:Name)"),
                   {{QStringLiteral("Id"), kWalkInClientId},
                    {QStringLiteral("Code"), QString::fromLatin1(kWalkInClientCode)},
                    {QStringLiteral("Name"), QStringLiteral("散客")}}))
        return {};
    return conn.scalar(find, code);
}

// One cash-sale bill of a store and salesman: its head, its lines and the monthly totals.
bool writeBill(Connection& conn, const QString& billNo, const QDate& billDate, const QVariant& clientId,
               const QList<SummaryLine>& lines, qsizetype from, qsizetype to) {
    long long cents = 0;
    for (qsizetype i = from; i < to; ++i) cents += moneyCents(lines.at(i).amount);
    const SummaryLine& first = lines.at(from);
    if (!conn.exec(QStringLiteral("insert into O_Sale2(BillNo,BillDate,ClientId,StoreId,ExeManId,Operator,Amount,"
                                  "Memo,IsPosCloseOff) values(:BillNo,:BillDate,:ClientId,:StoreId,:ExeManId,"
                                  ":Operator,:Amount,:Memo,1)"),
                   {{QStringLiteral("BillNo"), billNo},
                    {QStringLiteral("BillDate"), billDate},
                    {QStringLiteral("ClientId"), clientId},
                    {QStringLiteral("StoreId"), first.storeId},
                    {QStringLiteral("ExeManId"), first.exeManId},
                    {QStringLiteral("Operator"), QStringLiteral("收银员")},
                    {QStringLiteral("Amount"), double(cents) / 100.0},
                    {QStringLiteral("Memo"), QStringLiteral("POS日结单")}}))
        return false;
    for (qsizetype i = from; i < to; ++i) {
        const SummaryLine& l = lines.at(i);
        if (!conn.exec(QStringLiteral("insert into O_Sale2Detail(BillNo,ItemNo,GoodsId,Quantity,Price,CPrice,"
                                      "Discount,Amount) values(:BillNo,:ItemNo,:GoodsId,:Quantity,:Price,:CPrice,"
                                      ":Discount,:Amount)"),
                       {{QStringLiteral("BillNo"), billNo},
                        {QStringLiteral("ItemNo"), int(i - from + 1)},
                        {QStringLiteral("GoodsId"), l.goodsId},
                        {QStringLiteral("Quantity"), l.quantity},
                        {QStringLiteral("Price"), l.price},
                        {QStringLiteral("CPrice"), l.cprice},
                        {QStringLiteral("Discount"), l.discount},
                        {QStringLiteral("Amount"), l.amount}}))
            return false;
    }
    // The sales reports read the monthly totals as they read a cash sale typed in.
    for (const QString& statement : tradeTotalUpserts(TradeBill::Sale2, 1))
        if (!conn.exec(statement, {{QStringLiteral("BillNo"), billNo}})) return false;
    return true;
}

} // namespace

QString closeOffNothingMessage() {
    return QStringLiteral("没有可以日结的POS单！");
}

QString closeOffDoneMessage() {
    return QStringLiteral("日结成功！");
}

QString closeOffFailedMessage() {
    return QStringLiteral("日结失败！");
}

CloseOffResult RunPosCloseOff(Connection& conn, const QDateTime& cutOff, const QDate& billDate,
                              const std::function<void()>& chosen) {
    CloseOffResult result;
    bool nothing = false;
    const Params cut{{QStringLiteral("Cut"), cutOff}};
    const TransactionOutcome out = runBillTransaction(conn, [&](EffectContext& ctx) {
        result.billNos.clear();
        result.posBills = 0;
        nothing = false;
        if (!takeTurn(conn)) return false;
        // The bills are chosen once, here; the summary and the final mark read this choice only.
        if (!conn.exec(QStringLiteral("update PosBill set IsCloseOff=%1 where BillDate<:Cut and %2").arg(kChosen, kOpen),
                       cut))
            return false;
        result.posBills = conn.lastRowsAffected();
        if (chosen) chosen();
        QList<SummaryLine> lines;
        if (result.posBills > 0 && !readSummary(conn, cut, lines)) return false;
        if (lines.isEmpty()) {
            nothing = true;
            return ctx.fail(closeOffNothingMessage());
        }
        const QVariant client = walkInClient(conn);
        if (!client.isValid() || client.isNull()) return false;
        for (qsizetype from = 0; from < lines.size();) {
            qsizetype to = from + 1;
            while (to < lines.size() && sameGroup(lines.at(from), lines.at(to))) ++to;
            const QString billNo = TakeBillNoInTransaction(conn, QStringLiteral("Sale2"));
            if (billNo.isEmpty()) return ctx.fail(QStringLiteral("取单号失败! 请确认网络连接是否正常。 "));
            if (!writeBill(conn, billNo, billDate, client, lines, from, to)) return false;
            result.billNos << billNo;
            from = to;
        }
        return conn.exec(
            QStringLiteral("update PosBill set IsCloseOff=1 where IsCloseOff=%1 and %2 and BillDate<:Cut").arg(kChosen, kOpen),
            cut);
    });
    if (out.ok) {
        result.status = CloseOffResult::Done;
        return result;
    }
    result.billNos.clear();
    result.posBills = 0;
    result.status = nothing ? CloseOffResult::NothingToClose : CloseOffResult::Failed;
    result.error = out.errorText;
    return result;
}

} // namespace jxc
