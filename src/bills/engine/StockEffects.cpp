#include "StockEffects.h"

#include "EffectContext.h"
#include "GoodsQueries.h"
#include "LineIteration.h"

#include "db/Connection.h"
#include "db/DataSet.h"

namespace jxc {

double movingAverageCost(double s, double c, double q, double p) {
    if (s == 0 || c == 0) return p;
    if (s < 0 || p <= 0) return c;
    if (s + q <= 0) return c;
    if (q * p + s * c <= 0) return c;
    return (q * p + s * c) / (s + q);
}

bool UpdateStock(EffectContext& ctx, int storeId, DataSet& lines, bool incoming) {
    Connection& conn = ctx.conn;
    return forEachLine(lines, [&](DataSet& ds) {
        const int goodsId = int(ds.FieldByName(QStringLiteral("GoodsId")).AsInteger());
        const QVariant isStock =
            conn.scalar(QStringLiteral("select IsStock from B_Goods where GoodsId=:GoodsId"),
                        {{QStringLiteral("GoodsId"), goodsId}});
        if (conn.lastError().isError()) return false;
        if (isStock.isNull() || isStock.toInt() != 1) return true;
        const double qty = ds.FieldByName(QStringLiteral("Quantity")).AsFloat();
        const double delta = incoming ? qty : -qty;
        const Params key{{QStringLiteral("GoodsId"), goodsId}, {QStringLiteral("StoreId"), storeId}};
        const QVariant stock = conn.scalar(
            QStringLiteral("select Quantity from D_Stock where GoodsId=:GoodsId and StoreId=:StoreId"), key);
        if (conn.lastError().isError()) return false;
        if (ctx.checkNegStock && !incoming) {
            const double have = stock.isValid() && !stock.isNull() ? stock.toDouble() : 0.0;
            if (have - qty < 0) {
                const QString name =
                    conn.scalar(QStringLiteral("select Name from B_Goods where GoodsId=:GoodsId"),
                                {{QStringLiteral("GoodsId"), goodsId}})
                        .toString();
                return ctx.fail(QStringLiteral("货品\"%1\" 的出库数量可能使库存变为负数！\r\n\r\n"
                                               "如果允许负库存，请在帐套参数中设置。")
                                    .arg(name));
            }
        }
        Params p = key;
        p.insert(QStringLiteral("Quantity"), delta);
        if (!stock.isValid())
            return conn.exec(QStringLiteral("insert into D_Stock(GoodsId,StoreId,Quantity) "
                                            "values(:GoodsId,:StoreId,:Quantity)"),
                             p);
        return conn.exec(QStringLiteral("update D_Stock set Quantity=COALESCE(Quantity,0)+:Quantity "
                                        "where GoodsId=:GoodsId and StoreId=:StoreId"),
                         p);
    });
}

bool UpdateCostPrice(EffectContext& ctx, DataSet& lines, bool incoming) {
    Connection& conn = ctx.conn;
    const bool hasDiscount = lines.FindField(QStringLiteral("Discount")) != nullptr;
    return forEachLine(lines, [&](DataSet& ds) {
        const int goodsId = int(ds.FieldByName(QStringLiteral("GoodsId")).AsInteger());
        const double qty = ds.FieldByName(QStringLiteral("Quantity")).AsFloat();
        const double q = incoming ? qty : -qty;
        double p = ds.FieldByName(QStringLiteral("Price")).AsFloat();
        if (hasDiscount) {
            const double discount = ds.FieldByName(QStringLiteral("Discount")).AsFloat();
            if (discount > 0) p = discount / 100 * p;
        }
        const double s = StockQty(conn, goodsId, 0);
        if (conn.lastError().isError()) return false;
        const double c = GoodsCostPrice(conn, goodsId);
        if (conn.lastError().isError()) return false;
        const double cost = movingAverageCost(s, c, q, p);
        if (cost <= 0) return true;
        return conn.exec(QStringLiteral("update B_Goods set CPrice=:CPrice where GoodsId=:GoodsId"),
                         {{QStringLiteral("CPrice"), cost}, {QStringLiteral("GoodsId"), goodsId}});
    });
}

} // namespace jxc
