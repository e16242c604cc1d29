// jxc-admin report: the module's window, --cond rows as the dialog makes them, --id from a summary's row,
// raw and shown output with the footer line, refusals.
#include "ReportFixture.h"

#include "cli/AdminCommands.h"
#include "cli/ReportCommand.h"

#include <QRegularExpression>

using namespace jxc;
using namespace jxc::cli;
using jxc::test::ReportTest;

namespace {

class ReportCommandTest : public ReportTest {
protected:
    void SetUp() override {
        ReportTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        sale(1, "XS1", "2024-05-10", 1, {{1, 10, 113, 13, 6}});
        sale(2, "XS2", "2024-05-20", 2, {{2, 4, 40, 0, 2}});
        sale(1, "XS0", "2024-03-01", 2, {{1, 1, 11.3, 13, 6}});
    }
    // The command's output lines, or the error when it failed.
    QStringList report(const QStringList& words, bool* ok = nullptr) {
        ReportRequest request;
        QString error;
        QString text;
        QTextStream out(&text);
        const bool done = parseReportArgs(QStringList{"t1"} + words, request, &error) &&
                          runReport(*m_conn, request, m_today, out, &error);
        if (ok) *ok = done;
        return done ? text.split('\n', Qt::SkipEmptyParts) : QStringList{error};
    }
};
JXC_INSTANTIATE_BACKENDS(ReportCommandTest);

TEST_P(ReportCommandTest, SummaryRawAndAsShownWithFooter) {
    const QStringList raw = report({"frmRptGoodsSale_T"});
    ASSERT_EQ(raw.size(), 4) << raw.join('\n').toStdString();
    EXPECT_TRUE(raw[0].startsWith("GoodsId\tGoodsCode\tGoodsName\tUnit\tQuantity")) << raw[0].toStdString();
    EXPECT_TRUE(raw[1].startsWith("1\tG01\t螺丝\t个\t10\t11.3\t")) << raw[1].toStdString();
    // The footer line: "合计" under GoodsName, the sums under Amount, TaxAmount and Amount_T, raw.
    const QStringList sums = raw[3].split('\t');
    ASSERT_EQ(sums.size(), 9);
    EXPECT_EQ(sums.mid(0, 6), (QStringList{"", "", "合计", "", "", ""}));
    EXPECT_NEAR(sums[6].toDouble(), 140, 1e-9);
    EXPECT_NEAR(sums[7].toDouble(), 13, 1e-9);
    EXPECT_NEAR(sums[8].toDouble(), 153, 1e-9);

    const QStringList shown = report({"frmRptGoodsSale_T", "--as-shown"});
    ASSERT_EQ(shown.size(), 4);
    EXPECT_EQ(shown[0], "货品编码\t货品名称\t单位\t数量\t均价\t金额\t税额\t价税合计");
    EXPECT_EQ(shown[1], "G01\t螺丝\t个\t10\t11.30\t100.00\t13.00\t113.00");
    EXPECT_EQ(shown[3], "\t合计\t\t\t\t140.00\t13.00\t153.00");

    // A window of its own, and the March sale is in.
    const QStringList march = report({"frmRptGoodsSale_T", "--start", "2024-03-01", "--end", "2024-03-31"});
    ASSERT_EQ(march.size(), 3);
    EXPECT_TRUE(march[1].startsWith("1\tG01\t螺丝\t个\t1\t")) << march[1].toStdString();
}

// --cond rows are the dialog's: a text contains, a look-up by code, a date range; joined by and.
TEST_P(ReportCommandTest, ConditionsAsTheDialogMakesThem) {
    struct Case {
        QStringList words;
        QStringList billNos;
    };
    const Case cases[] = {
        {{"--cond", "GoodsName", "包含", "螺母"}, {"XS2"}},
        // A typed pattern character matches only itself.
        {{"--cond", "GoodsName", "包含", "%"}, {}},
        {{"--cond", "GoodsName", "包含", "_"}, {}},
        {{"--cond", "ClientId", "等于", "C01"}, {"XS1"}},
        {{"--cond", "BillDate", "属于", "2024-03-01..2024-05-15"}, {"XS0", "XS1"}},
        {{"--cond", "ClientId", "等于", "C02", "--cond", "GoodsCode", "等于", "G01"}, {"XS0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words.join(' ').toStdString());
        bool ok = false;
        const QStringList lines = report(QStringList{"frmRptGoodsSale_D", "--start", "2024-01-01"} + c.words, &ok);
        ASSERT_TRUE(ok) << lines.join('\n').toStdString();
        const int at = lines[0].split('\t').indexOf("BillNo");
        QStringList numbers;
        for (int i = 1; i + 1 < lines.size(); ++i)
            numbers << lines[i].split('\t').value(at);
        EXPECT_EQ(numbers, c.billNos);
    }
}

TEST_P(ReportCommandTest, IdOpensTheDetailOfASummaryRow) {
    const QStringList lines = report({"frmRptClientSale_D", "--id", "C02", "--start", "2024-01-01"});
    ASSERT_EQ(lines.size(), 4) << lines.join('\n').toStdString(); // header, XS0, XS2, footer
    EXPECT_TRUE(lines[1].contains("XS0") && lines[2].contains("XS2"));
    // The ledger detail of one client: its opening row and its movements.
    const QStringList ledger =
        report({"frmRptChargeDetail", "--id", "C01", "--start", "2024-05-01", "--as-shown"});
    ASSERT_EQ(ledger.size(), 4) << ledger.join('\n').toStdString();
    EXPECT_TRUE(ledger[1].contains("上期结存\t\t\t\t100.00")) << ledger[1].toStdString();
    EXPECT_TRUE(ledger[2].contains("XS1") && ledger[2].endsWith("213.00\t")) << ledger[2].toStdString();
}

// Unknown fields, operators, codes and modules are refused; a value is data, never SQL.
TEST_P(ReportCommandTest, Refusals) {
    struct Case {
        QStringList words;
        QString error;
    };
    const Case cases[] = {
        {{"frmRptGoodsSale_D", "--cond", "NoSuchField", "等于", "1"}, "没有查询条件“NoSuchField”。"},
        {{"frmRptGoodsSale_D", "--cond", "GoodsName", "大于", "1"}, "查询条件“GoodsName”没有比较符“大于”。"},
        {{"frmRptGoodsSale_D", "--cond", "ClientId", "等于", "C99"}, "查询条件“ClientId”：编码“C99”不存在。"},
        {{"frmRptNoSuch"}, "未知的报表模块 frmRptNoSuch（jxc-admin --help 列出全部报表）。"},
        {{"frmRptGoodsSale_T", "--id", "G01"}, "报表 frmRptGoodsSale_T 不从汇总表打开，不能给出 --id。"},
    };
    for (const Case& c : cases) {
        bool ok = true;
        EXPECT_EQ(report(c.words, &ok), QStringList{c.error});
        EXPECT_FALSE(ok);
    }
    bool ok = false;
    const QStringList lines =
        report({"frmRptGoodsSale_D", "--start", "2024-01-01", "--cond", "GoodsName", "包含",
                "x' or 1=1 or GoodsName like '"},
               &ok);
    ASSERT_TRUE(ok) << lines.join('\n').toStdString();
    EXPECT_EQ(lines.size(), 2) << "no row matches the typed text: header and footer only";

    // Without the module's right the report is refused.
    addOperator("02", "营业员");
    workingState().operatorCode = "02";
    EXPECT_EQ(report({"frmRptGoodsSale_T"}, &ok), QStringList{"您没有授权使用该功能！ "});
}

TEST(ReportCommandHelp, ListsEveryModuleWithItsName) {
    const QString help = usageText();
    EXPECT_TRUE(help.contains("report DBNAME MODULE"));
    EXPECT_TRUE(help.contains(QRegularExpression("frmRptGoodsSale_T +商品销售汇总表")));
    EXPECT_TRUE(help.contains(QRegularExpression("frmRptChargeExpiry +超期应收款报警")));
    ReportRequest r;
    QString error;
    EXPECT_FALSE(parseReportArgs({"d1", "frmRptGoodsSale_T", "--cond", "GoodsName", "包含"}, r, &error));
    EXPECT_EQ(error, "--cond 需要 FIELD OP VALUE 三个参数。");
    EXPECT_FALSE(parseReportArgs({"d1", "frmRptGoodsSale_T", "--start", "2024-13-01"}, r, &error));
    ASSERT_TRUE(parseReportArgs({"d1", "frmRptGoodsSale_T", "--cond", "A", "包含", "--x", "--as-shown"}, r, &error));
    EXPECT_EQ(r.conditions.first().value, "--x") << "a value may look like an option";
    EXPECT_TRUE(r.asShown);
}

} // namespace
