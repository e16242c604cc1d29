/*
 * Provides the client and settlement queries behind the credit sale form: the arrears label, the
 * default payment terms, and whether a sale is paid or still open.
 */
#include "SalesRules.h"

#include "bills/engine/SettlementKinds.h"
#include "db/Connection.h"
#include "db/DataSet.h"

namespace jxc {

QString ClientArrearText(Connection& conn, int clientId) {
    const QVariant v =
        conn.scalar(QStringLiteral("select COALESCE(Receive,0)-COALESCE(PreReceive,0) from B_Client "
                                   "where ClientId=:ClientId"),
                    {{QStringLiteral("ClientId"), clientId}});
    // Missing or null values count as 0. The value is formatted with %18.2f and then trimmed, so
    // 1234.5 becomes "1234.50".
    return QString::asprintf("%18.2f", v.isValid() && !v.isNull() ? v.toDouble() : 0.0).trimmed();
}

QVariant ClientTermDays(Connection& conn, int clientId) {
    return conn.scalar(QStringLiteral("select ClientTermDays from B_Client where ClientId=:ClientId"),
                       {{QStringLiteral("ClientId"), clientId}});
}

bool SaleIsCharged(const DataSet& head) {
    // A closed, empty or still-inserted head is never reported as charged.
    if (!head.Active() || head.IsEmpty() || head.State() == DataSetState::Insert) return false;
    return settledInFull(head);
}

bool SaleHasOpenAmount(Connection& conn, const QString& billNo) {
    // Settlement is checked against the terms of the receipt kind.
    return hasOpenAmount(conn, *settlementTerms(receiptKind()), billNo);
}

} // namespace jxc
