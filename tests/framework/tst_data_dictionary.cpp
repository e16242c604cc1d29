/*
 * Checks the view data dictionary helpers: column lists serialized to JSON bytes and back, the
 * table name taken from a SELECT, and the S_VTable row from which a form reads its SQL, key field
 * and grid columns. The fixture stores one view, 'frmTest', with four columns, GoodsId flagged as
 * key, and each backend-parameterized test reads, saves or breaks that row. A missing view, a
 * missing key or unparseable column bytes must each show exactly one warning captioned 错误 and
 * return an empty value. The last test builds an insert from a buffer's stored fields that match
 * table columns and runs it once per buffered row.
 */
#include "AccountSetTest.h"
#include "ScriptedMessages.h"

#include "db/DataSet.h"
#include "framework/DataDictionary.h"
#include "framework/SqlHelpers.h"

using namespace jxc;
using jxc::test::AccountSetTest;
using jxc::test::ScriptedMessages;

TEST(ViewColumnsBytes, RoundTripAndRefusal) {
    // Each column carries a name, a title, a width and four flags; the second column has zero
    // width and every flag false, so both extremes must survive the round trip.
    const ViewColumns columns = {{"Code", "编号", 80, true, true, true, true},
                                 {"Name", "名称", 0, false, false, false, false}};
    ViewColumns back;
    // The bytes from viewColumnsToBytes must parse back into a list equal member by member to the
    // one written.
    ASSERT_TRUE(viewColumnsFromBytes(viewColumnsToBytes(columns), back));
    EXPECT_EQ(back, columns);

    // Hand-written bytes carry the format tag and version 1 but only two keys; every member not
    // given takes its default.
    ASSERT_TRUE(viewColumnsFromBytes(
        R"({"format":"jxc.viewfields","version":1,"columns":[{"FieldName":" Memo ","IsFix":1}]})", back));
    ASSERT_EQ(back.size(), 1);
    EXPECT_EQ(back[0],
              (ViewColumn{"Memo", "", 0, false, true, true, false})); // defaults, 0/1 flags, trimmed name
    // Empty bytes are accepted and give an empty list, unlike the malformed inputs below.
    EXPECT_TRUE(viewColumnsFromBytes({}, back));
    EXPECT_TRUE(back.isEmpty());
    // Each must be refused: text that is not JSON, another format tag, version 2, and a column
    // whose only key is CFieldName rather than FieldName.
    for (const char* bad : {"not json", R"({"format":"other","version":1,"columns":[]})",
                            R"({"format":"jxc.viewfields","version":2,"columns":[]})",
                            R"({"format":"jxc.viewfields","version":1,"columns":[{"CFieldName":"x"}]})"})
        EXPECT_FALSE(viewColumnsFromBytes(bad, back)) << bad;
}

TEST(ExtractTableNameTest, TheTableOfASelect) {
    // The expected name is lower-cased and taken after a standalone FROM, across a CRLF and before
    // a ';'; a SELECT without FROM gives an empty string.
    const std::pair<const char*, const char*> cases[] = {
        {"SELECT * FROM B_Goods WHERE GoodsId=1", "b_goods"},
        {"select a.* from\r\nB_Client a where 1=1", "b_client"},
        {"select DateFrom, x from I_Buy", "i_buy"}, // "from" inside a name is not the clause
        {"select * from D_Stock;", "d_stock"},
        {"select 1", ""},
    };
    for (const auto& [sql, table] : cases)
        EXPECT_EQ(ExtractTableName(sql), QString(table)) << sql;
}

class DataDictionaryTest : public AccountSetTest {
protected:
    void SetUp() override {
        AccountSetTest::SetUp();
        // A skipped backend or a failed base setup leaves the fixture without its view row, so
        // nothing more is run.
        if (IsSkipped() || HasFatalFailure()) return;
        m_stored = {{"GoodsId", "编号", 60, true, false, true, true},
                    {"Code", "货品编号", 80, false, true, false, false},
                    {"Name", "货品名称", 120, false, true, false, false},
                    {"Memo", "备注", 0, false, true, false, false}};
        // The SQL is stored with leading and trailing spaces, so ReadsTheView can show that
        // GetViewSql trims them.
        run("INSERT INTO S_VTable (VTableID, Name, Type, VTSql, Fields) VALUES ('frmTest', '测试', "
            "'基础数据', :sql, :f)",
            {{"sql", "  select * from B_Goods where %s  "}, {"f", viewColumnsToBytes(m_stored)}});
    }
    ViewColumns m_stored;
};
JXC_INSTANTIATE_BACKENDS(DataDictionaryTest);

TEST_P(DataDictionaryTest, ReadsTheView) {
    ScriptedMessages msgs;
    EXPECT_EQ(GetViewSql(*m_conn, "frmTest"), "select * from B_Goods where %s");
    // The key field is the stored column flagged key, GoodsId here.
    EXPECT_EQ(GetViewKeyField(*m_conn, "frmTest"), "GoodsId");
    DataSet ds;
    // LoadViewFields gives one record per stored column, numbered by ItemNo from 1, so the last of
    // four has ItemNo 4; viewColumnsFromDataSet turns the records back into the stored list.
    ASSERT_TRUE(LoadViewFields(*m_conn, "frmTest", ds));
    ASSERT_EQ(ds.RecordCount(), 4);
    ds.Last();
    EXPECT_EQ(ds.FieldByName("ItemNo").AsInteger(), 4);
    EXPECT_EQ(ds.FieldByName("ViewID").AsString(), "frmTest");
    EXPECT_EQ(viewColumnsFromDataSet(ds), m_stored);
    // Reading a complete view must show no message at all.
    EXPECT_TRUE(msgs.shown.isEmpty());

    // The saved SQL must come back exactly as given, with no trimming or rewriting.
    ASSERT_TRUE(SaveViewSql(*m_conn, "frmTest", "select * from B_Goods where Name<>'x' and %s"));
    EXPECT_EQ(GetViewSql(*m_conn, "frmTest"), "select * from B_Goods where Name<>'x' and %s");
}

TEST_P(DataDictionaryTest, TellsWhatIsMissing) {
    // frmNoKey has one column with no key flag; frmBroken stores bytes that cannot be parsed, so
    // the key lookup fails while reading.
    run("INSERT INTO S_VTable (VTableID, VTSql, Fields) VALUES ('frmNoKey', 'select 1', :f)",
        {{"f", viewColumnsToBytes({{"Code", "编号", 0, false, true, false, false}})}});
    run("INSERT INTO S_VTable (VTableID, VTSql, Fields) VALUES ('frmBroken', 'select 1', :f)",
        {{"f", QByteArray("{oops")}});
    // Each case pairs a call with the single message it must show; results are wrapped in QVariant
    // so string and bool calls compare alike as an empty string.
    struct Case {
        std::function<QVariant()> call;
        QString message;
    } cases[] = {
        {[&] { return GetViewSql(*m_conn, "frmNone"); }, "没有找到该模块的数据字典！ "},
        {[&] { return GetViewKeyField(*m_conn, "frmNone"); }, "没有找到该模块的数据字典！ "},
        {[&] { return GetViewKeyField(*m_conn, "frmNoKey"); }, "数据字典中没有设置主键！ "},
        {[&] { return GetViewKeyField(*m_conn, "frmBroken"); }, "存取数据库时失败！ "},
        {[&] {
             // The bool result is mapped to "loaded" or an empty string, so a failed load matches
             // the empty value expected of the others.
             ViewColumns c;
             return QVariant(LoadGridColumns(*m_conn, "frmNone", c) ? "loaded" : "");
         },
         "没有找到该模块的数据字典！ "},
    };
    for (const Case& c : cases) {
        // A fresh recorder per case, so the count below sees only the messages of that call.
        ScriptedMessages msgs;
        EXPECT_EQ(c.call().toString(), QString());
        ASSERT_EQ(msgs.shown.size(), 1) << c.message.toStdString();
        EXPECT_EQ(msgs.shown[0].text, c.message);
        EXPECT_EQ(msgs.shown[0].caption, "错误");
        EXPECT_EQ(msgs.shown[0].kind, MsgKind::Warning);
    }
}

TEST_P(DataDictionaryTest, LayoutSaveKeepsKeyFlagsAndFixedColumns) {
    ScriptedMessages msgs;
    ViewColumns grid;
    ASSERT_TRUE(LoadGridColumns(*m_conn, "frmTest", grid));
    ASSERT_EQ(grid, m_stored);
    // The operator moved the key column to the end, hid Memo and widened Name; the grid knows no keys.
    ViewColumns moved = {grid[1], grid[2], grid[3], grid[0]};
    moved[1].width = 200;
    moved[2].visible = false;
    // The grid sends Code as key and GoodsId as not key; the reload below shows that the saved key
    // flags come from the stored row instead.
    for (ViewColumn& c : moved)
        c.key = c.fieldName == "Code";
    // Order, width and visibility are taken from the list as given.
    ASSERT_TRUE(SaveGridColumns(*m_conn, "frmTest", moved)) << error();

    ViewColumns reloaded;
    ASSERT_TRUE(LoadGridColumns(*m_conn, "frmTest", reloaded));
    ASSERT_EQ(reloaded.size(), 4);
    EXPECT_EQ(reloaded[0].fieldName, "Code");
    EXPECT_FALSE(reloaded[0].key);
    EXPECT_EQ(reloaded[1].width, 200);
    EXPECT_FALSE(reloaded[2].visible);
    // GoodsId comes back equal to its stored form in every member, only its position changed from
    // first to last.
    EXPECT_EQ(reloaded[3], m_stored[0]); // key and fixed, moved
    EXPECT_EQ(GetViewKeyField(*m_conn, "frmTest"), "GoodsId");

    // A view without its row stores nothing and says nothing.
    EXPECT_FALSE(SaveGridColumns(*m_conn, "frmNone", moved));
    // A failed save for an unknown view must not create a row for it.
    EXPECT_EQ(count("SELECT count(*) FROM S_VTable WHERE VTableID='frmNone'"), 0);
    EXPECT_TRUE(msgs.shown.isEmpty());
}

TEST_P(DataDictionaryTest, InsertForABufferAndRunPerRow) {
    DataSet buffer;
    buffer.addField("Name", FieldType::String, 40);
    buffer.addField("LID", FieldType::Integer);
    buffer.addField("Extra", FieldType::String, 10);                      // not a column
    buffer.addField("Total", FieldType::Float, 0, FieldKind::Calculated); // calculated, not a column
    ASSERT_TRUE(buffer.open());
    // Only fields that are table columns and not calculated are listed, and as LID,Name although
    // the buffer declares Name first; the table name is kept as passed, in lower case.
    const QString sql = BuildInsertSql(*m_conn, "b_pricelevel", buffer);
    EXPECT_EQ(sql, "insert into b_pricelevel(LID,Name) values(:LID,:Name)");

    DataSet calcName;
    calcName.addField("Name", FieldType::String, 40, FieldKind::Calculated); // a column, but calculated
    calcName.addField("Other", FieldType::Integer);
    ASSERT_TRUE(calcName.open());
    // The only field that is also a column is calculated, so no column is left and the result is
    // empty.
    EXPECT_EQ(BuildInsertSql(*m_conn, "B_PriceLevel", calcName), QString());
    // An unknown table gives an empty statement.
    EXPECT_EQ(BuildInsertSql(*m_conn, "No_Table", buffer), QString());

    const int before = count("SELECT count(*) FROM B_PriceLevel");
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(buffer.Append());
        buffer.FieldByName("LID").setValue(100 + i);
        // The name holds a single quote; bound parameters carry it into the row unchanged, as the
        // scalar check below reads.
        buffer.FieldByName("Name").setValue(QString("价'%1").arg(i));
        ASSERT_TRUE(buffer.Post());
    }
    // The cursor is left on record 2 so the check after the run shows that ExecuteForEachRow puts
    // it back.
    buffer.setRecNo(2);
    ASSERT_TRUE(ExecuteForEachRow(*m_conn, sql, buffer)) << error();
    EXPECT_EQ(buffer.RecNo(), 2);
    EXPECT_EQ(count("SELECT count(*) FROM B_PriceLevel"), before + 3);
    EXPECT_EQ(m_conn->scalar("SELECT Name FROM B_PriceLevel WHERE LID=102").toString(), "价'2");
    // Running again meets the keys already there and stops at the first row.
    EXPECT_FALSE(ExecuteForEachRow(*m_conn, sql, buffer));
    EXPECT_EQ(m_conn->lastError().kind, ErrorKind::DuplicateKey);
    // The statement names a parameter, :Missing, that no buffer field supplies, so the run fails.
    EXPECT_FALSE(
        ExecuteForEachRow(*m_conn, "insert into B_PriceLevel(LID,Name) values(:LID,:Missing)", buffer));
}
