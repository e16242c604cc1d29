/*
 * Keeps the figures the effects compute within kMaxFigure. addToRow hands a change to the
 * context's recorder when one is set, and otherwise to addToFigure. addToFigure first tries an
 * update whose condition carries the bound. Only when no row changes does it read the row, to tell
 * a missing row, which is allowed, from a blocked sum, which fails the effect.
 */
#include "EffectLimits.h"

#include "EffectContext.h"
#include "FigureRecorder.h"

#include "db/Connection.h"
#include "db/ValueLimits.h"

namespace jxc {

namespace {

QString outOfRange(const QString& what, double value) {
    return QStringLiteral("%1将成为%2，超出了允许的范围（绝对值不超过%3），单据不能保存。")
        .arg(what, QString::number(value, 'g', 15), QString::number(kMaxFigure, 'f', 0));
}

} // namespace

QString keyColumnsSql(const Params& key) {
    QStringList parts;
    // One test per key column, e.g. key {GoodsId, StoreId} gives "GoodsId=:GoodsId and
    // StoreId=:StoreId".
    for (auto it = key.cbegin(); it != key.cend(); ++it)
        parts << QStringLiteral("%1=:%1").arg(it.key());
    return parts.join(QStringLiteral(" and "));
}

bool keepFigure(EffectContext& ctx, const QString& what, double value) {
    return isFigureInRange(value) || ctx.fail(outOfRange(what, value));
}

bool addToFigure(EffectContext& ctx, const QString& table, const QString& column, const QString& where,
                 Params params, double value, const QString& what) {
    // The added value itself must be in range before any statement runs.
    if (!isFigureInRange(value)) return ctx.fail(outOfRange(what, value));
    params.insert(QStringLiteral("Value"), value);
    // The same value is bound a second time under its own name for its second use in the
    // statement.
    params.insert(QStringLiteral("Sum"), value);
    // The bound is part of the update, so the usual case costs no extra statement.
    if (!ctx.conn.exec(QStringLiteral("update %1 set %2=COALESCE(%2,0)+:Value where %3 and "
                                      "abs(COALESCE(%2,0)+:Sum)<=%4")
                           .arg(table, column, where, QString::number(kMaxFigure, 'f', 0)),
                       params))
        return false;
    if (ctx.conn.lastRowsAffected() > 0) return true;
    // No row changed, so either no row matches or the bound blocked the sum; the select binds the
    // key alone.
    params.remove(QStringLiteral("Value"));
    params.remove(QStringLiteral("Sum"));
    const QVariant before = ctx.conn.scalar(
        QStringLiteral("select COALESCE(%1,0) from %2 where %3").arg(column, table, where), params);
    if (ctx.conn.lastError().isError()) return false;
    // No row to add to is success.
    if (!before.isValid()) return true;
    // The row exists, so the bound blocked the update; the message names the sum it would have
    // reached.
    return ctx.fail(outOfRange(what, before.toDouble() + value));
}

bool addToRow(EffectContext& ctx, const QString& table, const QString& column, const Params& key, double value,
              const QString& what) {
    // A recorded change is never checked against the limits and writes nothing.
    if (ctx.recorder) {
        ctx.recorder->add(table, column, key, value);
        return true;
    }
    return addToFigure(ctx, table, column, keyColumnsSql(key), key, value, what);
}

bool addToRowUnchecked(EffectContext& ctx, const QString& table, const QString& column, const Params& key,
                       double value) {
    if (ctx.recorder) {
        ctx.recorder->add(table, column, key, value);
        return true;
    }
    Params params = key;
    params.insert(QStringLiteral("Value"), value);
    return ctx.conn.exec(
        QStringLiteral("update %1 set %2=COALESCE(%2,0)+:Value where %3").arg(table, column, keyColumnsSql(key)), params);
}

} // namespace jxc
