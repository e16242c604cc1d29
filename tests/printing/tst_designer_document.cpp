// The designer's model: every edit kind is one undo step that restores the template exactly, merges
// where typing or nudging would otherwise flood the history, and survives a save and load.
#include "printing/DefaultTemplates.h"
#include "printing/TemplateSerializer.h"
#include "printing/forms/TemplateDocument.h"

#include <gtest/gtest.h>

#include <functional>

using namespace jxc::printing;

namespace {

// A bill: page header, column header, data, summary and page footer, with objects in each.
ReportTemplate bill() {
    BillTemplateSpec s;
    s.title = QStringLiteral("销售单");
    s.headFields = {{"BillNo", "单号"}, {"ClientName", "客户"}};
    s.lines = {{"GoodsName", "商品", 60},
               {"Qty", "数量", 20, "0.##", true},
               {"Amount", "金额", 25, "#,##0.00", true}};
    return DefaultTemplates::bill(s);
}

// Index of the first band of that kind, or -1.
int bandOf(const TemplateDocument& doc, BandKind kind) {
    for (int i = 0; i < doc.bandCount(); ++i)
        if (doc.band(i).kind == kind) return i;
    return -1;
}

Band newBand(BandKind kind, const QString& name, const QString& group = {}) {
    Band b;
    b.kind = kind;
    b.name = name;
    b.height = 8;
    b.groupExpression = group;
    return b;
}

// A line object that the bill does not contain, so adding it always changes the template.
ReportObject line() {
    ReportObject o;
    o.kind = ObjectKind::Line;
    o.y = 5;
    o.width = 50;
    return o;
}

// A label for SCOPED_TRACE and one edit, applied to a fresh document.
struct EditCase {
    const char* name;
    std::function<void(TemplateDocument&)> edit;
};

TEST(TemplateDocument, EveryEditIsOneStepThatUndoesExactly) {
    // The data band's index is looked up in each document, since edits like addBand can shift it.
    const auto data = [](TemplateDocument& d) { return bandOf(d, BandKind::MasterData); };
    const EditCase cases[] = {
        {"add object", [&](auto& d) { d.addObject(data(d), line()); }},
        {"delete several",
         [&](auto& d) {
             // References are {band, object} pairs, given out of order and with one repeated; this
             // must still be one step that undoes exactly.
             d.deleteObjects({{data(d), 0}, {data(d), 2}, {0, 1}, {data(d), 2}});
         }},
        {"move",
         [&](auto& d) {
             d.moveObjects({{0, 0}, {0, 2}}, QPointF(3, -1));
         }},
        {"resize",
         [&](auto& d) {
             d.setGeometry({0, 1}, QRectF(5, 6, 70, 8));
         }},
        {"change",
         [&](auto& d) {
             ReportObject o = d.object({data(d), 1});
             o.font.bold = true;
             o.text = QStringLiteral("[Qty] 件");
             d.changeObject({data(d), 1}, o);
         }},
        {"align right",
         [&](auto& d) {
             // The first reference is the anchor that the others align to.
             d.align({{data(d), 2}, {data(d), 0}, {data(d), 1}}, Alignment::Right);
         }},
        {"same width",
         [&](auto& d) {
             d.align({{data(d), 0}, {data(d), 2}}, Alignment::SameWidth);
         }},
        {"add band", [&](auto& d) { d.addBand(newBand(BandKind::GroupHeader, "g", "[ClientName]")); }},
        {"delete band", [&](auto& d) { d.deleteBand(data(d)); }},
        {"change band",
         [&](auto& d) {
             Band b = d.band(0);
             b.height += 4;
             b.printOnFirstPage = false;
             b.objects.clear(); // objects are not the band's properties: they must stay
             d.changeBand(0, b);
         }},
        {"change page",
         [&](auto& d) {
             PageSettings p = d.tpl().page;
             p.paper = PaperKind::A5;
             p.margins.left = 5;
             d.changePage(p);
         }},
    };
    // Each case starts from the same bill, so any change of state comes only from its own edit.
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        TemplateDocument doc;
        doc.setTemplate(bill());
        const ReportTemplate before = doc.tpl();
        c.edit(doc);
        const ReportTemplate after = doc.tpl();
        EXPECT_NE(after, before);
        EXPECT_EQ(doc.undoStack()->count(), 1);
        EXPECT_TRUE(doc.isModified());
        doc.undoStack()->undo();
        EXPECT_EQ(doc.tpl(), before);
        // Undoing back to the state set by setTemplate counts as unmodified again.
        EXPECT_FALSE(doc.isModified());
        doc.undoStack()->redo();
        EXPECT_EQ(doc.tpl(), after);
        // What is designed is what is stored.
        auto reloaded = TemplateSerializer::load(doc.save());
        ASSERT_TRUE(reloaded.has_value());
        EXPECT_EQ(*reloaded, after);
    }
}

TEST(TemplateDocument, EditsLandWhereExpected) {
    TemplateDocument doc;
    doc.setTemplate(bill());
    const int data = bandOf(doc, BandKind::MasterData);
    const ReportObject first = doc.object({data, 0});

    // Indexes refer to positions before the delete, so removing 0 and 2 leaves the middle object
    // rather than shifting as it goes.
    doc.deleteObjects({{data, 0}, {data, 2}});
    ASSERT_EQ(doc.band(data).objects.size(), 1);
    EXPECT_EQ(doc.band(data).objects[0].name, QStringLiteral("Qty")) << "the middle one stays";
    // Undoing restores the original order, so the indexes below are valid again.
    doc.undoStack()->undo();

    // The anchor (data, 2) keeps its place; object 0 moves so that its right edge meets the
    // anchor's, and keeps its width.
    doc.align({{data, 2}, {data, 0}}, Alignment::Right);
    const ReportObject& anchor = doc.object({data, 2});
    EXPECT_DOUBLE_EQ(doc.object({data, 0}).x + doc.object({data, 0}).width, anchor.x + anchor.width);
    EXPECT_DOUBLE_EQ(doc.object({data, 0}).width, first.width) << "alignment moves, keeps the size";
    EXPECT_DOUBLE_EQ(doc.object({data, 2}).x, anchor.x) << "the anchor stays";

    // A new band goes where its kind prints.
    const int group = doc.addBand(newBand(BandKind::GroupHeader, "g"));
    EXPECT_EQ(group, data) << "a group header prints before the rows";
    EXPECT_EQ(doc.band(doc.addBand(newBand(BandKind::ReportTitle, "t"))).kind, BandKind::ReportTitle);
    EXPECT_EQ(doc.band(0).kind, BandKind::ReportTitle);
    const int summary = doc.addBand(newBand(BandKind::Summary, "s2"));
    EXPECT_EQ(summary, doc.bandCount() - 2) << "before the page footer";
}

TEST(TemplateDocument, NudgesAndTypingMergeButSeparateEditsDoNot) {
    TemplateDocument doc;
    doc.setTemplate(bill());
    const ObjectRefs two = {{0, 0}, {0, 1}};
    const double x0 = doc.object({0, 0}).x;
    // Calls that pass the same extra argument (1) on the same objects merge into one step; other
    // objects start a new step, and calls without the argument never merge.
    for (int i = 0; i < 5; ++i)
        doc.moveObjects(two, QPointF(1, 0), 1);
    EXPECT_EQ(doc.undoStack()->count(), 1) << "arrow presses on the same objects";
    doc.moveObjects({{0, 0}}, QPointF(1, 0), 1);
    EXPECT_EQ(doc.undoStack()->count(), 2) << "other objects: a new step";
    doc.moveObjects({{0, 0}}, QPointF(1, 0));
    EXPECT_EQ(doc.undoStack()->count(), 3) << "drags never merge";
    // Trace: x0 + 5 after the merged nudges, + 1, + 1 = x0 + 7; two undos give x0 + 5 and a third
    // gives x0.
    doc.undoStack()->undo();
    doc.undoStack()->undo();
    EXPECT_DOUBLE_EQ(doc.object({0, 0}).x, x0 + 5);
    doc.undoStack()->undo();
    EXPECT_DOUBLE_EQ(doc.object({0, 0}).x, x0);

    ReportObject o = doc.object({0, 0});
    for (const char* typed : {"星", "星光", "星光商贸"}) {
        o.text = QString::fromUtf8(typed);
        // The same extra argument on the same object merges the three texts into one step, which
        // keeps the latest text.
        doc.changeObject({0, 0}, o, 7);
    }
    EXPECT_EQ(doc.undoStack()->index(), 1) << "typing is one step";
    ReportObject other = doc.object({0, 1});
    other.text = QStringLiteral("x");
    doc.changeObject({0, 1}, other, 7);
    EXPECT_EQ(doc.undoStack()->index(), 2) << "another object: its own step";
    doc.undoStack()->undo();
    doc.undoStack()->undo();
    // Two undos return to exactly the generated bill, so the merged typing undoes as a whole.
    EXPECT_EQ(doc.tpl(), bill());
}

TEST(TemplateDocument, LoadRefusesBadBytesAndKeepsTheTemplate) {
    TemplateDocument doc;
    doc.setTemplate(bill());
    doc.moveObjects({{0, 0}}, QPointF(1, 1));
    const ReportTemplate kept = doc.tpl();
    QStringList errors;
    // An unsupported version fails with errors and leaves the template and its undo history as
    // they were.
    EXPECT_FALSE(doc.load("{\"format\": \"jxc-report\", \"version\": 99}", &errors));
    EXPECT_FALSE(errors.isEmpty());
    EXPECT_EQ(doc.tpl(), kept);
    EXPECT_TRUE(doc.undoStack()->canUndo());
    ASSERT_TRUE(doc.load(TemplateSerializer::save(bill())));
    // A successful load clears the history and the modified flag.
    EXPECT_FALSE(doc.undoStack()->canUndo()) << "a loaded template starts a new history";
    EXPECT_FALSE(doc.isModified());
}

} // namespace
