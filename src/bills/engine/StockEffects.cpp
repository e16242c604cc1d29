/*
 * Applies a bill's lines to store stock and to goods cost. Both updates first read the figures of
 * all distinct goods of the lines in one statement through readPerGoods. They use those figures
 * only for the first line of each goods item; a later line of the same goods reads again, so it
 * sees what the earlier line wrote. With a recorder in the context, stock changes are recorded
 * instead of written and the cost is left alone. Each new figure is checked with isFigureInRange
 * and, when out of range, goes to keepFigure instead of being written.
 */
#include "StockEffects.h"

#include "EffectContext.h"
#include "EffectLimits.h"
#include "FigureRecorder.h"
#include "GoodsQueries.h"
#include "LineIteration.h"

#include "db/Connection.h"
#include "db/DataSet.h"
#include "db/ValueLimits.h"

#include <QHash>
#include <QSqlQuery>

#include <algorithm>

namespace jxc {

namespace {

int lineGoodsId(DataSet& ds) {
    return int(ds.FieldByName(QStringLiteral("GoodsId")).AsInteger());
}

// Reads one row per goods item of the lines with a statement whose "%1" takes the list of their ids;
// fn gets each row. The first column of each row is the GoodsId.
template <typename Fn>
bool readPerGoods(Connection& conn, DataSet& lines, const QString& sql, Params params, Fn&& fn) {
    // Ids are sorted and made distinct, so each goods item appears once in the statement however
    // many lines name it.
    QList<int> ids;
    forEachLine(lines, [&](DataSet& ds) {
        ids << lineGoodsId(ds);
        return true;
    });
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    // Without lines nothing is queried and the call succeeds without calling fn.
    if (ids.isEmpty()) return true;
    QStringList names;
    // Each id gets its own parameter: ids 5 and 9 turn "%1" into ":g0,:g1", bound to 5 and 9.
    for (int i = 0; i < ids.size(); ++i) {
        names << QStringLiteral(":g%1").arg(i);
        params.insert(QStringLiteral("g%1").arg(i), ids.at(i));
    }
    return conn.readQuery(sql.arg(names.join(QLatin1Char(','))), params, [&](QSqlQuery& q) {
        while (q.next())
            fn(q);
        return true;
    });
}

QString goodsName(Connection& conn, int goodsId) {
    return conn
        .scalar(QStringLiteral("select Name from B_Goods where GoodsId=:GoodsId"),
                {{QStringLiteral("GoodsId"), goodsId}})
        .toString();
}

// A missing or NULL value counts as 0, as does an absent D_Stock row or CPrice.
double numberOrZero(const QVariant& v) {
    return v.isValid() && !v.isNull() ? v.toDouble() : 0.0;
}

struct StoreFigures {
    QVariant isStock;
    QVariant quantity; // invalid: the store has no row for the goods
};

struct CostFigures {
    double stock = 0; // over all stores
    double cost = 0;
};

} // namespace

// Worked case: stock 10 at cost 5 receiving 10 at price 8 gives (80 + 50) / (10 + 10) = 6.5. The
// checks run in order, so no stock or no cost returns p even when p is 0 or negative.
double movingAverageCost(double s, double c, double q, double p) {
    if (s == 0 || c == 0) return p;
    if (s < 0 || p <= 0) return c;
    if (s + q <= 0) return c;
    if (q * p + s * c <= 0) return c;
    return (q * p + s * c) / (s + q);
}

bool UpdateStock(EffectContext& ctx, int storeId, DataSet& lines, bool incoming) {
    Connection& conn = ctx.conn;
    // The figures of all the lines' goods in one statement. Each is used by the first line of its goods
    // only: a later line of the same goods reads again, after the earlier one moved its stock.
    QHash<int, StoreFigures> first;
    if (!readPerGoods(conn, lines,
                      QStringLiteral("select g.GoodsId,g.IsStock,d.GoodsId,d.Quantity from B_Goods g "
                                     "left join D_Stock d on d.GoodsId=g.GoodsId and d.StoreId=:StoreId "
                                     "where g.GoodsId in (%1)"),
                      {{QStringLiteral("StoreId"), storeId}}, [&](QSqlQuery& q) {
                          StoreFigures f;
                          f.isStock = q.value(1);
                          if (!q.value(2).isNull()) f.quantity = q.value(3);
                          first.insert(q.value(0).toInt(), f);
                      }))
        return false;
    return forEachLine(lines, [&](DataSet& ds) {
        const int goodsId = lineGoodsId(ds);
        const Params key{{QStringLiteral("GoodsId"), goodsId}, {QStringLiteral("StoreId"), storeId}};
        QVariant isStock;
        QVariant stock;
        const auto it = first.constFind(goodsId);
        const bool readTogether = it != first.constEnd();
        if (readTogether) {
            isStock = it->isStock;
            stock = it->quantity;
            // Erasing makes a later line of the same goods miss here and read its figures afresh.
            first.erase(it);
        } else {
            isStock = conn.scalar(QStringLiteral("select IsStock from B_Goods where GoodsId=:GoodsId"),
                                  {{QStringLiteral("GoodsId"), goodsId}});
            // The error is checked separately, because a NULL result alone cannot tell a failed
            // query from missing data.
            if (conn.lastError().isError()) return false;
        }
        // Goods whose IsStock is not 1, or NULL, or that are unknown, are skipped and the line
        // counts as done.
        if (isStock.isNull() || isStock.toInt() != 1) return true;
        const double qty = ds.FieldByName(QStringLiteral("Quantity")).AsFloat();
        const double delta = incoming ? qty : -qty;
        // Recording adds only the delta keyed by goods and store: no read, no negative check, no
        // range check and no write.
        if (ctx.recorder) {
            ctx.recorder->add(QStringLiteral("D_Stock"), QStringLiteral("Quantity"), key, delta);
            return true;
        }
        if (!readTogether) {
            stock = conn.scalar(
                QStringLiteral("select Quantity from D_Stock where GoodsId=:GoodsId and StoreId=:StoreId"),
                key);
            if (conn.lastError().isError()) return false;
        }
        // Only outgoing lines are checked, and a missing row counts as 0: holding 3 and taking 5
        // fails the whole movement with the goods' name.
        if (ctx.checkNegStock && !incoming) {
            const double have = numberOrZero(stock);
            if (have - qty < 0) {
                const QString name = goodsName(conn, goodsId);
                return ctx.fail(QStringLiteral("货品\"%1\" 的出库数量可能使库存变为负数！\r\n\r\n"
                                               "如果允许负库存，请在帐套参数中设置。")
                                    .arg(name));
            }
        }
        if (!isFigureInRange(numberOrZero(stock) + delta))
            return keepFigure(ctx, QStringLiteral("货品\"%1\"的库存数量").arg(goodsName(conn, goodsId)),
                              numberOrZero(stock) + delta);
        Params p = key;
        p.insert(QStringLiteral("Quantity"), delta);
        // Without a row the delta itself is inserted, so an outgoing line that passed the checks
        // creates a negative quantity.
        if (!stock.isValid())
            return conn.exec(QStringLiteral("insert into D_Stock(GoodsId,StoreId,Quantity) "
                                            "values(:GoodsId,:StoreId,:Quantity)"),
                             p);
        // COALESCE lets a NULL quantity take the delta as if it were 0.
        return conn.exec(QStringLiteral("update D_Stock set Quantity=COALESCE(Quantity,0)+:Quantity "
                                        "where GoodsId=:GoodsId and StoreId=:StoreId"),
                         p);
    });
}

bool UpdateCostPrice(EffectContext& ctx, DataSet& lines, bool incoming) {
    // The cost is an average, not a sum of contributions: recording leaves it as it is.
    if (ctx.recorder) return true;
    Connection& conn = ctx.conn;
    // Whether the lines carry a Discount is decided once for the whole dataset.
    const bool hasDiscount = lines.FindField(QStringLiteral("Discount")) != nullptr;
    // As in UpdateStock: read together for the first line of each goods item, again for a later one
    // (which sees the cost its earlier line wrote).
    QHash<int, CostFigures> first;
    // The stock is the sum over every store; a goods item without D_Stock rows sums to NULL and
    // reads as 0.
    if (!readPerGoods(conn, lines,
                      QStringLiteral("select g.GoodsId,g.CPrice,(select sum(d.Quantity) from D_Stock d "
                                     "where d.GoodsId=g.GoodsId) from B_Goods g where g.GoodsId in (%1)"),
                      {}, [&](QSqlQuery& q) {
                          first.insert(q.value(0).toInt(),
                                       CostFigures{numberOrZero(q.value(2)), numberOrZero(q.value(1))});
                      }))
        return false;
    return forEachLine(lines, [&](DataSet& ds) {
        const int goodsId = lineGoodsId(ds);
        const double qty = ds.FieldByName(QStringLiteral("Quantity")).AsFloat();
        // An outgoing line enters the average as a negative quantity.
        const double q = incoming ? qty : -qty;
        double p = ds.FieldByName(QStringLiteral("Price")).AsFloat();
        if (hasDiscount) {
            const double discount = ds.FieldByName(QStringLiteral("Discount")).AsFloat();
            // A Discount of 90 turns Price 10 into 9; a Discount of 0 or below leaves the price as
            // it is.
            if (discount > 0) p = discount / 100 * p;
        }
        double s = 0;
        double c = 0;
        const auto it = first.constFind(goodsId);
        if (it != first.constEnd()) {
            s = it->stock;
            c = it->cost;
            first.erase(it);
        } else {
            // A later line of the same goods reads the stock and the cost its earlier line left,
            // through StockQty and GoodsCostPrice.
            s = StockQty(conn, goodsId, 0);
            if (conn.lastError().isError()) return false;
            c = GoodsCostPrice(conn, goodsId);
            if (conn.lastError().isError()) return false;
        }
        const double cost = movingAverageCost(s, c, q, p);
        // A non-positive result leaves CPrice unchanged and the line counts as done.
        if (cost <= 0) return true;
        if (!isFigureInRange(cost))
            return keepFigure(ctx, QStringLiteral("货品\"%1\"的成本价").arg(goodsName(conn, goodsId)), cost);
        return conn.exec(QStringLiteral("update B_Goods set CPrice=:CPrice where GoodsId=:GoodsId"),
                         {{QStringLiteral("CPrice"), cost}, {QStringLiteral("GoodsId"), goodsId}});
    });
}

} // namespace jxc
