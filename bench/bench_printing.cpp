// Laying out and rendering a 2,000-row list: the layout alone, and layout plus PDF export.
#include "printing/MemoryDataSource.h"
#include "printing/PdfExporter.h"
#include "printing/ReportLayout.h"

#include <QBuffer>
#include <QGuiApplication>
#include <benchmark/benchmark.h>

using namespace jxc::printing;

namespace {

// Builds one framed text cell, five high, whose name repeats its text; display format and
// alignment default to none and left.
ReportObject cell(const QString& text, double x, double width, HAlign align = HAlign::Left,
                  const QString& format = {}) {
    ReportObject o;
    o.name = text;
    o.text = text;
    o.x = x;
    o.width = width;
    o.height = 5;
    o.hAlign = align;
    o.displayFormat = format;
    // Frame on all four sides, line width 0.1, in black.
    o.frame = {true, true, true, true, 0.1, QStringLiteral("#000000")};
    return o;
}

Band band(BandKind kind, double height, QList<ReportObject> objects) {
    Band b;
    b.kind = kind;
    b.height = height;
    // Every band reads the source "Goods", the same name listInput registers its rows under, so
    // each band sees the 2,000 rows.
    b.dataSource = QStringLiteral("Goods");
    b.objects = std::move(objects);
    return b;
}

// Column cells sit edge to edge (x 0, 15, 45, 110, 135, 160 with widths 15, 30, 65, 25, 25, 30)
// and end at 190, the width of the title, header and summary cells.
ReportTemplate listTemplate() {
    ReportTemplate t;
    t.bands
        << band(BandKind::ReportTitle, 12,
                {cell(QStringLiteral("[Company.CorpName] 商品库存清单"), 0, 190, HAlign::Center)})
        << band(BandKind::PageHeader, 6, {cell(QStringLiteral("查询条件：[查询条件]"), 0, 190)})
        << band(BandKind::ColumnHeader, 5,
                {cell(QStringLiteral("序号"), 0, 15), cell(QStringLiteral("编码"), 15, 30),
                 cell(QStringLiteral("品名"), 45, 65), cell(QStringLiteral("数量"), 110, 25, HAlign::Right),
                 cell(QStringLiteral("单价"), 135, 25, HAlign::Right),
                 cell(QStringLiteral("金额"), 160, 30, HAlign::Right)})
        << band(BandKind::MasterData, 5,
                {cell(QStringLiteral("[LINE#]"), 0, 15), cell(QStringLiteral("[Code]"), 15, 30),
                 cell(QStringLiteral("[Name]"), 45, 65),
                 cell(QStringLiteral("[Qty]"), 110, 25, HAlign::Right),
                 cell(QStringLiteral("[Price]"), 135, 25, HAlign::Right, QStringLiteral("#,##0.00")),
                 cell(QStringLiteral("[Qty * Price]"), 160, 30, HAlign::Right, QStringLiteral("#,##0.00"))})
        << band(BandKind::PageFooter, 6,
                {cell(QStringLiteral("本页小计：[SUM(Qty * Price)]"), 0, 120, HAlign::Left,
                      QStringLiteral("#,##0.00")),
                 cell(QStringLiteral("第[PAGE#]页 共[TOTALPAGES]页"), 120, 70, HAlign::Right)})
        << band(BandKind::Summary, 8,
                {cell(QStringLiteral("合计：[SUM(Qty * Price)]  [DToCC(SUM(Qty * Price))]"), 0, 190,
                      HAlign::Left, QStringLiteral("#,##0.00"))});
    return t;
}

ReportInput listInput(int rows) {
    auto ds = std::make_shared<MemoryDataSource>(QStringList{"Code", "Name", "Qty", "Price"});
    // Each row i gets a five-digit padded code (i = 42 gives "G00042"), a quantity from 1 to 50
    // and a price of 1.25 plus i mod 17 (i = 20 gives 4.25).
    for (int i = 0; i < rows; ++i)
        ds->addRow({QStringLiteral("G%1").arg(i, 5, 10, QLatin1Char('0')),
                    QStringLiteral("测试商品 %1 号").arg(i), i % 50 + 1, 1.25 + i % 17});
    ReportInput input;
    input.addSource(QStringLiteral("Goods"), ds);
    // The variable and company keys match the bracketed names in the title and page header cells.
    input.setVariable(QStringLiteral("查询条件"), QStringLiteral("全部商品"));
    input.setCompany({{"CorpName", QStringLiteral("星光商贸")}});
    return input;
}

void BM_Layout2000Rows(benchmark::State& state) {
    // Template and rows are built before the loop, so only the layout is timed.
    const ReportTemplate tpl = listTemplate();
    const ReportInput input = listInput(2000);
    size_t pages = 0;
    for (auto _ : state) {
        const LayoutResult r = ReportLayout::run(tpl, input);
        pages = r.pages.size();
        benchmark::DoNotOptimize(pages);
    }
    // Page count from the last run, which is the same on every run since the input never changes.
    state.counters["pages"] = double(pages);
}
BENCHMARK(BM_Layout2000Rows)->Unit(benchmark::kMillisecond);

void BM_LayoutAndPdf2000Rows(benchmark::State& state) {
    const ReportTemplate tpl = listTemplate();
    const ReportInput input = listInput(2000);
    qint64 bytes = 0;
    for (auto _ : state) {
        // A fresh buffer on each run, so its size is that of one PDF alone.
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        PdfExporter::write(ReportLayout::run(tpl, input), &buffer);
        bytes = buffer.size();
    }
    // Size of the last PDF written, in kB.
    state.counters["pdf_kB"] = double(bytes) / 1024;
}
BENCHMARK(BM_LayoutAndPdf2000Rows)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // Chooses the offscreen platform only when none is set, so the benchmark runs without a
    // display; it must come before the application object is created.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv); // fonts for the PDF writer
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
