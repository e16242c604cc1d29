/*
 * Tests TemplateSerializer. A template with every field off its default is saved, loaded and saved
 * again; the bytes must match, and selected values are checked after loading. Bad input must be
 * rejected with a message that names the failing field's path, such as template.page.width. Fields
 * absent from the JSON must keep their defaults.
 */
#include "printing/TemplateSerializer.h"

#include <gtest/gtest.h>

using namespace jxc::printing;

namespace {

// A template where every field differs from its default, so a field that one direction forgets shows up.
ReportTemplate richTemplate() {
    ReportTemplate t;
    t.name = QStringLiteral("销售单");
    t.page.paper = PaperKind::Custom;
    t.page.orientation = Orientation::Landscape;
    t.page.width = 100.5;
    t.page.height = 60.25;
    t.page.margins = {1, 2, 3, 4};
    t.page.columns = 3;
    t.page.columnGap = 2.5;
    t.page.rowGap = 1.5;
    Band b;
    b.kind = BandKind::GroupFooter;
    b.name = QStringLiteral("gf");
    b.height = 7.5;
    b.dataSource = QStringLiteral("Detail");
    b.groupExpression = QStringLiteral("[Type]");
    b.printOnFirstPage = false;
    ReportObject o;
    o.kind = ObjectKind::Barcode;
    o.name = QStringLiteral("bc");
    o.x = 1.25;
    o.y = 2;
    o.width = 30;
    o.height = 12;
    o.text = QStringLiteral("[BarCode] 合计：[SUM([Amount])]");
    // Family, size, then three flags, all set to true so that any flag dropped on the way shows as
    // false after loading.
    o.font = {QStringLiteral("Noto Serif CJK SC"), 12.5, true, true, true};
    // The frame is four side flags, with one false so sides cannot be confused, then a width and a
    // colour.
    o.frame = {true, true, false, true, 0.5, QStringLiteral("#ff0000")};
    o.hAlign = HAlign::Right;
    o.vAlign = VAlign::Bottom;
    o.wordWrap = true;
    o.displayFormat = QStringLiteral("#,##0.00");
    o.color = QStringLiteral("#123456");
    o.fillColor = QStringLiteral("#eeeeee");
    o.lineWidth = 0.7;
    // The explicit length of 11 keeps the embedded zero byte. The round trip thus checks that
    // binary image data survives intact rather than being cut at the first zero.
    o.imageData = QByteArray("\x89PNG\0binary", 11);
    o.barcodeType = BarcodeType::Ean13;
    o.showText = false;
    b.objects << o;
    t.bands << b;
    return t;
}

TEST(TemplateSerializer, SaveLoadSaveGivesTheSameBytesAndValues) {
    const QByteArray first = TemplateSerializer::save(richTemplate());
    QStringList errors;
    const auto loaded = TemplateSerializer::load(first, &errors);
    ASSERT_TRUE(loaded) << errors.join(u'\n').toStdString();
    // Byte equality after a second save catches fields that load drops or save writes differently.
    // The value checks below confirm that load actually reads them.
    EXPECT_EQ(TemplateSerializer::save(*loaded), first);

    const ReportObject& o = loaded->bands.at(0).objects.at(0);
    EXPECT_EQ(loaded->page.paper, PaperKind::Custom);
    EXPECT_EQ(loaded->page.margins.bottom, 4);
    EXPECT_EQ(loaded->page.columns, 3);
    EXPECT_EQ(loaded->bands.at(0).kind, BandKind::GroupFooter);
    EXPECT_FALSE(loaded->bands.at(0).printOnFirstPage);
    EXPECT_EQ(o.barcodeType, BarcodeType::Ean13);
    EXPECT_EQ(o.text, QStringLiteral("[BarCode] 合计：[SUM([Amount])]"));
    EXPECT_EQ(o.font.size, 12.5);
    EXPECT_TRUE(o.font.underline);
    EXPECT_EQ(o.imageData, QByteArray("\x89PNG\0binary", 11));
    // The exact spacing shows that the output is indented JSON with a version number of 1.
    EXPECT_TRUE(first.contains("\"version\": 1"));
}

// Covered: non-JSON input, a wrong format tag, an unsupported version, an unknown band kind, and a
// string where a number belongs. Each must fail with a message containing the given part.
TEST(TemplateSerializer, RejectsWhatItCannotRead) {
    struct Case {
        const char* json;
        const char* messagePart;
    };
    const Case cases[] = {
        {"not json", "not a report template"},
        {R"({"format": "other", "version": 1})", "format"},
        {R"({"format": "jxc-report", "version": 99})", "version 99"},
        {R"({"format": "jxc-report", "version": 1, "bands": [{"kind": "sideBand"}]})",
         "template.bands[0].kind"},
        {R"({"format": "jxc-report", "version": 1, "page": {"width": "wide"}})", "template.page.width"},
    };
    for (const Case& c : cases) {
        QStringList errors;
        EXPECT_FALSE(TemplateSerializer::load(c.json, &errors)) << c.json;
        ASSERT_FALSE(errors.isEmpty()) << c.json;
        EXPECT_TRUE(errors.join(u' ').contains(QLatin1String(c.messagePart)))
            << errors.join(u' ').toStdString();
    }
}

// Load is called without an error list. A page left out of the JSON keeps A4, and an object
// without a font gets kDefaultFontFamily.
TEST(TemplateSerializer, MissingFieldsKeepDefaults) {
    const auto t = TemplateSerializer::load(R"({"format": "jxc-report", "version": 1,
        "bands": [{"kind": "summary", "objects": [{"kind": "text", "text": "x"}]}]})");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->page.paper, PaperKind::A4);
    EXPECT_EQ(t->bands.at(0).objects.at(0).font.family, kDefaultFontFamily);
}

} // namespace
