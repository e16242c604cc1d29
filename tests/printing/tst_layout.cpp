/*
 * Tests ReportLayout::run. A ReportTemplate of bands holding text objects is laid out, fed by a
 * ReportInput of named data sources, variables and company fields, into pages of primitives. The
 * texts of those primitives are collected in page and item order for checking. Helpers build
 * objects, bands and a MemoryDataSource whose rows are 品1..品n with Qty 1..n. The cases cover
 * per-row faults reported once per object, continuous paper sized to its content, and how header
 * names resolve against sources, variables and company fields.
 */
#include "printing/MemoryDataSource.h"
#include "printing/ReportLayout.h"
#include "printing/TextTemplate.h"

#include <gtest/gtest.h>

using namespace jxc::printing;

namespace {

// Height is fixed at 5 mm and width defaults to 40, so objects placed at x 0, 40, 80 and 120 sit
// side by side without overlapping.
ReportObject textObject(const QString& name, const QString& text, double x = 0, double width = 40) {
    ReportObject o;
    o.name = name;
    o.text = text;
    o.x = x;
    o.width = width;
    o.height = 5;
    return o;
}

// The band name comes from the kind's number, so two bands of the same kind would share a name. An
// empty source leaves dataSource empty.
Band band(BandKind kind, double height, QList<ReportObject> objects, const QString& source = {}) {
    Band b;
    b.kind = kind;
    b.name = QStringLiteral("b%1").arg(int(kind));
    b.height = height;
    b.dataSource = source;
    b.objects = std::move(objects);
    return b;
}

// Row i holds name 品i and Qty i. For 100 rows the Qty total is 1 + … + 100 = 5050, the summary
// value expected below.
std::shared_ptr<MemoryDataSource> rows(int count) {
    auto ds = std::make_shared<MemoryDataSource>(QStringList{"Name", "Qty"});
    for (int i = 1; i <= count; ++i)
        ds->addRow({QStringLiteral("品%1").arg(i), i});
    return ds;
}

// Only TextItem primitives are kept; other primitive kinds are skipped. The order is page by page,
// then item order within each page.
QStringList texts(const LayoutResult& r) {
    QStringList out;
    for (const LayoutPage& p : r.pages)
        for (const PagePrimitive& item : p.items)
            if (const auto* t = std::get_if<TextItem>(&item)) out << t->text;
    return out;
}

// Each of the 100 data rows prints four objects. "syntax" and "nested" print the bare marker on
// every row, 2 × 100 = 200 times. "unknown" keeps its surrounding text, giving x#ERRx 100 times.
// Errors are collected once per faulty object rather than once per row, so three messages appear,
// in object order.
TEST(Layout, BadExpressionsPrintMarkersAndAreReportedOnce) {
    ReportTemplate tpl;
    tpl.bands << band(BandKind::MasterData, 5,
                      {textObject("ok", "[Name]"), textObject("syntax", "[Qty *]", 40),
                       textObject("unknown", "x[NoSuchField]x", 80),
                       textObject("nested", "[SUM(SUM(Qty))]", 120)},
                      "Goods");
    tpl.bands << band(BandKind::Summary, 5, {textObject("total", "[SUM(Qty)]")});
    ReportInput input;
    input.addSource("Goods", rows(100));
    const LayoutResult r = ReportLayout::run(tpl, input);

    ASSERT_GE(r.pages.size(), 2u); // the print went on past the faults, page breaks included
    const QStringList t = texts(r);
    EXPECT_EQ(t.count(QStringLiteral("品100")), 1);
    EXPECT_EQ(t.count(TextTemplate::kErrorMarker), 200);
    EXPECT_EQ(t.count(QStringLiteral("x#ERRx")), 100);
    // The summary band is laid out last, and its SUM over all rows gives 5050.
    EXPECT_EQ(t.last(), QStringLiteral("5050"));
    ASSERT_EQ(r.errors.size(), 3) << r.errors.join(u'\n').toStdString();
    EXPECT_TRUE(r.errors[0].contains(u"syntax")) << r.errors[0].toStdString();
    EXPECT_TRUE(r.errors[1].contains(u"NoSuchField")) << r.errors[1].toStdString();
    EXPECT_TRUE(r.errors[2].contains(u"nested")) << r.errors[2].toStdString();
}

// On continuous paper everything goes on one page whose height is the sum of the top margin, every
// band and the bottom margin. The single data source "Lines" feeds the data band even though the
// band names no source.
TEST(Layout, ContinuousPaperGrowsToItsContentOnOnePage) {
    ReportTemplate tpl;
    tpl.page.paper = PaperKind::Continuous;
    tpl.page.width = 80;
    tpl.page.margins = {2, 3, 2, 4};
    tpl.bands << band(BandKind::ReportTitle, 10, {textObject("t", "小票")})
              << band(BandKind::MasterData, 6, {textObject("n", "[Name]")})
              << band(BandKind::PageFooter, 5, {textObject("p", "[PAGE#]/[TOTALPAGES]")});
    ReportInput input;
    input.addSource("Lines", rows(60));
    const LayoutResult r = ReportLayout::run(tpl, input);
    ASSERT_EQ(r.pages.size(), 1u);
    EXPECT_DOUBLE_EQ(r.pages[0].sizeMm.width(), 80);
    // The margins list puts top at 3 and bottom at 4 here. The expected height is 3 + 10 + 60 × 6
    // + 5 + 4 = 382 mm.
    EXPECT_DOUBLE_EQ(r.pages[0].sizeMm.height(), 3 + 10 + 60 * 6 + 5 + 4);
    // With one page the footer prints once, as 1/1.
    EXPECT_EQ(texts(r).last(), QStringLiteral("1/1"));
}

// The names resolve in several ways. "company.corpname" matches the company field CorpName
// regardless of case. "Bill.BillNo" is read from the Bill source's one row. The Chinese names are
// variables. "[name]" unqualified resolves against the data band's own source.
TEST(Layout, BillHeaderFieldsVariablesAndCompanyBlock) {
    ReportTemplate tpl;
    tpl.bands << band(BandKind::PageHeader, 5,
                      {textObject("h", "[company.corpname] [Bill.BillNo] [操作员]"),
                       textObject("c", "[查询条件]", 40)})
              << band(BandKind::MasterData, 5, {textObject("n", "[name] [Lines.Qty]")}, "Lines")
              << band(BandKind::Summary, 5, {textObject("s", "[DToCC(SUM(Qty) * Bill.Rate)]")});
    auto bill = std::make_shared<MemoryDataSource>(QStringList{"BillNo", "Rate"});
    bill->addRow({QStringLiteral("XS-0001"), 0.5});
    ReportInput input;
    input.addSource("Lines", rows(2));
    input.addSource("Bill", bill);
    input.setVariable(QStringLiteral("操作员"), QStringLiteral("李四"));
    // A variable set to an empty string prints as "", the second expected text, and is not
    // reported as an error.
    input.setVariable(QStringLiteral("查询条件"), QString());
    input.setCompany({{"CorpName", QStringLiteral("星光商贸")}});
    const LayoutResult r = ReportLayout::run(tpl, input);
    EXPECT_TRUE(r.errors.isEmpty()) << r.errors.join(u'\n').toStdString();
    // The summary is SUM(Qty) = 1 + 2 = 3, times Bill.Rate 0.5 = 1.5, printed by DToCC as 壹元伍角.
    EXPECT_EQ(texts(r), (QStringList{"星光商贸 XS-0001 李四", "", "品1 1", "品2 2", "壹元伍角"}));
}

} // namespace
