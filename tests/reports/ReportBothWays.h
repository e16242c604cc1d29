#pragma once

#include "db/Connection.h"
#include "db/DataSet.h"
#include "reports/ReportCatalogue.h"
#include "reports/ReportEngine.h"

#include <QDate>
#include <QStringList>
#include <gtest/gtest.h>

namespace jxc::test {

// The rows of a report, every figure to six decimals.
inline QStringList reportFigures(DataSet& ds) {
    QStringList out;
    for (int r = 0; r < ds.RecordCount(); ++r) {
        QStringList cells;
        for (int f = 0; f < ds.FieldCount(); ++f) {
            const QVariant v = ds.valueAt(r, f);
            const bool number = v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Int ||
                                v.typeId() == QMetaType::LongLong;
            cells << (v.isNull() ? QString() : number ? QString::number(v.toDouble(), 'f', 6) : v.toString());
        }
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

// The summary over the window from the monthly totals and from the lines (the same window as the
// condition text, which the totals cannot serve).
inline void expectSameRowsBothWays(Connection& conn, const reports::ReportSettings& settings, const QDate& start,
                                   const QDate& end, const char* statement) {
    reports::ReportEngine engine(conn, settings);
    engine.setWindow(start, end);
    ASSERT_TRUE(engine.statement().startsWith(QStringLiteral("Exec ") + QString::fromLatin1(statement)));
    DataSet fromTotals;
    QString why;
    ASSERT_TRUE(engine.run(fromTotals, &why)) << why.toStdString();
    engine.setCondition(engine.condition(), engine.caption());
    ASSERT_FALSE(engine.statement().startsWith(QStringLiteral("Exec ")));
    DataSet fromLines;
    ASSERT_TRUE(engine.run(fromLines, &why)) << why.toStdString();
    EXPECT_EQ(reportFigures(fromTotals), reportFigures(fromLines));
}

} // namespace jxc::test
