// The limits of stored values, entered through a data set over a real table on both backends: text
// length in characters (4-byte characters count once), control characters, line breaks only in memo
// fields, and number bounds. A refused value leaves nothing stored; an accepted one comes back exactly.
#include "AccountSetTest.h"
#include "db/DataSet.h"
#include "db/ValueLimits.h"

#include <QSqlQuery>

#include <cmath>
#include <limits>

using namespace jxc;
using namespace jxc::test;

namespace {

// U+20BB7, four bytes in UTF-8 and two UTF-16 units.
QString wide(int n) {
    return QString::fromUcs4(U"\U00020BB7").repeated(n);
}

struct LimitCase {
    const char* what;
    const char* field;
    QVariant value;
    const char* refusal; // a part of the message; nullptr: stored exactly
};

std::vector<LimitCase> limitCases() {
    const double inf = std::numeric_limits<double>::infinity();
    return {
        {"memo at its limit in 4-byte characters", "Memo", wide(200), nullptr},
        {"memo one past its limit", "Memo", wide(201), "“Memo”最多200个字符，输入了201个字符"},
        {"key text at its limit", "Code", wide(20), nullptr},
        {"key text one past its limit", "Code", QString(wide(20) + "x"), "“Code”最多20个字符"},
        {"line breaks in a memo", "Memo", QString("第一行\r\n第二行\n"), nullptr},
        {"a line break in a one-line text", "Name", QString("甲\n乙"), "“Name”只能是一行文字"},
        {"a tab in a one-line text", "Name", QString("甲\t乙"), nullptr},
        {"NUL in a memo", "Memo", QString(QString("前") + QChar(0) + "后"), "控制字符（U+0000）"},
        {"escape in a memo", "Memo", QString("a\x1b[0m"), "控制字符（U+001b）"},
        {"a C1 control in a name", "Name", QString(QString("a") + QChar(0x85)), "控制字符（U+0085）"},
        // A text is stored exactly or refused, the same on both backends.
        {"a memo led by a byte-order mark", "Memo", QString(QChar(0xFEFF) + QString("备注")),
         "“Memo”不能以字节顺序标记（U+feff）开头"},
        {"a name led by U+FFFE", "Name", QString(QChar(0xFFFE) + QString("甲乙")), "“Name”含有无效的字符（U+fffe）"},
        {"U+FFFF in a memo", "Memo", QString("a" + QString(QChar(0xFFFF))), "含有无效的字符（U+ffff）"},
        {"a byte-order mark inside a memo", "Memo", QString("a" + QString(QChar(0xFEFF)) + "b"), nullptr},
        {"half a surrogate pair before a letter", "Memo", QString("a" + QString(QChar(0xD800)) + "b"),
         "“Memo”含有无效的字符（不成对的代理项 U+d800）"},
        {"half a surrogate pair at the end", "Name", QString("a" + QString(QChar(0xD83D))),
         "不成对的代理项 U+d83d"},
        {"a lone low surrogate", "Code", QString(QString(QChar(0xDC00)) + "1"), "不成对的代理项 U+dc00"},
        {"a line separator in a one-line text", "Name", QString("甲" + QString(QChar(0x2028)) + "乙"),
         "“Name”只能是一行文字"},
        {"a paragraph separator in a memo", "Memo", QString("甲" + QString(QChar(0x2029)) + "乙"), nullptr},
        {"the largest figure", "SPrice1", 1e12, nullptr},
        {"the most negative figure", "SPrice1", -1e12, nullptr},
        {"cents just below the bound", "SPrice1", 999999999999.99, nullptr},
        {"a figure past the bound", "SPrice1", 1.0000000001e12, "超出了允许的范围"},
        {"a huge figure", "CPrice", 1e308, "超出了允许的范围"},
        {"infinity", "CPrice", inf, "不是有效的数值"},
        {"NaN", "CPrice", std::nan(""), "不是有效的数值"},
        {"infinity as text", "SPrice2", QString("inf"), "不是有效的数值"},
        {"an integer past 32 bits", "IsUsed", qint64(2147483648LL), "超出了允许的范围"},
        {"a double past the 64-bit range into an integer", "IsStock", 1e300, "不是有效的整数"},
    };
}

class ValueLimitsTest : public AccountSetTest {
protected:
    // A goods row entered through a data set over B_Goods; answers whether `field` took `value`.
    bool enterGoods(int id, const QString& field, const QVariant& value, QString& error) {
        DataSet ds;
        ds.setUpdateTable("B_Goods");
        ds.setKeyFields({"GoodsId"});
        EXPECT_TRUE(ds.open(*m_conn, "select * from B_Goods where 1=0")) << ds.errorText().toStdString();
        EXPECT_TRUE(ds.Append());
        ds.FieldByName("GoodsId").setValue(id);
        ds.FieldByName("Code").setValue(QString("G%1").arg(id));
        ds.FieldByName("Name").setValue(QString("货品%1").arg(id));
        const bool took = ds.FieldByName(field).setValue(value);
        error = ds.errorText();
        EXPECT_TRUE(ds.Post()) << ds.errorText().toStdString();
        return took;
    }
    QVariant stored(int id, const QString& column) {
        auto q = m_conn->query(QString("select %1 from B_Goods where GoodsId=:id").arg(column), {{"id", id}});
        EXPECT_TRUE(q && q->next()) << error();
        return q ? q->value(0) : QVariant();
    }
};

TEST_P(ValueLimitsTest, EntryKeepsTheLimitsOfEachColumn) {
    // What a row holds when only the program's values were entered: what a refused value leaves.
    const int reference = 1000;
    QString error;
    ASSERT_TRUE(enterGoods(reference, "Memo", QVariant(), error)) << error.toStdString();
    int id = 0;
    for (const LimitCase& c : limitCases()) {
        SCOPED_TRACE(c.what);
        ++id;
        const bool took = enterGoods(id, c.field, c.value, error);
        const QVariant back = stored(id, c.field);
        if (!c.refusal) {
            EXPECT_TRUE(took) << error.toStdString();
            if (c.value.typeId() == QMetaType::Double) {
                EXPECT_EQ(back.toDouble(), c.value.toDouble());
            } else {
                EXPECT_EQ(back.toString(), c.value.toString());
                EXPECT_EQ(count(QString("select length(%1) from B_Goods where GoodsId=:id").arg(c.field),
                                {{"id", id}}),
                          textLength(c.value.toString()));
            }
            continue;
        }
        EXPECT_FALSE(took);
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.refusal))) << error.toStdString();
        // Nothing of the refused value is stored: the column holds what the program's values give.
        const QVariant before = stored(reference, c.field);
        if (QString(c.field) == "Code" || QString(c.field) == "Name")
            EXPECT_EQ(back.toString(), before.toString().replace(QString::number(reference), QString::number(id)));
        else
            EXPECT_EQ(back, before) << back.toString().toStdString();
    }
}

// The label the form gives a field is the name the message uses.
TEST_P(ValueLimitsTest, TheMessageNamesTheFieldByItsCaption) {
    DataSet ds;
    ASSERT_TRUE(ds.open(*m_conn, "select * from I_Buy where 1=0"));
    ds.FieldByName("Memo").setDisplayLabel("备注");
    ASSERT_TRUE(ds.Append());
    EXPECT_FALSE(ds.FieldByName("Memo").setValue(QString(201, QChar(u'备'))));
    EXPECT_EQ(ds.errorText(), "“备注”最多200个字符，输入了201个字符。");
    EXPECT_TRUE(ds.FieldByName("Memo").IsNull());
}

// What reaches the tables by plain SQL (scripts, tools, other programs) is held to the same lengths:
// PostgreSQL by its column types, SQLite by the triggers every new set gets.
TEST_P(ValueLimitsTest, TheSchemaRefusesTheSameTextsOnBothBackends) {
    run("INSERT INTO B_Supplier (SupplierId, Code, Name) VALUES (1, 'S1', '甲')");
    struct SqlCase {
        const char* what;
        const char* sql;
        QString text;
        bool stored;
    };
    const QList<SqlCase> cases = {
        {"insert at the limit",
         "INSERT INTO I_Buy (BillNo, BillDate, SupplierId, Memo) VALUES ('B1', '2026-01-02', 1, :t)",
         wide(200), true},
        {"insert one past",
         "INSERT INTO I_Buy (BillNo, BillDate, SupplierId, Memo) VALUES ('B2', '2026-01-02', 1, :t)",
         wide(201), false},
        {"update one past", "UPDATE I_Buy SET Memo = :t WHERE BillNo = 'B1'", wide(200) + "x", false},
        {"a key one past", "UPDATE I_Buy SET BillNo = :t WHERE BillNo = 'B1'", wide(31), false},
        {"a key at the limit", "UPDATE B_Supplier SET Code = :t WHERE SupplierId = 1", wide(20), true},
    };
    for (const SqlCase& c : cases) {
        SCOPED_TRACE(c.what);
        const bool ok = m_conn->exec(c.sql, {{"t", c.text}});
        EXPECT_EQ(ok, c.stored) << error();
        if (!ok && driver() == Driver::SQLite) {
            EXPECT_TRUE(m_conn->lastError().description.contains("个字符")) << error();
        }
    }
    EXPECT_EQ(m_conn->scalar("SELECT Memo FROM I_Buy WHERE BillNo = 'B1'").toString(), wide(200));
    EXPECT_EQ(count("SELECT count(*) FROM I_Buy"), 1);
}

// A bound text goes in as it is on both backends, whatever path writes it; one that has no UTF-8 form
// is refused before the statement runs.
TEST_P(ValueLimitsTest, BoundTextsAreStoredExactlyOrRefused) {
    const QChar bom(0xFEFF), swapped(0xFFFE), high(0xD800), low(0xDC00);
    struct BoundCase {
        QString text;
        const char* refusal; // nullptr: stored exactly
    };
    const QList<BoundCase> cases = {
        {QString("a") + bom + "b", nullptr},
        {wide(3), nullptr},
        {bom + QString("甲"), "“t”不能以字节顺序标记（U+feff）开头"},
        {swapped + QString("乙"), "“t”含有无效的字符（U+fffe）"},
        {QString("a") + high + "b", "“t”含有无效的字符（不成对的代理项 U+d800）"},
        {QString("a") + low, "不成对的代理项 U+dc00"},
        {QString("a") + high, "不成对的代理项 U+d800"},
    };
    int id = 0;
    for (const BoundCase& c : cases) {
        ++id;
        SCOPED_TRACE(id);
        const bool ok = m_conn->exec("INSERT INTO B_Supplier (SupplierId, Code, Name) VALUES (:id, :code, :t)",
                                     {{"id", id}, {"code", QString("S%1").arg(id)}, {"t", c.text}});
        EXPECT_EQ(ok, !c.refusal) << error();
        if (c.refusal) {
            EXPECT_TRUE(m_conn->lastError().description.contains(QString::fromUtf8(c.refusal))) << error();
            EXPECT_EQ(count("SELECT count(*) FROM B_Supplier WHERE SupplierId = :id", {{"id", id}}), 0);
            continue;
        }
        EXPECT_EQ(m_conn->scalar("SELECT Name FROM B_Supplier WHERE SupplierId = :id", {{"id", id}}).toString(),
                  c.text);
        EXPECT_EQ(count("SELECT length(Name) FROM B_Supplier WHERE SupplierId = :id", {{"id", id}}),
                  textLength(c.text));
    }
}

JXC_INSTANTIATE_BACKENDS(ValueLimitsTest);

} // namespace
