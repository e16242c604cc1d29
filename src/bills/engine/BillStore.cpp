/*
 * Reads, deletes, renumbers and locks the stored rows of a bill, building every statement from the
 * kind's table and key names. ReverseStoredBill is the delete step of a save or deletion: it opens
 * the stored rows, runs the kind's effects with sign -1, then deletes the rows, all inside the
 * caller's transaction. StoredBillGoods and LockGoodsRows supply and lock the goods a transaction
 * will touch. isRetryableError decides which database errors make runBillTransaction run the whole
 * body again.
 */
#include "BillStore.h"

#include "BillKind.h"
#include "EffectContext.h"
#include "LineIteration.h"

#include "db/Connection.h"
#include "db/DataSet.h"
#include "db/WorkingState.h"

#include <algorithm>

namespace jxc {

bool OpenStoredBill(Connection& conn, const BillKind& kind, const QString& billNo, DataSet& head,
                    DataSet& lines) {
    const Params key{{QStringLiteral("Key"), billNo}};
    // Both sets are closed first, so a failed open never leaves the rows of an earlier bill
    // showing.
    head.Close();
    lines.Close();
    if (!head.open(conn, QStringLiteral("select * from %1 where %2=:Key").arg(kind.headTable, kind.keyField),
                   key))
        return false;
    // A kind without a line table leaves lines closed, and the result rests on the head alone.
    return kind.lineTable.isEmpty() ||
           lines.open(conn,
                      QStringLiteral("select * from %1 where %2=:Key order by ItemNo")
                          .arg(kind.lineTable, kind.keyField),
                      key);
}

bool DeleteBillRows(Connection& conn, const BillKind& kind, const QString& billNo) {
    const Params key{{QStringLiteral("Key"), billNo}};
    // The && stops at the first failed delete; with no line table only the head delete runs.
    return (kind.lineTable.isEmpty() ||
            conn.exec(QStringLiteral("delete from %1 where %2=:Key").arg(kind.lineTable, kind.keyField),
                      key)) &&
           conn.exec(QStringLiteral("delete from %1 where %2=:Key").arg(kind.headTable, kind.keyField), key);
}

bool StampBillNo(DataSet& lines, const QString& billNo) {
    // A data set without a BillNo column fails; a line that already holds the number is neither
    // edited nor posted.
    return forEachLine(lines, [&](DataSet& ds) {
        Field* f = ds.FindField(QStringLiteral("BillNo"));
        if (!f) return false;
        if (f->AsString() == billNo) return true;
        return ds.Edit() && f->setValue(billNo) && ds.Post();
    });
}

bool LockGoodsRows(Connection& conn, QList<int> goodsIds) {
    // Every other driver succeeds without running any statement.
    if (conn.driver() != Driver::PostgreSQL) return true;
    // Sorting and removing repeats gives the lock order and one placeholder per goods, e.g.
    // [7,3,7] becomes [3,7], bound as :g0=3 and :g1=7.
    std::sort(goodsIds.begin(), goodsIds.end());
    goodsIds.erase(std::unique(goodsIds.begin(), goodsIds.end()), goodsIds.end());
    if (goodsIds.isEmpty()) return true;
    QStringList names;
    Params params;
    for (int i = 0; i < goodsIds.size(); ++i) {
        names << QStringLiteral(":g%1").arg(i);
        params.insert(QStringLiteral("g%1").arg(i), goodsIds.at(i));
    }
    // One statement locks them in key order, so two saves never wait on each other crosswise.
    auto q = conn.query(
        QStringLiteral("select GoodsId from B_Goods where GoodsId in (%1) order by GoodsId for update")
            .arg(names.join(QLatin1Char(','))),
        params);
    if (!q) return false;
    while (q->next()) {
    } // read to the end: the rows are locked as they are fetched
    return true;
}

bool StoredBillGoods(Connection& conn, const BillKind& kind, const QString& billNo, QList<int>& goodsIds) {
    // The list is appended to and never cleared, so a caller can gather the stored and new lines
    // into one list; a kind without goods lines adds nothing.
    if (kind.lineTable.isEmpty() || !kind.goodsLines) return true;
    auto q =
        conn.query(QStringLiteral("select GoodsId from %1 where %2=:Key").arg(kind.lineTable, kind.keyField),
                   {{QStringLiteral("Key"), billNo}});
    if (!q) return false;
    while (q->next())
        goodsIds << q->value(0).toInt();
    return true;
}

bool ReverseStoredBill(EffectContext& ctx, const BillKind& kind, const QString& billNo, DataSet& head,
                       DataSet& lines) {
    if (!OpenStoredBill(ctx.conn, kind, billNo, head, lines)) return false;
    // The open succeeded but found no head, so the failure carries the engine's own text naming
    // the number.
    if (head.IsEmpty()) return ctx.fail(QStringLiteral("单据%1不存在").arg(billNo));
    if (kind.effects) {
        // The flag is restored after the reversal, so later effects in the same context, such as
        // the new version of a modified bill, check negative stock again.
        const bool saved = ctx.checkNegStock;
        if (kind.reversalIgnoresNegStock) ctx.checkNegStock = false;
        const bool ok = kind.effects(ctx, head, lines, -1);
        ctx.checkNegStock = saved;
        if (!ok) return false;
    }
    // Rows are deleted only after every effect has succeeded; head and lines keep the stored rows.
    return DeleteBillRows(ctx.conn, kind, billNo);
}

bool isRetryableError(const DbError& error) {
    if (error.kind == ErrorKind::DuplicateKey || error.kind == ErrorKind::None) return false;
    // PostgreSQL: serialisation failure, deadlock.
    if (error.nativeCode == QLatin1String("40001") || error.nativeCode == QLatin1String("40P01")) return true;
    // SQLite (extended codes): busy or locked, whatever the sub-kind.
    bool ok = false;
    const int code = error.nativeCode.toInt(&ok);
    // SQLite extended codes carry the primary code in the low byte, e.g. 517 & 0xff = 5 (busy) and
    // 262 & 0xff = 6 (locked).
    return ok && ((code & 0xff) == 5 || (code & 0xff) == 6);
}

} // namespace jxc
