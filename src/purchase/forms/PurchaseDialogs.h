#pragma once

#include <QString>

class QWidget;

namespace jxc {

class BillDocument;
class Connection;

// The lists and dialogs the purchase bills open, as the bills call them.

// The supplier's open purchase orders / its purchases; the chosen number, empty when none was chosen.
QString choosePurchaseOrder(QWidget* parent, Connection& conn, int supplierId);
QString choosePurchase(QWidget* parent, Connection& conn, int supplierId);
// "查供货": the goods bought from the supplier with suggested quantities, appended to the order.
bool runSupplierGoods(QWidget* parent, Connection& conn, BillDocument& order, int supplierId);

} // namespace jxc
