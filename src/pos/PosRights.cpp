/*
 * Maps the ten front-desk rights of a cashier to their check boxes and captions, and reads and
 * writes the PosOperatorRight rows that grant them. Loading keeps only RightIds inside the list's
 * range. Saving deletes all of the cashier's rows and then inserts the given ones, both inside one
 * Transaction, so the delete and the inserts are committed together or not at all.
 */
#include "PosRights.h"

#include "db/Connection.h"

#include <QSqlQuery>

namespace jxc {

const QList<PosRight>& posRights() {
    // A function-local static, built once on first call. The ids run 1..10 in list order, and
    // LoadPosRights relies on this when it bounds the ids it reads by the list's size.
    static const QList<PosRight> rights = {
        {1, QStringLiteral("chkPara"), QStringLiteral("参数设置")},
        {2, QStringLiteral("chkPass"), QStringLiteral("修改密码")},
        {3, QStringLiteral("chkDiscount"), QStringLiteral("打折")},
        {4, QStringLiteral("chkPrice"), QStringLiteral("修改售价")},
        {5, QStringLiteral("chkDelBill"), QStringLiteral("删除单据")},
        {6, QStringLiteral("chkReturn"), QStringLiteral("退货")},
        {7, QStringLiteral("chkFree"), QStringLiteral("赠送")},
        {8, QStringLiteral("chkChange"), QStringLiteral("抹零")},
        {9, QStringLiteral("chkLookAmount"), QStringLiteral("查看收银金额")},
        {10, QStringLiteral("chkDecPoint"), QStringLiteral("冲减积分")},
    };
    return rights;
}

bool LoadPosRights(Connection& conn, int operatorId, QSet<int>& granted) {
    granted.clear();
    return conn.readQuery(QStringLiteral("SELECT RightId FROM PosOperatorRight WHERE OperatorId = :id"),
                          {{QStringLiteral("id"), operatorId}}, [&](QSqlQuery& q) {
                              while (q.next()) {
                                  const int id = q.value(0).toInt();
                                  // An id outside 1..size(), such as 0 or 11, is dropped without
                                  // error, so the set only names rights the panel can show.
                                  if (id >= 1 && id <= posRights().size()) granted.insert(id);
                              }
                              return true;
                          });
}

bool SavePosRights(Connection& conn, int operatorId, const QList<int>& granted) {
    Transaction trans(conn);
    if (!trans.isActive()) return false;
    const Params id{{QStringLiteral("id"), operatorId}};
    // Any failed statement returns before commit() is reached, so the delete is never committed
    // without its inserts.
    if (!conn.exec(QStringLiteral("DELETE FROM PosOperatorRight WHERE OperatorId = :id"), id)) return false;
    for (int right : granted) {
        Params row = id;
        row.insert(QStringLiteral("r"), right);
        if (!conn.exec(QStringLiteral("INSERT INTO PosOperatorRight (OperatorId, RightId) VALUES (:id, :r)"),
                       row))
            return false;
    }
    return trans.commit();
}

} // namespace jxc
