// Value limits met the way a script meets them: purchases posted through jxc-admin on the demo set.
// Each case is stored exactly, or refused with its message and nothing of it stored (no bill, the
// supplier's payable, the stock and the cost price as they were).
#include "AdminFixture.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace jxc;
using namespace jxc::test;

namespace {

QString wide(int n) {
    return QString::fromUcs4(U"\U00020BB7").repeated(n);
}

// A JSON string literal of any text (control characters as \u escapes).
QString json(const QString& text) {
    QString out = "\"";
    for (const QChar c : text) {
        if (c == '"' || c == '\\')
            out += QString("\\") + c;
        else if (c.unicode() < 0x20)
            out += QString("\\u%1").arg(c.unicode(), 4, 16, QChar('0'));
        else
            out += c;
    }
    return out + "\"";
}

class AdminLimitsTest : public AdminTest {
protected:
    void SetUp() override {
        AdminTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        makeSet();
        // Supplier 00003 owes nothing, so a bill of the largest amount still fits its payable.
        ASSERT_TRUE(m_conn->exec("UPDATE B_Supplier SET Payable = 0 WHERE SupplierId = 3"));
        // Goods 000003 has all but 5 of the most stock store 01 may hold.
        ASSERT_TRUE(m_conn->exec("UPDATE D_Stock SET Quantity = 999999999995 WHERE GoodsId = 3 AND StoreId = 1"));
    }
    AdminRun post(const QString& bill) {
        const QString path = m_dir.filePath(QStringLiteral("bill%1.json").arg(++m_files));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bill.toUtf8());
        f.close();
        return admin({"post", "d1", path});
    }
    // What a refused bill must leave as it was.
    QStringList books() {
        QStringList out;
        for (const char* sql :
             {"SELECT count(*) FROM I_Buy", "SELECT count(*) FROM I_BuyDetail",
              "SELECT sum(Payable) FROM B_Supplier", "SELECT sum(Quantity) FROM D_Stock",
              "SELECT sum(CPrice) FROM B_Goods", "SELECT CPrice FROM B_Goods WHERE GoodsId = 2"})
            out << QString::number(m_conn->scalar(sql).toDouble(), 'g', 17);
        return out;
    }
    QVariant stored(const QString& sql, const QString& billNo) {
        return m_conn->scalar(sql, {{"BillNo", billNo}});
    }
    int m_files = 0;
};

struct BillCase {
    const char* what;
    QString headMemo;    // the head's Memo member, as JSON
    QString line;        // the members of the one line after Goods, as JSON
    const char* refusal; // a part of the message; nullptr: stored exactly
    const char* supplier = "00003";
    const char* goods = "000002";
};

TEST_P(AdminLimitsTest, PostedBillsKeepTheLimits) {
    const QList<BillCase> cases = {
        {"head memo at its limit in 4-byte characters", json(wide(200)), R"("Quantity": 1, "Price": 1)",
         nullptr},
        {"head memo one past it", json(wide(201)), R"("Quantity": 1, "Price": 1)",
         "“Memo”最多200个字符，输入了201个字符"},
        {"line breaks in the head memo", json("一\r\n二"), R"("Quantity": 1, "Price": 1)", nullptr},
        {"NUL in the head memo", json(QString("前") + QChar(0) + "后"), R"("Quantity": 1, "Price": 1)",
         "控制字符（U+0000）"},
        {"a byte-order mark leading the head memo", R"("\ufeff备注")", R"("Quantity": 1, "Price": 1)",
         "“Memo”不能以字节顺序标记（U+feff）开头"},
        {"a byte-order mark inside the head memo", R"("备\ufeff注")", R"("Quantity": 1, "Price": 1)", nullptr},
        {"U+FFFE in the head memo", R"("\ufffe备注")", R"("Quantity": 1, "Price": 1)", "含有无效的字符（U+fffe）"},
        {"half a surrogate pair in the head memo", R"("a\ud800b")", R"("Quantity": 1, "Price": 1)",
         "“Memo”含有无效的字符（不成对的代理项 U+d800）"},
        {"a lone low surrogate in a line memo", json("x"), R"("Quantity": 1, "Price": 1, "Memo": "\udc00")",
         "第1行：“Memo”含有无效的字符（不成对的代理项 U+dc00）"},
        {"escape in a line memo", json("x"), R"("Quantity": 1, "Price": 1, "Memo": "\u001b[1m")",
         "第1行：“Memo”含有不允许的控制字符（U+001b）"},
        {"a line memo at its limit", json("x"),
         QString(R"("Quantity": 1, "Price": 1, "Memo": )") + json(wide(200)), nullptr},
        {"a huge quantity", json("x"), R"("Quantity": 1e308, "Price": 1)",
         "“Quantity”的数值1e+308超出了允许的范围"},
        {"the largest amount", json("x"), R"("Quantity": 1, "Price": 1000000000000)", nullptr},
        {"cents at the largest amount", json("x"), R"("Quantity": 1, "Price": 999999999999.99)", nullptr},
        {"an amount past the bound only after multiplying", json("x"),
         R"("Quantity": 10000000, "Price": 10000000)", "第1行：“Amount”的数值100000000000000超出了允许的范围"},
        {"a payable past the bound only after adding", json("x"), R"("Quantity": 1, "Price": 1000000000000)",
         "供应商的应付款将成为", "00001"},
        {"a stock past the bound only after adding", json("x"), R"("Quantity": 10, "Price": 1)",
         "的库存数量将成为1000000000005", "00003", "000003"},
    };
    for (const BillCase& c : cases) {
        SCOPED_TRACE(c.what);
        const QStringList before = books();
        const AdminRun r =
            post(QString(R"([{"bill": "Buy", "head": {"Supplier": "%1", "Store": "01", "Memo": %2},
            "lines": [{"Goods": "%4", %3}]}])")
                     .arg(QString(c.supplier), c.headMemo, c.line, QString(c.goods)));
        if (c.refusal) {
            EXPECT_NE(r.status, 0);
            EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.refusal))) << r.err.toStdString();
            EXPECT_EQ(books(), before);
            continue;
        }
        ASSERT_EQ(r.status, 0) << r.err.toStdString();
        const QString billNo = r.out.trimmed();
        const QJsonObject expected = QJsonDocument::fromJson(("{" + c.line + "}").toUtf8()).object();
        EXPECT_EQ(stored("SELECT Memo FROM I_Buy WHERE BillNo = :BillNo", billNo).toString(),
                  QJsonDocument::fromJson(("[" + c.headMemo + "]").toUtf8()).array().at(0).toString());
        const double amount = expected.value("Quantity").toDouble() * expected.value("Price").toDouble();
        EXPECT_EQ(stored("SELECT Amount FROM I_BuyDetail WHERE BillNo = :BillNo", billNo).toDouble(), amount);
        EXPECT_EQ(stored("SELECT Amount FROM I_Buy WHERE BillNo = :BillNo", billNo).toDouble(), amount);
        const QString lineMemo = expected.value("Memo").toString();
        if (!lineMemo.isEmpty())
            EXPECT_EQ(stored("SELECT Memo FROM I_BuyDetail WHERE BillNo = :BillNo", billNo).toString(),
                      lineMemo);
        // The stored bill goes again, so the next case starts from the same payable.
        ASSERT_EQ(admin({"delete", "d1", "Buy", billNo, "--yes"}).status, 0);
    }
}

JXC_INSTANTIATE_BACKENDS(AdminLimitsTest);

} // namespace
