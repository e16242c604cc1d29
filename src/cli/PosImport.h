#pragma once

#include "pos/PosBillWriter.h"

#include <QJsonArray>
#include <QList>
#include <QStringList>

namespace jxc {
class Connection;
}

namespace jxc::cli {

// The bills of a pos-import file: an array of objects whose members are PosBill's columns (BillNo,
// BillDate "YYYY-MM-DD HH:MM:SS", Amount, RealAmount, OAmount, CardAmount1..3, Point, Memo), its master
// rows by code (Store, ExeMan, PosMachine, ClassNo, Cashier, Card) and "lines", an array of PosDetail's
// columns (Goods by code, Quantity, Price, Discount, Amount). The first fault refuses the whole file,
// naming the bill and the member; false with the message in `error`.
bool ReadPosBills(Connection& conn, const QJsonArray& bills, QList<PosBillData>& out, QString* error);

// Reads the file's bills and writes them through PosBillWriter in one transaction: every bill or none.
// The numbers written, in order.
bool ImportPosBills(Connection& conn, const QJsonArray& bills, QStringList& numbers, QString* error);

} // namespace jxc::cli
