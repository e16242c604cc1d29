/*
 * Builds the refusal text for deleting or modifying a stored bill that other bills' lines point
 * at. Each referrer runs one query for distinct pointing bill numbers with a nonzero figure, and
 * each referrer that finds any adds one message. referenceRefusalOf wraps a referrer list into the
 * callable a BillKind stores.
 */
#include "BillReferences.h"

#include "db/Connection.h"

#include <QSqlQuery>
#include <QStringList>

namespace jxc {

namespace {

// The pointing bills named in a refusal; the rest are counted.
constexpr int kNamed = 10;

// Example: 12 bills give the first ten names joined by "、", then the total count 12.
QString namesOf(const QStringList& bills) {
    QString names = bills.mid(0, kNamed).join(QStringLiteral("、"));
    if (bills.size() > kNamed) names += QStringLiteral("等%1张").arg(bills.size());
    return names;
}

} // namespace

QString ReferenceRefusal(Connection& conn, const QList<BillReferrer>& referrers, const QString& billNo,
                         const QList<int>* keptItems, bool& failed) {
    QStringList refusals;
    for (const BillReferrer& r : referrers) {
        if (keptItems && r.itemColumn.isEmpty()) continue; // a modification keeps the bill itself
        Params params{{QStringLiteral("Key"), billNo}};
        QString sql = QStringLiteral("select distinct r.BillNo from %1 r where r.%2=:Key and COALESCE(r.%3,0)<>0")
                          .arg(r.lineTable, r.billColumn, r.figureColumn);
        // An empty kept list adds no exclusion, so every pointing line with a nonzero figure
        // refuses, as in a deletion.
        if (keptItems && !keptItems->isEmpty()) {
            QStringList names;
            // Each kept item is bound separately, e.g. kept {1,3} gives "not in (:k0,:k1)".
            for (int i = 0; i < keptItems->size(); ++i) {
                names << QStringLiteral(":k%1").arg(i);
                params.insert(QStringLiteral("k%1").arg(i), keptItems->at(i));
            }
            sql += QStringLiteral(" and r.%1 not in (%2)").arg(r.itemColumn, names.join(QLatin1Char(',')));
        }
        if (!r.condition.isEmpty()) sql += QStringLiteral(" and ") + r.condition;
        sql += QStringLiteral(" order by r.BillNo");
        QStringList bills;
        if (!conn.readQuery(sql, params, [&](QSqlQuery& q) {
                while (q.next())
                    bills << q.value(0).toString().trimmed();
                return true;
            })) {
            // The empty return plus `failed` lets the caller tell a database error from "no
            // refusal".
            failed = true;
            return {};
        }
        if (bills.isEmpty()) continue;
        refusals << (keptItems ? QStringLiteral("该单中已发生了%1业务的明细不能删除！\r\n除非你先删除相应的%2：%3。 ")
                               : QStringLiteral("该单已发生了%1业务，不能删除！\r\n除非你先删除相应的%2：%3。 "))
                        .arg(r.business, r.caption, namesOf(bills));
    }
    return refusals.join(QStringLiteral("\r\n"));
}

std::function<QString(Connection&, const QString&, const QList<int>*, bool&)>
referenceRefusalOf(QList<BillReferrer> referrers) {
    return [referrers = std::move(referrers)](Connection& conn, const QString& billNo, const QList<int>* kept,
                                              bool& failed) {
        return ReferenceRefusal(conn, referrers, billNo, kept, failed);
    };
}

} // namespace jxc
