/*
 * Tests the query condition rules and the SQL they produce: the operators and list values each
 * data type offers, how typed values are checked, and how BuildConditionSql turns condition rows
 * into a WHERE fragment plus a readable summary. Every fragment is run on each backend against a
 * small T_Cond table to show that it keeps exactly the expected rows, with quotes doubled and LIKE
 * pattern characters escaped by '!'. Conditions the dialog could never produce are refused with a
 * reason. The last test loads a module's query fields from the catalogue tables, fills an
 * in-memory condition buffer and builds from that buffer.
 */
#include "AccountSetTest.h"
#include "ScriptedMessages.h"

#include "db/DataSet.h"
#include "framework/QueryConditions.h"

using namespace jxc;
using jxc::test::AccountSetTest;

namespace {

// The parameters put the Chinese name first, but the aggregate is filled in member order: English
// name, Chinese name, table, data type, 1 for rType, operator, first value, second value, shown
// text.
QueryCondition cond(const char* cName, const char* eName, const char* table, int dType, const char* op,
                    const QString& v1, const QString& shown, const QString& v2 = {}) {
    return {QString::fromUtf8(eName),
            QString::fromUtf8(cName),
            QString::fromUtf8(table),
            dType,
            1,
            QString::fromUtf8(op),
            v1,
            v2,
            shown};
}

} // namespace

TEST(ConditionRules, OperatorsInputsAndChecks) {
    // The numeric type offers six comparison operators, while the date type offers only 属于.
    EXPECT_EQ(conditionOperators(2), QStringList({"等于", "大于", "大于等于", "小于", "小于等于", "不等于"}));
    EXPECT_EQ(defaultConditionOperator(1), "包含");
    EXPECT_EQ(defaultConditionOperator(2), "等于");
    EXPECT_EQ(conditionOperators(3), QStringList({"属于"}));
    // List value sets are chosen by rType: 31 gives two entries and 33 gives sixteen.
    EXPECT_EQ(conditionListValues(31), QStringList({"进货开单", "进货退货"}));
    EXPECT_EQ(conditionListValues(33).size(), 16);

    // One typed value with its data and row types, a range start and end, and the expected
    // message; an empty message means the value is accepted.
    struct Case {
        int dType, rType;
        const char* text;
        const char* start;
        const char* end;
        const char* message;
    } cases[] = {
        {1, 1, "  ", "", "", "请输入条件值！ "},
        {1, 1, "abc", "", "", ""},
        {2, 1, "12.5", "", "", ""},
        {2, 1, "12.", "", "", "你输入的不是数值,请输入数值！ "},
        {2, 1, ".5", "", "", "你输入的不是数值,请输入数值！ "},
        {2, 1, "abc", "", "", "你输入的不是数值,请输入数值！ "},
        {1, 32, "", "", "", "请输入条件值！ "},
        {1, 32, "现款销售", "", "", ""},
        {3, 2, "", "2024-03-02", "2024-03-05", ""},
        {3, 2, "", "2024-03-02", "2024-02-30", "请输入起止日期！ "},
        {6, 11, "", "", "", "请输入条件值！ "},
    };
    // The cases show that whitespace-only text counts as empty, that a number needs digits on both
    // sides of a point ("12." and ".5" fail), and that a range with an impossible date such as
    // 2024-02-30 is treated as missing.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(conditionValueError(c.dType, c.rType, QString::fromUtf8(c.text), c.start, c.end),
                  QString::fromUtf8(c.message));
    }

    // Only the date field is flagged required, so only its absence is reported.
    const QList<QueryField> fields = {{"客户", "ClientID", "a", 6, 11, false},
                                      {"日期", "BillDate", "a", 3, 2, true}};
    // With no conditions the message names the required field; once a BillDate condition is given
    // the result is empty.
    EXPECT_EQ(missingRequiredCondition(fields, {}),
              "查询条件 [日期] 为必须添加的条件！\n请将它添加到查询条件中。");
    EXPECT_EQ(missingRequiredCondition(
                  fields, {cond("日期", "BillDate", "a", 3, "属于", "2024-03-02", "x", "2024-03-05")}),
              QString());
}

class QueryConditionsTest : public AccountSetTest {
protected:
    // The rows test the edges: a quote in O'Brien, upper and lower case "abc", times at 23:59 on
    // the 1st and 00:00:01 on the 6th around a day window, TypeCode prefixes 01, 0102 and 011, and
    // rows 5 and 6 holding %, _, ! and a backslash with NULL amounts and dates.
    void SetUp() override {
        AccountSetTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        run("CREATE TABLE T_Cond (Id INTEGER, Name VARCHAR(40), Amount DOUBLE PRECISION, BillDate TIMESTAMP, "
            "TypeCode VARCHAR(10), ClientId INTEGER)");
        run("INSERT INTO T_Cond VALUES (1, 'O''Brien', 10, '2024-03-01 23:59:00', '01', 7)");
        run("INSERT INTO T_Cond VALUES (2, 'ABC trading', 12.5, '2024-03-02 00:00:00', '0102', 7)");
        run("INSERT INTO T_Cond VALUES (3, 'abc', -3, '2024-03-05 18:30:00', '02', 8)");
        run("INSERT INTO T_Cond VALUES (4, 'x', 100, '2024-03-06 00:00:01', '011', 12)");
        run("INSERT INTO T_Cond VALUES (5, '50% off!', NULL, NULL, '9', NULL)");
        run("INSERT INTO T_Cond VALUES (6, 'a_b\\c', NULL, NULL, '9', NULL)");
    }
    // Ids of the rows the condition keeps, in id order.
    QList<int> select(const QString& condition) {
        QList<int> ids;
        // An empty condition becomes 1=1, so the query stays valid when nothing filters.
        auto q = m_conn->query("SELECT Id FROM T_Cond a WHERE " +
                               (condition.isEmpty() ? QString("1=1") : condition) + " ORDER BY Id");
        EXPECT_TRUE(q.has_value()) << condition.toStdString() << ": " << error();
        while (q && q->next())
            ids << q->value(0).toInt();
        return ids;
    }
    // PostgreSQL gets ILIKE and the other backend LIKE, so that "bc" matches both "ABC trading"
    // and "abc" in the expected rows.
    QString like() const { return driver() == Driver::PostgreSQL ? " ILIKE " : " LIKE "; }
};
JXC_INSTANTIATE_BACKENDS(QueryConditionsTest);

TEST_P(QueryConditionsTest, EachKindBuildsItsTextsAndSelectsItsRows) {
    struct Case {
        QueryCondition c;
        QString sql;
        QString summary;
        QList<int> rows;
    };
    // Among the cases: injected text inside a contains pattern stays literal with its quote
    // doubled and matches nothing; an empty table gives a bare column; " 1 . 5 " loses its spaces
    // and becomes 1.5; the range 03-02 to 03-05 becomes >= the start and < the next day, keeping
    // 03-05 18:30 but not 03-06 00:00:01; a type-4 value becomes a prefix pattern, so '01%' keeps
    // 01, 0102 and 011; NULL amounts fail every comparison.
    const QList<Case> cases = {
        {cond("名称", "Name", "a", 1, "等于", "O'Brien", "O'Brien"),
         "a.Name='O''Brien'",
         "名称：O'Brien  ",
         {1}},
        {cond("名称", "Name", "", 1, "包含", "bc", "bc"),
         "Name" + like() + "'%bc%' escape '!'",
         "名称 包含 bc  ",
         {2, 3}},
        {cond("名称", "Name", "a", 1, "包含", "' or 1=1 --", "x"),
         "a.Name" + like() + "'%'' or 1=1 --%' escape '!'",
         "名称 包含 x  ",
         {}},
        // A typed pattern character or the escape character matches only itself.
        {cond("名称", "Name", "a", 1, "包含", "%", "%"), "a.Name" + like() + "'%!%%' escape '!'",
         "名称 包含 %  ", {5}},
        {cond("名称", "Name", "a", 1, "包含", "_", "_"), "a.Name" + like() + "'%!_%' escape '!'",
         "名称 包含 _  ", {6}},
        {cond("名称", "Name", "a", 1, "包含", "!", "!"), "a.Name" + like() + "'%!!%' escape '!'",
         "名称 包含 !  ", {5}},
        {cond("名称", "Name", "a", 1, "包含", "\\", "\\"), "a.Name" + like() + "'%\\%' escape '!'",
         "名称 包含 \\  ", {6}},
        {cond("类别", "TypeCode", "a", 4, "等于", "0_", "x"), "a.TypeCode" + like() + "'0!_%' escape '!'",
         "类别 属于 x  ", {}},
        {cond("金额", "Amount", "a", 2, "大于", "10", "10"), "a.Amount>10", "金额 > 10  ", {2, 4}},
        {cond("金额", "Amount", "a", 2, "小于", " 1 . 5 ", "1.5"), "a.Amount<1.5", "金额 < 1.5  ", {3}},
        {cond("金额", "Amount", "a", 2, "大于等于", "12.5", "12.5"),
         "a.Amount>=12.5",
         "金额 >= 12.5  ",
         {2, 4}},
        {cond("金额", "Amount", "a", 2, "小于等于", "-3", "-3"), "a.Amount<=-3", "金额 <= -3  ", {3}},
        {cond("金额", "Amount", "a", 2, "等于", "12.5", "12.5"), "a.Amount=12.5", "金额 = 12.5  ", {2}},
        {cond("金额", "Amount", "a", 2, "不等于", "10", "10"), "a.Amount<>10", "金额 <> 10  ", {2, 3, 4}},
        {cond("日期", "BillDate", "a", 3, "属于", "2024-03-02", "2024-03-02至2024-03-05", "2024-03-05"),
         "a.BillDate>='2024-03-02' and a.BillDate<'2024-03-06' ",
         "时间段：2024-03-02至2024-03-05  ",
         {2, 3}},
        {cond("类别", "TypeCode", "a", 4, "等于", "01", "食品"),
         "a.TypeCode" + like() + "'01%' escape '!'",
         "类别 属于 食品  ",
         {1, 2, 4}},
        {cond("类别", "TypeCode", "a", 5, "等于", "02", "日用"), "a.TypeCode='02'", "类别：日用  ", {3}},
        {cond("客户", "ClientId", "a", 6, "等于", "12", "某客户"), "a.ClientId=12", "客户：某客户  ", {4}},
    };
    // Each single condition must produce all three texts and select its rows.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql.toStdString());
        ConditionText text;
        QString why;
        ASSERT_TRUE(BuildConditionSql(*m_conn, {c.c}, text, &why)) << why.toStdString();
        // sql starts with " and " so it can follow a WHERE that already has a clause; condition()
        // gives the same fragment with only a leading space.
        EXPECT_EQ(text.sql, " and " + c.sql);
        EXPECT_EQ(text.condition(), " " + c.sql);
        EXPECT_EQ(text.summary, "[ " + c.summary + "]");
        EXPECT_EQ(select(text.condition()), c.rows);
    }
}

TEST_P(QueryConditionsTest, NoneOrSeveralConditions) {
    ConditionText text;
    // No conditions give empty SQL and a summary of just the brackets.
    ASSERT_TRUE(BuildConditionSql(*m_conn, QList<QueryCondition>{}, text));
    EXPECT_EQ(text.sql, QString());
    EXPECT_EQ(text.condition(), QString());
    EXPECT_EQ(text.summary, "[ ]");

    // A client from the look-up and a date range from the 2nd to the 5th.
    const QList<QueryCondition> two = {
        cond("客户", "ClientId", "a", 6, "等于", "7", "华联超市"),
        cond("日期", "BillDate", "a", 3, "属于", "2024-03-02", "2024-03-02至2024-03-05", "2024-03-05")};
    ASSERT_TRUE(BuildConditionSql(*m_conn, two, text));
    // Conditions are joined with " and " in list order and the summary parts are concatenated in
    // the same order.
    EXPECT_EQ(text.sql, " and a.ClientId=7 and a.BillDate>='2024-03-02' and a.BillDate<'2024-03-06' ");
    EXPECT_EQ(text.summary, "[ 客户：华联超市  时间段：2024-03-02至2024-03-05  ]");
    // Client 7 owns rows 1 and 2, but row 1 falls on the 1st, outside the window, so only row 2
    // remains.
    EXPECT_EQ(select(text.condition()), QList<int>({2}));
}

TEST_P(QueryConditionsTest, ValuesTheDialogCannotMakeAreRefused) {
    // Each is refused: non-numeric text in a numeric condition, SQL after a client id, an operator
    // the type does not offer, month 13, and data type 9; each must give a reason.
    for (const QueryCondition& c : {cond("金额", "Amount", "a", 2, "大于", "1 or 1=1", "x"),
                                    cond("客户", "ClientId", "a", 6, "等于", "7;drop", "x"),
                                    cond("金额", "Amount", "a", 2, "约等于", "1", "1"),
                                    cond("日期", "BillDate", "a", 3, "属于", "2024-13-01", "x", "2024-03-05"),
                                    cond("名称", "Name", "a", 9, "等于", "x", "x")}) {
        ConditionText text;
        QString why;
        EXPECT_FALSE(BuildConditionSql(*m_conn, {c}, text, &why)) << c.value1.toStdString();
        EXPECT_FALSE(why.isEmpty());
    }
}

TEST_P(QueryConditionsTest, CatalogueAndBuffer) {
    // The module is linked to a query code, and its fields are inserted with ItemNo 2 before
    // ItemNo 1.
    run("INSERT INTO Q_ModuleQuery (ModuleCode, QueryCode) VALUES ('frmTest', 'qTest')");
    run("INSERT INTO Q_QueryField (QueryCode, ItemNo, CName, EName, TableName, DType, RType, IsBase) VALUES "
        "('qTest', 2, '日期', 'BillDate', 'a', 3, 2, 1)");
    run("INSERT INTO Q_QueryField (QueryCode, ItemNo, CName, EName, TableName, DType, RType, IsBase) VALUES "
        "('qTest', 1, '名称', 'Name', '', 1, 1, 0)");
    QList<QueryField> fields;
    // Fields come back in ItemNo order, so 名称 (ItemNo 1) comes first.
    ASSERT_TRUE(LoadQueryFields(*m_conn, "frmTest", fields)) << error();
    ASSERT_EQ(fields.size(), 2);
    EXPECT_EQ(fields[0].cName, "名称");
    EXPECT_EQ(fields[1].eName, "BillDate");
    EXPECT_EQ(fields[1].dType, 3);
    EXPECT_TRUE(fields[1].isBase);
    // An unknown module is no error: it succeeds and leaves the list empty, clearing the two
    // fields loaded before.
    ASSERT_TRUE(LoadQueryFields(*m_conn, "frmNone", fields));
    EXPECT_TRUE(fields.isEmpty());

    DataSet buffer;
    // The buffer opens empty.
    ASSERT_TRUE(OpenConditionBuffer(*m_conn, buffer)) << buffer.errorText().toStdString();
    EXPECT_TRUE(buffer.IsEmpty());
    ASSERT_TRUE(LoadQueryFields(*m_conn, "frmTest", fields));
    ASSERT_TRUE(AppendCondition(buffer, fields[0], "包含", "abc", "", "abc"))
        << buffer.errorText().toStdString();
    ASSERT_TRUE(
        AppendCondition(buffer, fields[1], "属于", "2024-03-01", "2024-03-02", "2024-03-01至2024-03-02"));
    EXPECT_EQ(count("SELECT count(*) FROM Q_QueryCondition"), 0); // the buffer stays in memory
    // conditionsFromBuffer turns the buffered rows back into conditions, and the required date is
    // among them.
    EXPECT_EQ(missingRequiredCondition(fields, conditionsFromBuffer(buffer)), QString());

    ConditionText text;
    ASSERT_TRUE(BuildConditionSql(*m_conn, buffer, text));
    EXPECT_EQ(text.summary, "[ 名称 包含 abc  时间段：2024-03-01至2024-03-02  ]");
    // Row 2 is the only one whose name contains "abc" and whose time falls within the 1st to the
    // 2nd; row 3 matches the name but is dated the 5th.
    EXPECT_EQ(select(text.condition()), QList<int>({2}));
}
