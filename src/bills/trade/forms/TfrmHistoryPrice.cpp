/*
 * Shows a goods item's recent purchase or sales prices. The first grid row holds the line with the
 * given partner, and the lines with other partners follow.
 */
#include "TfrmHistoryPrice.h"

#include "db/Connection.h"
#include "db/Messages.h"
#include "bills/trade/HistoryPrice.h"

namespace jxc {

TfrmHistoryPrice::TfrmHistoryPrice(Connection& conn, int kind, int goodsId, int partnerId, QWidget* parent)
    : TfrmTextGridDialog(parent) {
    AssignConnection(&conn);
    setObjectName(QStringLiteral("TfrmHistoryPrice"));
    setWindowTitle(HistoryPriceCaption(kind));
    HistoryPrices prices;
    // After an error the dialog still opens, with whatever was loaded before the failing query.
    if (!LoadHistoryPrices(conn, kind, goodsId, partnerId, prices))
        ShowMsg(conn.lastError().description, MsgKind::Error);
    setGoodsName(prices.goodsName);
    QList<QStringList> rows;
    // out.own always leads, so the first row stays blank when there is no line with this partner.
    for (const HistoryPriceRow& r : QList<HistoryPriceRow>{prices.own} + prices.others)
        rows << QStringList{r.partnerName, r.date, r.price};
    setRows(HistoryPriceTitles(kind), rows);
}

void TfrmHistoryPrice::showFor(QWidget* parent, Connection& conn, int kind, int goodsId, int partnerId) {
    TfrmHistoryPrice dialog(conn, kind, goodsId, partnerId, parent);
    dialog.exec();
}

} // namespace jxc
