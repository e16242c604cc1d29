#include "SalesEffects.h"

#include "EffectContext.h"
#include "KindSupport.h"

#include "db/Connection.h"

namespace jxc {

bool UpdateSaleReturned(EffectContext& ctx, DataSet& lines, int sign, int isRCash) {
    if (!lines.FindField(QStringLiteral("SaleBillNo"))) return true;
    return forEachLine(lines, [&](DataSet& ds) {
        if (!kinds::hasText(ds, "SaleBillNo")) return true;
        const QVariant sale = ds.FieldByName(QStringLiteral("SaleBillNo")).Value();
        const Params key{{QStringLiteral("BillNo"), sale}};
        const QVariant credit = ctx.conn.scalar(QStringLiteral("select BillNo from O_Sale1 where BillNo=:BillNo"), key);
        if (ctx.conn.lastError().isError()) return false;
        const bool isCredit = credit.isValid() && !credit.isNull();
        if (!ctx.conn.exec(QStringLiteral("update %1 set ReturnQty=COALESCE(ReturnQty,0)+:Quantity "
                                          "where BillNo=:BillNo and ItemNo=:Item")
                               .arg(isCredit ? QStringLiteral("O_Sale1Detail") : QStringLiteral("O_Sale2Detail")),
                           {{QStringLiteral("Quantity"), sign * ds.FieldByName(QStringLiteral("Quantity")).AsFloat()},
                            {QStringLiteral("BillNo"), sale},
                            {QStringLiteral("Item"), ds.FieldByName(QStringLiteral("SaleItemNo")).Value()}}))
            return false;
        if (!isCredit || isRCash != 0) return true;
        return ctx.conn.exec(
            QStringLiteral(
                "update O_Sale1 set ReturnAmount=COALESCE(ReturnAmount,0)+:ReturnAmount where BillNo=:BillNo"),
            {{QStringLiteral("ReturnAmount"), sign * ds.FieldByName(QStringLiteral("Amount")).AsFloat()},
             {QStringLiteral("BillNo"), sale}});
    });
}

} // namespace jxc
