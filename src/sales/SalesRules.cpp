#include "SalesRules.h"

#include "db/Connection.h"
#include "db/DataSet.h"

namespace jxc {

QString ClientArrearText(Connection& conn, int clientId) {
    const QVariant v =
        conn.scalar(QStringLiteral("select COALESCE(Receive,0)-COALESCE(PreReceive,0) from B_Client "
                                   "where ClientId=:ClientId"),
                    {{QStringLiteral("ClientId"), clientId}});
    return QString::asprintf("%18.2f", v.isValid() && !v.isNull() ? v.toDouble() : 0.0).trimmed();
}

QVariant ClientTermDays(Connection& conn, int clientId) {
    return conn.scalar(QStringLiteral("select ClientTermDays from B_Client where ClientId=:ClientId"),
                       {{QStringLiteral("ClientId"), clientId}});
}

bool SaleIsCharged(const DataSet& head) {
    if (!head.Active() || head.IsEmpty() || head.State() == DataSetState::Insert) return false;
    auto num = [&](const char* name) {
        const Field* f = head.FindField(QLatin1String(name));
        return f ? f->AsFloat() : 0.0;
    };
    return num("Amount") - num("ReturnAmount") <= num("TakeAmount");
}

bool SaleHasOpenAmount(Connection& conn, const QString& billNo) {
    const QVariant open =
        conn.scalar(QStringLiteral("select BillNo from O_Sale1 where BillNo=:BillNo and "
                                   "Amount>COALESCE(TakeAmount,0)+COALESCE(ReturnAmount,0)"),
                    {{QStringLiteral("BillNo"), billNo}});
    return open.isValid() && !open.isNull();
}

} // namespace jxc
