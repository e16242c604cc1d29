/*
 * Adds each sales return line's quantity, times sign, to the ReturnQty of the sale line it names.
 * The credit sale's detail table is used when O_Sale1 holds the bill number, and the cash sale's
 * otherwise. A credit sale settled against the receivable also gets sign times the line's Amount
 * added to its ReturnAmount. The first failed lookup or update ends the walk with false.
 */
#include "SalesEffects.h"

#include "EffectContext.h"
#include "EffectLimits.h"
#include "KindSupport.h"

#include "db/Connection.h"

namespace jxc {

bool UpdateSaleReturned(EffectContext& ctx, DataSet& lines, int sign, int isRCash) {
    // Line sets without the SaleBillNo column name no sale, so nothing is touched.
    if (!lines.FindField(QStringLiteral("SaleBillNo"))) return true;
    return forEachLine(lines, [&](DataSet& ds) {
        if (!kinds::hasText(ds, "SaleBillNo")) return true;
        const QVariant sale = ds.FieldByName(QStringLiteral("SaleBillNo")).Value();
        const Params key{{QStringLiteral("BillNo"), sale}};
        const QVariant credit = ctx.conn.scalar(QStringLiteral("select BillNo from O_Sale1 where BillNo=:BillNo"), key);
        // A failed lookup must stop here: read as "no credit sale", it would move the quantity
        // onto the cash sale's line.
        if (ctx.conn.lastError().isError()) return false;
        const bool isCredit = credit.isValid() && !credit.isNull();
        if (!addToRowUnchecked(ctx, isCredit ? QStringLiteral("O_Sale1Detail") : QStringLiteral("O_Sale2Detail"),
                               QStringLiteral("ReturnQty"),
                               {{QStringLiteral("BillNo"), sale},
                                {QStringLiteral("ItemNo"), ds.FieldByName(QStringLiteral("SaleItemNo")).Value()}},
                               sign * ds.FieldByName(QStringLiteral("Quantity")).AsFloat()))
            return false;
        if (!isCredit || isRCash != 0) return true;
        return addToRowUnchecked(ctx, QStringLiteral("O_Sale1"), QStringLiteral("ReturnAmount"), key,
                                 sign * ds.FieldByName(QStringLiteral("Amount")).AsFloat());
    });
}

} // namespace jxc
