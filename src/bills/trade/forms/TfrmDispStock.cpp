/*
 * Shows one goods item's stock and cost per store. It loads the rows under the working operator's
 * rights and puts store name, quantity and cost into the text grid.
 */
#include "TfrmDispStock.h"

#include "db/Connection.h"
#include "db/Messages.h"
#include "bills/trade/StockAndCost.h"

namespace jxc {

TfrmDispStock::TfrmDispStock(Connection& conn, int goodsId, const QString& goodsName, QWidget* parent)
    : TfrmTextGridDialog(parent) {
    AssignConnection(&conn);
    setObjectName(QStringLiteral("TfrmDispStock"));
    setWindowTitle(QStringLiteral("显示库存及成本价"));
    setGoodsName(goodsName);
    QList<StockCostRow> stock;
    // On a database error the message is shown and the dialog still opens, with an empty grid.
    if (!LoadStockAndCost(conn, goodsId, StockCostRightsOfOperator(conn), stock))
        ShowMsg(conn.lastError().description, MsgKind::Error);
    QList<QStringList> rows;
    for (const StockCostRow& r : stock)
        rows << QStringList{r.storeName, r.quantity, r.cost};
    setRows({QStringLiteral("仓库名称"), QStringLiteral("库存数量"), QStringLiteral("成本单价")}, rows);
}

void TfrmDispStock::showFor(QWidget* parent, Connection& conn, int goodsId, const QString& goodsName) {
    // Modal; the dialog lives only until exec returns.
    TfrmDispStock dialog(conn, goodsId, goodsName, parent);
    dialog.exec();
}

} // namespace jxc
