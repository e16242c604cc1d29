#include "GoldenCase.h"

#include "printing/PainterRenderer.h"
#include "printing/PdfExporter.h"
#include "printing/ReportLayout.h"

#include <QFile>
#include <QFontDatabase>
#include <QPainter>
#include <QProcess>
#include <QRawFont>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace jxc::printing;

namespace {

LayoutResult goldenLayout(const char* name) {
    const auto c = test::GoldenCase::load(QStringLiteral(JXC_PRINTING_GOLDEN_DIR "/") + QLatin1String(name));
    return ReportLayout::run(c.tpl, c.input);
}

// Without the CJK font Chinese text prints as empty boxes and nothing else fails.
TEST(Rendering, DefaultFontCoversChinese) {
    ASSERT_TRUE(QFontDatabase::families().contains(kDefaultFontFamily));
    const QRawFont raw = QRawFont::fromFont(PainterRenderer::toQFont(ReportFont{}));
    for (char32_t c : U"商品合计贰佰元整")
        EXPECT_TRUE(c == 0 || raw.supportsCharacter(c)) << int(c);
}

TEST(Rendering, PdfHasEveryPageAndItsChineseText) {
    const LayoutResult layout = goldenLayout("page_breaks");
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("list.pdf"));
    ASSERT_TRUE(PdfExporter::write(layout, pdf, QStringLiteral("商品清单")));
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF-"));
    EXPECT_TRUE(bytes.trimmed().endsWith("%%EOF"));
    if (qEnvironmentVariableIsSet("JXC_KEEP_PDF")) QFile::copy(pdf, qEnvironmentVariable("JXC_KEEP_PDF"));

    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty()) GTEST_SKIP() << "pdftotext not installed: text not checked";
    QProcess p;
    p.start(pdftotext, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(30000));
    // Qt's PDF writer maps each glyph back to the lowest code point the font gives it, so ideographs
    // that share a glyph with a radical come out as the radical (日 as U+2F47, 页 as U+2EDA). NFKC folds
    // the Kangxi radicals back; the checked strings avoid the radicals supplement (页, 角), which it cannot.
    const QString text =
        QString::fromUtf8(p.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
    EXPECT_EQ(text.count(u'\f'), 3) << "one form feed per page";
    for (const char* expected : {"星光商贸 商品清单", "条件:日期 2024-05-01 至 2024-05-06", "操作员:张三",
                                 "商品18", "小计:76.50", "合计:256.50 元 大写:贰佰伍拾陆元伍", "共3"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
}

TEST(Rendering, PreviewPaintsInkInsideTheLaidOutBoxes) {
    const LayoutResult layout = goldenLayout("labels");
    QImage img(1000, 600, QImage::Format_RGB32); // 100 x 60 mm at 10 px/mm
    img.fill(Qt::white);
    img.setDotsPerMeterX(10000);
    img.setDotsPerMeterY(10000);
    {
        QPainter painter(&img);
        PainterRenderer::paintPage(painter, layout.pages[0], PainterRenderer::dotsPerMm(img));
    }
    if (qEnvironmentVariableIsSet("JXC_KEEP_PREVIEW")) img.save(qEnvironmentVariable("JXC_KEEP_PREVIEW"));
    auto ink = [&](const QRectF& mm) {
        int dark = 0;
        for (int y = int(mm.top() * 10); y < int(mm.bottom() * 10); ++y)
            for (int x = int(mm.left() * 10); x < int(mm.right() * 10); ++x)
                dark += qGray(img.pixel(x, y)) < 128;
        return dark;
    };
    const auto& bars = std::get<ImageItem>(layout.pages[0].items[1]);
    EXPECT_GT(ink(bars.rect.adjusted(0.5, 0.5, -0.5, -0.5)),
              0.2 * bars.rect.width() * bars.rect.height() * 100);
    const auto& name = std::get<TextItem>(layout.pages[0].items[0]);
    EXPECT_GT(ink(name.rect), 50) << "the goods name was not painted";
    EXPECT_EQ(ink(QRectF(32.2, 3, 2.3, 18)), 0) << "ink in the gap between label columns";
}

} // namespace
