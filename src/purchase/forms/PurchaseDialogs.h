#pragma once

#include <QString>

class QWidget;

namespace jxc {

class BillDocument;
class Connection;

// The lists and dialogs the purchase bills open, as the bills call them.

// The bill list of the class ("TfrmBuyBillList" ...) with the condition kept between searches; the
// chosen number, empty when cancelled.
QString searchPurchaseBills(QWidget* parent, Connection& conn, const QString& listClass,
                            QString& conditionSql, QString& conditionCaption);
// The supplier's open purchase orders / its purchases; the chosen number, empty when none was chosen.
QString choosePurchaseOrder(QWidget* parent, Connection& conn, int supplierId);
QString choosePurchase(QWidget* parent, Connection& conn, int supplierId);
// "查供货": the goods bought from the supplier with suggested quantities, appended to the order.
bool runSupplierGoods(QWidget* parent, Connection& conn, BillDocument& order, int supplierId);
// "查看库存及成本" and "查看最近进货价" (kind 1 purchases, 2 sales).
void showStockAndCost(QWidget* parent, Connection& conn, int goodsId, const QString& goodsName);
void showHistoryPrice(QWidget* parent, Connection& conn, int kind, int goodsId, int partnerId);

} // namespace jxc
