#pragma once

#include "bills/engine/TradeTotals.h"
#include "db/Connection.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

namespace jxc::test {

// The rows of a monthly totals table: the key columns as text, the figures as numbers.
inline std::map<QString, std::vector<double>> tradeTotalRows(Connection& conn, const QString& table, int keys) {
    std::map<QString, std::vector<double>> rows;
    conn.readQuery(QStringLiteral("SELECT * FROM ") + table, {}, [&](QSqlQuery& q) {
        while (q.next()) {
            QStringList key;
            for (int i = 0; i < keys; ++i) {
                const QVariant v = q.value(i);
                key << (v.typeId() == QMetaType::QDate ? v.toDate().toString(Qt::ISODate) : v.toString().left(10));
            }
            std::vector<double>& figures = rows[key.join(QLatin1Char('|'))];
            for (int i = keys; i < q.record().count(); ++i)
                figures.push_back(q.value(i).toDouble());
        }
        return true;
    });
    return rows;
}

// The totals the saves kept against totals made again from the stored bills (in a transaction rolled
// back): the same rows, the same figures but for the rounding of sums taken in another order.
inline void expectTradeTotalsKept(Connection& conn) {
    const std::vector<std::pair<QString, int>> tables{
        {QStringLiteral("R_StockMonth"), 3}, {QStringLiteral("R_SaleGoodsMonth"), 2}, {QStringLiteral("R_SaleClientMonth"), 2}};
    std::vector<std::map<QString, std::vector<double>>> kept;
    for (const auto& [table, keys] : tables)
        kept.push_back(tradeTotalRows(conn, table, keys));
    Transaction tx(conn);
    ASSERT_TRUE(tx.isActive());
    ASSERT_TRUE(RebuildTradeTotals(conn)) << conn.lastError().description.toStdString();
    for (size_t t = 0; t < tables.size(); ++t) {
        const auto made = tradeTotalRows(conn, tables[t].first, tables[t].second);
        SCOPED_TRACE(tables[t].first.toStdString());
        EXPECT_EQ(kept[t].size(), made.size());
        for (const auto& [key, figures] : made) {
            const auto it = kept[t].find(key);
            if (it == kept[t].end()) {
                ADD_FAILURE() << "no kept row " << key.toStdString();
                continue;
            }
            ASSERT_EQ(it->second.size(), figures.size());
            for (size_t i = 0; i < figures.size(); ++i)
                EXPECT_NEAR(it->second[i], figures[i], 1e-6 * std::max(1.0, std::abs(figures[i])))
                    << key.toStdString() << " column " << i;
        }
    }
}

} // namespace jxc::test
