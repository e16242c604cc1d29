/*
 * Runs the stock count workflow over the check bill. StartCount stores a head with IsFinish -1 and
 * fills the D_TmpStock snapshot from the store's D_Stock. Each counting line takes its book
 * quantity from that snapshot and keeps Quantity as counted minus book. FinishCount sets IsFinish
 * to 1 and saves, and the kind's effects then apply the check bill's effects and empty the
 * snapshot. AbortCount deletes the count and the snapshot, and each step finds the current count
 * through CountInProgress.
 */
#include "StockCount.h"

#include "bills/engine/BillDocument.h"
#include "bills/engine/BillKind.h"
#include "bills/engine/BillStore.h"
#include "bills/engine/EffectContext.h"
#include "bills/engine/GoodsQueries.h"
#include "bills/engine/KindSupport.h"
#include "bills/engine/LineIteration.h"
#include "bills/engine/MoneyRounding.h"
#include "bills/engine/StockMoveKinds.h"
#include "db/Connection.h"
#include "db/DataSet.h"
#include "db/Messages.h"
#include "db/WorkingState.h"
#include "framework/BillNumbering.h"

#include <QSqlQuery>

namespace jxc {

const QString kCountInProgress = QStringLiteral("已有盘点正在进行中，不能开始新的盘点！");
const QString kNoCountInProgress = QStringLiteral("没有正在进行的盘点！");

namespace {

using namespace kinds;

const QString kCountClosed = QStringLiteral("该盘点已经结束或已被终止！");

void set(DataSet& ds, const char* name, const QVariant& value) {
    ds.FieldByName(QLatin1String(name)).setValue(value);
}

// Quantity is the counted quantity minus the book one, and Amount is that difference at CPrice,
// rounded by roundMoney: book 10, counted 7 and CPrice 2.5 give Quantity -3 and Amount -7.5.
void countArithmetic(BillDocument& doc, const QString&) {
    DataSet& ds = doc.lines();
    const double difference = num(ds, "RealQty") - num(ds, "AccountQty");
    set(ds, "Quantity", difference);
    set(ds, "Amount", roundMoney(num(ds, "CPrice") * difference));
}

// A new line starts with its count equal to the book: no difference until a count is typed.
void countGoodsFilled(BillDocument& doc) {
    DataSet& ds = doc.lines();
    // A goods item missing from the snapshot is reported but still taken, with book and count both
    // 0.
    const std::optional<double> book = SnapshotQuantity(
        doc.connection(), int(ds.FieldByName(QStringLiteral("GoodsId")).AsInteger()),
        headInt(doc.head(), "StoreId"));
    if (!book) ShowMsg(QStringLiteral("在需要盘点的货品中没有找到该货品！"));
    // Both quantities are written under LineRules::Mute, and countArithmetic is then called
    // directly to set Quantity and Amount from them.
    LineRules::Mute mute(doc.rules());
    set(ds, "AccountQty", book.value_or(0.0));
    set(ds, "RealQty", book.value_or(0.0));
    countArithmetic(doc, QStringLiteral("RealQty"));
}

// sign < 0 is the stored version being taken back, which must still carry -1. The new version has
// no effects unless it is stored with IsFinish 1. At 1 it applies the check bill's effects with
// sign +1 and empties the snapshot in the same transaction.
bool countEffects(EffectContext& ctx, DataSet& head, DataSet& lines, int sign) {
    // The stored version being replaced must still be the count in progress: one finished or
    // aborted meanwhile on another desktop is not saved over.
    if (sign < 0) return headInt(head, "IsFinish") == -1 || ctx.fail(kCountClosed);
    if (headInt(head, "IsFinish") != 1) return true;
    return CheckBillEffects(ctx, head, lines, +1) && ctx.conn.exec(QStringLiteral("delete from D_TmpStock"));
}

BillKind makeCount() {
    // Starts from the plain check kind and overrides only what the counting form needs.
    BillKind k = checkBillKind();
    k.lineFigures = {QStringLiteral("CPrice"), QStringLiteral("RealQty")};
    k.lineArithmetic = countArithmetic;
    k.goodsFilled = countGoodsFilled;
    // The check kind's line check, validation and delete refusal are dropped for the counting
    // form.
    k.lineCheck = {};
    k.validate = {};
    k.deleteRefusal = {};
    // A count may be saved before anything was counted.
    k.noLinesMessage.clear();
    k.effects = countEffects;
    return k;
}

// PostgreSQL: the statement holds the count's head row until the transaction ends.
QString lockedHead(Connection& conn) {
    return conn.driver() == Driver::PostgreSQL
               ? QStringLiteral("select IsFinish from D_Check where BillNo=:B for update")
               : QStringLiteral("select IsFinish from D_Check where BillNo=:B");
}

} // namespace

const BillKind& stockCountKind() {
    // Built on first use, after which every call returns the same object.
    static const BillKind k = makeCount();
    return k;
}

std::optional<QString> CountInProgress(Connection& conn) {
    const QVariant v =
        conn.scalar(QStringLiteral("select BillNo from D_Check where IsFinish=-1 order by BillNo limit 1"));
    // nullopt signals a database error, while an empty string means no count is in progress.
    if (conn.lastError().isError()) return std::nullopt;
    // An invalid or null result, as when no row matches, gives the empty string.
    return v.isValid() && !v.isNull() ? v.toString() : QString();
}

CountStart StartCount(Connection& conn, int storeId, const QString& typeCode, const QDate& billDate,
                      const QString& givenNo) {
    CountStart result;
    const std::optional<QString> current = CountInProgress(conn);
    if (!current) {
        result.errorText = conn.lastError().description;
        return result;
    }
    // A count already in progress refuses the start before any number is taken.
    if (!current->isEmpty()) {
        result.inProgress = true;
        result.errorText = kCountInProgress;
        return result;
    }
    // A blank or whitespace-only given number takes a new one of the count kind. A failed
    // numbering gives an empty string, which stops the start before any transaction.
    const QString billNo = givenNo.trimmed().isEmpty() ? NewBillNo(conn, stockCountKind().numberKind) : givenNo.trimmed();
    if (billNo.isEmpty()) {
        result.errorText = QStringLiteral("取单号失败! 请确认网络连接是否正常。 ");
        return result;
    }
    const WorkingState& ws = workingState();
    // The date is the given one if valid, else the working date, else today.
    const QDate date =
        billDate.isValid() ? billDate : ws.workDate.isValid() ? ws.workDate.date() : QDate::currentDate();
    const QString type = typeCode.trimmed();
    // The re-check, head insert, snapshot emptying and refill are chained with &&, so the first
    // false stops the remaining steps.
    const TransactionOutcome out = runBillTransaction(conn, [&](EffectContext& ctx) {
        // The head comes first: on PostgreSQL a second desktop starting at the same time waits on the
        // unique guard of the count in progress and then fails on it.
        if (conn.scalar(QStringLiteral("select count(*) from D_Check where IsFinish=-1")).toInt() > 0)
            return ctx.fail(kCountInProgress);
        // Amount starts at 0, and an empty type code is stored as null.
        return conn.exec(QStringLiteral("insert into D_Check(BillNo,BillDate,StoreId,TypeCode,Amount,IsFinish,"
                                        "Operator) values(:B,:D,:S,:T,0,-1,:O)"),
                         {{QStringLiteral("B"), billNo},
                          {QStringLiteral("D"), date},
                          {QStringLiteral("S"), storeId},
                          {QStringLiteral("T"), type.isEmpty() ? QVariant() : QVariant(type)},
                          {QStringLiteral("O"), ws.operatorName}}) &&
               conn.exec(QStringLiteral("delete from D_TmpStock")) &&
               conn.exec(QStringLiteral("insert into D_TmpStock(GoodsId,StoreId,Quantity) "
                                        "select a.GoodsId,a.StoreId,a.Quantity from D_Stock a "
                                        "left join B_Goods b on a.GoodsId=b.GoodsId where a.StoreId=:S") +
                             (type.isEmpty() ? QString() : QStringLiteral(" and b.TypeCode=:T")),
                         type.isEmpty() ? Params{{QStringLiteral("S"), storeId}}
                                        : Params{{QStringLiteral("S"), storeId}, {QStringLiteral("T"), type}});
    });
    if (out.ok) {
        result.billNo = billNo;
        return result;
    }
    // After a failure the count in progress is read again. A refusal caused by another desktop's
    // concurrent start is then reported as in progress instead of as the raw error.
    const std::optional<QString> now = CountInProgress(conn);
    result.inProgress = out.errorText == kCountInProgress || (now && !now->isEmpty());
    result.errorText = result.inProgress ? kCountInProgress : out.errorText;
    return result;
}

std::optional<double> SnapshotQuantity(Connection& conn, int goodsId, int storeId) {
    const QVariant v =
        conn.scalar(QStringLiteral("select Quantity from D_TmpStock where GoodsId=:GoodsId and StoreId=:StoreId"),
                    {{QStringLiteral("GoodsId"), goodsId}, {QStringLiteral("StoreId"), storeId}});
    // An invalid result is taken as no row, giving nullopt. A row whose Quantity is null counts as
    // 0.
    if (!v.isValid()) return std::nullopt;
    return v.isNull() ? 0.0 : v.toDouble();
}

bool MergeCountedTwice(BillDocument& doc, const std::function<CountedTwice()>& choose) {
    DataSet& ds = doc.lines();
    // Lines that are not goods lines are left alone.
    if (!BillDocument::isGoodsLine(ds)) return true;
    const auto id = [](DataSet& l, const char* name) { return l.FieldByName(QLatin1String(name)).AsInteger(); };
    const qint64 goods = id(ds, "GoodsId");
    const qint64 item = id(ds, "ItemNo");
    qint64 earlier = -1;
    double earlierCount = 0;
    // Finds the first other goods line with the same GoodsId, telling it from the current line by
    // ItemNo, and keeps its number and count. The lambda returns false at that match.
    forEachLine(ds, [&](DataSet& l) {
        if (!BillDocument::isGoodsLine(l) || id(l, "GoodsId") != goods || id(l, "ItemNo") == item) return true;
        earlier = id(l, "ItemNo");
        earlierCount = num(l, "RealQty");
        return false;
    });
    // earlier stays -1 when no other line holds the goods.
    if (earlier < 0) return true;
    const CountedTwice choice = choose();
    if (choice == CountedTwice::Cancel) {
        // The new line is located again by its ItemNo before being deleted.
        ds.Locate(QStringLiteral("ItemNo"), item);
        ds.Delete();
        return false;
    }
    // The earlier line is deleted first and the new one located again. With Add, an earlier count
    // of 5 and a new one of 3 leave RealQty 8 on the new line, while Replace keeps 3.
    if (ds.Locate(QStringLiteral("ItemNo"), earlier)) ds.Delete();
    ds.Locate(QStringLiteral("ItemNo"), item);
    if (choice == CountedTwice::Add && ds.Edit()) {
        // Through the line rules: the difference and amount follow the sum.
        ds.FieldByName(QStringLiteral("RealQty")).setValue(num(ds, "RealQty") + earlierCount);
        ds.Post();
    }
    return true;
}

SaveResult FinishCount(BillDocument& doc, CountFinish mode) {
    // Pending edits are saved first, so the Full query below compares against the stored lines. A
    // save that does not succeed is returned as it is.
    if (doc.isEditing()) {
        const SaveResult saved = BillSaver(doc).saveBill();
        if (saved.status != SaveResult::Saved) return saved;
    }
    Connection& conn = doc.connection();
    const QString billNo = doc.billNo();
    SaveResult refused;
    refused.billNo = billNo;
    if (!IsCountInProgress(doc, billNo)) {
        ShowMsg(kNoCountInProgress);
        return refused;
    }
    // IsFinish is set to 1 in memory under the mute. Nothing reaches the database until the save
    // at the end.
    if (!doc.edit()) return refused;
    LineRules::Mute mute(doc.rules());
    set(doc.head(), "IsFinish", 1);
    doc.head().Post();
    DataSet& lines = doc.lines();
    if (mode == CountFinish::Full) {
        // What the stored lines do not count is counted 0 (the bill was saved just above).
        const bool read = conn.readQuery(
            QStringLiteral("select a.GoodsId,a.Quantity,c.Code,c.Name,c.Unit1,c.BarCode,c.Model,c.CPrice "
                           "from D_TmpStock a left join B_Goods c on a.GoodsId=c.GoodsId where not exists "
                           "(select GoodsId from D_CheckDetail b where a.GoodsId=b.GoodsId and BillNo=:BillNo) "
                           "order by c.Code"),
            {{QStringLiteral("BillNo"), billNo}}, [&](QSqlQuery& q) {
                while (q.next()) {
                    // A null book quantity or cost counts as 0. Book 4 at cost 1.5 gives a line
                    // counted 0 with Quantity -4 and Amount -6.
                    const double book = q.value(1).isNull() ? 0.0 : q.value(1).toDouble();
                    const double cost = q.value(7).isNull() ? 0.0 : q.value(7).toDouble();
                    if (!doc.appendLine()) return false;
                    set(lines, "GoodsId", q.value(0));
                    // Query columns 2 to 6 go to Code, Name, Unit1, BarCode and Model in that
                    // order.
                    int column = 2;
                    for (const char* name : {"Code", "Name", "Unit1", "BarCode", "Model"})
                        set(lines, name, q.value(column++));
                    set(lines, "AccountQty", book);
                    set(lines, "RealQty", 0.0);
                    set(lines, "Quantity", -book);
                    set(lines, "CPrice", cost);
                    set(lines, "Amount", roundMoney(-book * cost));
                    if (!lines.Post()) return false;
                }
                return true;
            });
        // If the read or an append fails, the stored bill is opened again and the connection's
        // error is returned as Failed.
        if (!read) {
            doc.open(billNo);
            refused.status = SaveResult::Failed;
            refused.errorText = conn.lastError().description;
            return refused;
        }
    }
    // Unchanged goods (and blank lines) are not part of the finished bill.
    lines.setFilterFunction([](DataSet& ds) { return num(ds, "Quantity") == 0; });
    lines.setFiltered(true);
    while (!lines.IsEmpty()) {
        lines.First();
        if (!lines.Delete()) break;
    }
    lines.setFiltered(false);
    lines.setFilterFunction({});
    // This is the save carrying IsFinish 1, so countEffects applies the differences and empties
    // the snapshot. If it does not succeed, the stored count is shown again.
    const SaveResult r = BillSaver(doc).saveBill();
    if (r.status != SaveResult::Saved) doc.open(billNo);
    return r;
}

TransactionOutcome AbortCount(Connection& conn, QString* billNo) {
    TransactionOutcome out;
    const std::optional<QString> current = CountInProgress(conn);
    // No count in progress and a database error both return without a transaction, each with its
    // own error text.
    if (!current || current->isEmpty()) {
        out.errorText = current ? kNoCountInProgress : conn.lastError().description;
        return out;
    }
    if (billNo) *billNo = *current;
    return runBillTransaction(conn, [&](EffectContext& ctx) {
        // The head is read again inside the transaction, with a row lock on PostgreSQL, so a count
        // finished or aborted meanwhile is refused instead of deleted.
        const QVariant state = conn.scalar(lockedHead(conn), {{QStringLiteral("B"), *current}});
        if (conn.lastError().isError()) return false;
        if (!state.isValid() || state.toInt() != -1) return ctx.fail(kNoCountInProgress);
        // Only the count's rows and the snapshot are deleted; no stock row is written here.
        return DeleteBillRows(conn, stockCountKind(), *current) &&
               conn.exec(QStringLiteral("delete from D_TmpStock"));
    });
}

bool DeleteFinishedCount(BillDocument& doc, bool askFirst) {
    const std::optional<QString> current = CountInProgress(doc.connection());
    // A database error refuses with the same message as a count in progress.
    if (!current || !current->isEmpty()) {
        ShowMsg(QStringLiteral("盘点进行中，不能删除盘点单！"));
        return false;
    }
    // A separate document of the plain check kind opens the same bill number and deletes it. The
    // shown document then opens whatever key that document ends on.
    BillDocument plain(doc.connection(), checkBillKind());
    if (!plain.open(doc.billNo()) || !plain.hasBill()) return false;
    const bool deleted = BillSaver(plain).deleteShown(askFirst);
    doc.open(plain.currentKey());
    return deleted;
}

bool OpenUncountedGoods(Connection& conn, const QString& billNo, DataSet& out) {
    // The set is closed first so that it opens on the new query. Amount here is Quantity*CPrice
    // computed in SQL, without roundMoney.
    out.Close();
    return out.open(conn,
                    QStringLiteral("select Code,BarCode,Name,Unit1,Model,Quantity as AccountQty,c.CPrice,"
                                   "Quantity*c.CPrice as Amount from D_TmpStock a "
                                   "left join B_Goods c on c.GoodsId=a.GoodsId where not exists "
                                   "(select GoodsId from D_CheckDetail b where a.GoodsId=b.GoodsId and "
                                   "BillNo=:BillNo) order by Code"),
                    {{QStringLiteral("BillNo"), billNo}});
}

} // namespace jxc
