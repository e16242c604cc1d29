// A window of days as condition text: every day up to the last a date can have, on both backends alike,
// and a window ending before it starts refused where a condition row is checked and built.
#include "AccountSetTest.h"

#include "framework/DayWindow.h"
#include "framework/QueryConditions.h"

using namespace jxc;
using jxc::test::AccountSetTest;

namespace {

QueryCondition dateRow(const QString& from, const QString& to) {
    QueryCondition c;
    c.eName = QStringLiteral("BillDate");
    c.cName = QStringLiteral("日期");
    c.tableName = QStringLiteral("a");
    c.dType = 3;
    c.rType = 2;
    c.op = QStringLiteral("属于");
    c.value1 = from;
    c.value2 = to;
    c.shown = from + QStringLiteral("至") + to;
    return c;
}

class DayWindowTest : public AccountSetTest {
protected:
    void SetUp() override {
        AccountSetTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // A date and a time of the same day in each row; the last rows on the last days a date can have.
        run("CREATE TABLE T_Days (Id INTEGER, BillDate DATE, Stamp TIMESTAMP)");
        run("INSERT INTO T_Days VALUES (1, '2024-03-01', '2024-03-01 23:59:59')");
        run("INSERT INTO T_Days VALUES (2, '2024-03-05', '2024-03-05 00:00:00')");
        run("INSERT INTO T_Days VALUES (3, '9999-12-30', '9999-12-30 12:00:00')");
        run("INSERT INTO T_Days VALUES (4, '9999-12-31', '9999-12-31 23:59:59')");
    }
    QList<int> select(const QString& condition) {
        QList<int> ids;
        auto q = m_conn->query("SELECT Id FROM T_Days a WHERE " + condition + " ORDER BY Id");
        EXPECT_TRUE(q.has_value()) << condition.toStdString() << ": " << error();
        while (q && q->next())
            ids << q->value(0).toInt();
        return ids;
    }
};
JXC_INSTANTIATE_BACKENDS(DayWindowTest);

TEST_P(DayWindowTest, EveryDayUpToTheLastKeepsItsRows) {
    struct Case {
        QString from, to;
        QList<int> rows;
        QList<int> throughEnd; // the rows up to the end alone
    };
    const Case cases[] = {
        {"2024-03-01", "9999-12-31", {1, 2, 3, 4}, {1, 2, 3, 4}}, // the widest window a user can type
        {"2024-03-02", "9999-12-30", {2, 3}, {1, 2, 3}},
        {"9999-12-31", "9999-12-31", {4}, {1, 2, 3, 4}},
        {"2024-03-05", "2024-03-05", {2}, {1, 2}},
        {"1900-01-01", "2024-03-04", {1}, {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString(c.from + ".." + c.to).toStdString());
        const QDate from = QDate::fromString(c.from, Qt::ISODate);
        const QDate to = QDate::fromString(c.to, Qt::ISODate);
        // The condition dialog's row, and the window of the reports, on the date and on a time column.
        ConditionText text;
        QString why;
        ASSERT_TRUE(BuildConditionSql(*m_conn, {dateRow(c.from, c.to)}, text, &why)) << why.toStdString();
        EXPECT_EQ(select(text.condition()), c.rows) << text.sql.toStdString();
        EXPECT_EQ(select(dayWindowSql(*m_conn, "a.Stamp", from, to)), c.rows);
        // Up to the end alone, as the order alert asks.
        EXPECT_EQ(select(throughDaySql(*m_conn, "a.BillDate", to)), c.throughEnd);
    }
    // A day in the middle of the year keeps the plain comparisons the date indexes serve.
    ConditionText text;
    ASSERT_TRUE(BuildConditionSql(*m_conn, {dateRow("2024-03-02", "2024-03-05")}, text));
    EXPECT_EQ(text.condition(), " a.BillDate>='2024-03-02' and a.BillDate<'2024-03-06' ");
}

TEST_P(DayWindowTest, AWindowEndingBeforeItStartsIsRefused) {
    EXPECT_EQ(conditionValueError(3, 2, QString(), "2024-03-05", "2024-03-02"),
              "开始日期不能大于结束日期！ ");
    EXPECT_EQ(conditionValueError(3, 2, QString(), "2024-03-05", "2024-03-05"), QString());
    EXPECT_EQ(conditionValueError(3, 2, QString(), "2024-03-05", "2024-02-30"), "请输入起止日期！ ");
    EXPECT_EQ(dateWindowError(QDate(2024, 3, 5), QDate(2024, 3, 4)), kStartAfterEnd);
    EXPECT_EQ(dateWindowError(QDate(2024, 3, 5), QDate(9999, 12, 31)), QString());
    EXPECT_EQ(dateWindowError(QDate(), QDate(2024, 3, 4)), QString()) << "a missing day is not this refusal";

    // A row that passed no check is refused when its text is built, the texts left as they were.
    ConditionText text;
    text.sql = " and kept";
    QString why;
    EXPECT_FALSE(BuildConditionSql(*m_conn, {dateRow("2024-03-05", "2024-03-02")}, text, &why));
    EXPECT_EQ(why, kStartAfterEnd);
    EXPECT_EQ(text.sql, " and kept");
}

} // namespace
