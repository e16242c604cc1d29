// The generated standard templates: their JSON is kept as golden cases (golden/default_*), so the
// layout golden test prints them; here the generator's output is held to those files and its rules
// are checked on the laid-out pages.
#include "printing/DefaultTemplates.h"
#include "printing/MemoryDataSource.h"
#include "printing/ReportLayout.h"
#include "printing/TemplateSerializer.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <gtest/gtest.h>

using namespace jxc::printing;

namespace {

// The money format for summed columns, which gives "15.00" and "112.50" in the bill test.
const QString kMoney = QStringLiteral("#,##0.00");

// Head fields pair a field with its label; line columns carry field, title, designed width, format
// and whether the column is summed. "Goods Name" has a space so that it needs double brackets in
// expressions.
BillTemplateSpec purchaseBill() {
    BillTemplateSpec s;
    s.title = QStringLiteral("进货单");
    s.headFields = {{"BillNo", "单号"},         {"BillDate", "日期", 0, "yyyy-mm-dd"},
                    {"SupplierName", "供应商"}, {"StoreName", "仓库"},
                    {"EmployeeName", "经手人"}, {"Memo", "备注"}};
    s.lines = {{"GoodsCode", "商品编号", 25}, {"Goods Name", "商品名称", 50},
               {"Unit", "单位", 12},          {"Qty", "数量", 18, kMoney, true},
               {"Price", "单价", 20, kMoney}, {"Amount", "金额", 25, kMoney, true}};
    return s;
}

// extraWidth widens only the Name column; at 150 the designed total of 25 + 210 + 20 is too wide
// for portrait.
ListTemplateSpec goodsList(int extraWidth = 0) {
    return {QStringLiteral("商品库存"),
            {{"Code", "编号", 25}, {"Name", "名称", 60.0 + extraWidth}, {"Qty", "库存", 20, "0.##", true}}};
}

// With JXC_UPDATE_GOLDEN=1 the generated JSON overwrites the golden template.json and the
// comparison is skipped; otherwise the bytes must match the stored file exactly.
TEST(DefaultTemplates, GeneratedTemplatesMatchTheGoldenCases) {
    const std::pair<const char*, ReportTemplate> cases[] = {
        {"default_bill", DefaultTemplates::bill(purchaseBill())},
        {"default_list", DefaultTemplates::list(goodsList())}};
    for (const auto& [name, tpl] : cases) {
        const QByteArray bytes = TemplateSerializer::save(tpl);
        QFile f(QStringLiteral(JXC_PRINTING_GOLDEN_DIR "/%1/template.json").arg(QLatin1String(name)));
        if (qEnvironmentVariable("JXC_UPDATE_GOLDEN") == u"1") {
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(bytes);
            continue;
        }
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name;
        // Compared as strings so that a mismatch prints readable JSON.
        EXPECT_EQ(QString::fromUtf8(f.readAll()), QString::fromUtf8(bytes)) << name;
    }
}

// Only TextItem texts are collected; lines and other items are ignored.
QStringList texts(const LayoutPage& page) {
    QStringList out;
    for (const auto& item : page.items)
        if (const auto* t = std::get_if<TextItem>(&item)) out << t->text;
    return out;
}

// Row i has code G plus i padded to three digits and Qty i, so 100 rows total 1 + ... + 100 =
// 5050. The condition variable is set so that it can be looked for on the page.
ReportInput listInput(int rows) {
    auto data = std::make_shared<MemoryDataSource>(QStringList{"Code", "Name", "Qty"});
    for (int i = 1; i <= rows; ++i)
        data->addRow({QStringLiteral("G%1").arg(i, 3, 10, QChar(u'0')), QStringLiteral("商品%1").arg(i), i});
    ReportInput input;
    input.addSource(DefaultTemplates::kMasterSource, data);
    input.setVariable(DefaultTemplates::kConditionVariable, QStringLiteral("库存>0"));
    return input;
}

// 100 rows force at least two pages. Column titles repeat on every page, the report title appears
// only on the first, every page carries "第p页 共n页", and the grand total appears once.
TEST(DefaultTemplates, LongListRepeatsColumnTitlesAndTotalsOnce) {
    const LayoutResult r = ReportLayout::run(DefaultTemplates::list(goodsList()), listInput(100));
    ASSERT_TRUE(r.errors.isEmpty()) << r.errors.join('\n').toStdString();
    ASSERT_GE(r.pages.size(), 2u);
    int totals = 0;
    for (size_t p = 0; p < r.pages.size(); ++p) {
        const QStringList t = texts(r.pages[p]);
        EXPECT_TRUE(t.contains(QStringLiteral("编号"))) << "column titles on page " << p + 1;
        EXPECT_EQ(t.contains(QStringLiteral("商品库存")), p == 0) << "title on the first page only";
        EXPECT_TRUE(t.contains(QStringLiteral("第%1页 共%2页").arg(p + 1).arg(r.pages.size())));
        totals += t.contains(QStringLiteral("5050"));
    }
    EXPECT_EQ(totals, 1) << "one grand total, 1+...+100";
    EXPECT_TRUE(texts(r.pages[0]).contains(QStringLiteral("库存>0"))) << "the condition";
}

// Table cells tile the printable width exactly; designed widths too wide for portrait turn the page.
TEST(DefaultTemplates, TableFillsThePageWidthAndWideTablesTurnLandscape) {
    for (const int extra : {0, 150}) {
        const ReportTemplate tpl = DefaultTemplates::list(goodsList(extra));
        const double width = tpl.page.sizeMm().width() - tpl.page.margins.left - tpl.page.margins.right;
        EXPECT_EQ(tpl.page.orientation, extra ? Orientation::Landscape : Orientation::Portrait);
        const Band& data = *std::find_if(tpl.bands.begin(), tpl.bands.end(),
                                         [](const Band& b) { return b.kind == BandKind::MasterData; });
        // Each cell must start where the previous one ended, starting from 0, so the widths are
        // scaled rather than padded at the end.
        double at = 0;
        for (const ReportObject& o : data.objects) {
            EXPECT_NEAR(o.x, at, 1e-9);
            at += o.width;
        }
        EXPECT_NEAR(at, width, 1e-9);
    }
}

TEST(DefaultTemplates, BillPrintsHeadLinesTotalsAndWords) {
    // One head row built from JSON; "Operator" feeds the 制单人 line.
    auto head = std::make_shared<MemoryDataSource>(MemoryDataSource::fromJson(QJsonArray{QJsonObject{
        {"BillNo", "JH-0001"}, {"BillDate", "2024-05-06"}, {"SupplierName", "华联"}, {"Operator", "张三"}}}));
    auto lines = std::make_shared<MemoryDataSource>(QStringList{"GoodsCode", "Goods Name", "Qty", "Amount"});
    lines->addRow({"A1", "螺丝", 10, 12.5});
    lines->addRow({"A2", "螺母", 5, 100});
    ReportInput input;
    input.addSource(DefaultTemplates::kMasterSource, head);
    input.addSource(DefaultTemplates::kDetailSource, lines);
    input.setCompany({{"CorpName", "星光商贸"}, {"Address", "北京"}, {"Tel", "010-1"}});
    BillTemplateSpec spec = purchaseBill();
    // Memo goes first; then index 3 is StoreName and, after that one is removed, EmployeeName.
    // removeAt(2) then removeAt(3) drop Unit and Price, which leaves exactly the four columns the
    // line source has.
    spec.headFields.removeLast(); // fields the head lacks would print #ERR
    spec.headFields.removeAt(3);
    spec.headFields.removeAt(3);
    spec.lines.removeAt(2);
    spec.lines.removeAt(3);
    const LayoutResult r = ReportLayout::run(DefaultTemplates::bill(spec), input);
    ASSERT_TRUE(r.errors.isEmpty()) << r.errors.join('\n').toStdString();
    ASSERT_EQ(r.pages.size(), 1u);
    const QStringList t = texts(r.pages[0]);
    // Totals are 10 + 5 = 15 ("15.00") and 12.5 + 100 = 112.5 ("112.50"), and the words are for
    // 112.5.
    for (const char* expected :
         {"星光商贸", "地址：北京　电话：010-1", "进货单", "单号：JH-0001", "日期：2024-05-06", "螺母",
          "合计", "15.00", "112.50", "金额大写：壹佰壹拾贰元伍角", "制单人：张三"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(expected))) << expected << "\n" << t.join('|').toStdString();
}

// wordsOf returns the text of the "amountInWords" object, or an empty string when there is none.
// By default the words sum the last summed column (Amount); amountField overrides that even for a
// text column, and with nothing summed and no field there are no words.
TEST(DefaultTemplates, AmountInWordsFollowsTheNamedOrLastSummedColumn) {
    auto wordsOf = [](const BillTemplateSpec& spec) {
        const ReportTemplate tpl = DefaultTemplates::bill(spec);
        for (const Band& b : tpl.bands)
            for (const ReportObject& o : b.objects)
                if (o.name == u"amountInWords") return o.text;
        return QString();
    };
    BillTemplateSpec spec = purchaseBill();
    EXPECT_EQ(wordsOf(spec), QStringLiteral("金额大写：[DToCC(SUM([Amount]))]"));
    spec.amountField = QStringLiteral("Goods Name");
    EXPECT_EQ(wordsOf(spec), QStringLiteral("金额大写：[DToCC(SUM([[Goods Name]]))]"));
    for (auto& c : spec.lines)
        c.summed = false;
    spec.amountField.clear();
    EXPECT_EQ(wordsOf(spec), QString()) << "nothing summed: no words";
}

TEST(DefaultTemplates, FieldExpressionsBracketNamesThatNeedIt) {
    // Plain names get single brackets and a source prefix joins with a dot; a name with a space or
    // a leading digit needs double brackets, while 单号 counts as plain.
    EXPECT_EQ(DefaultTemplates::fieldExpression({}, "Qty"), "[Qty]");
    EXPECT_EQ(DefaultTemplates::fieldExpression("Master", "单号"), "[Master.单号]");
    EXPECT_EQ(DefaultTemplates::fieldExpression("Master", "Goods Name"), "[[Master.Goods Name]]");
    EXPECT_EQ(DefaultTemplates::fieldExpression({}, "2nd"), "[[2nd]]");
}

} // namespace
