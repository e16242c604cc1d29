#pragma once

#include <QString>

class QWidget;

namespace jxc {

class Connection;

// The lists and dialogs every trade bill opens.

// The bill list of the class ("TfrmBuyBillList", "TfrmSaleBillList" ...) with the condition kept between
// searches; the chosen number, empty when cancelled.
QString searchTradeBills(QWidget* parent, Connection& conn, const QString& listClass, QString& conditionSql,
                         QString& conditionCaption);
// "查看库存及成本" and "查看最近进货价" (kind 1 purchases, 2 sales).
void showStockAndCost(QWidget* parent, Connection& conn, int goodsId, const QString& goodsName);
void showHistoryPrice(QWidget* parent, Connection& conn, int kind, int goodsId, int partnerId);

} // namespace jxc
