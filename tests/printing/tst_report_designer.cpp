// The designer's widgets over its model: mouse edits on the canvas, a field dropped from the list, save
// through the handler, and the preview and printer output of the same pages.
#include "GoldenCase.h"
#include "ScriptedMessages.h"
#include "printing/DefaultTemplates.h"
#include "printing/MemoryDataSource.h"
#include "printing/ReportLayout.h"
#include "printing/TemplateSerializer.h"
#include "printing/forms/DesignPainter.h"
#include "printing/forms/PrinterOutput.h"
#include "printing/forms/ReportDesigner.h"
#include "printing/forms/ReportPreviewDialog.h"

#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QMimeData>
#include <QMouseEvent>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

using namespace jxc::printing;

namespace {

// Two detail rows go under DefaultTemplates::kDetailSource and one head row under kMasterSource,
// plus a company name. The designer fixture and the window-size test share this input.
ReportInput sampleInput() {
    auto lines = std::make_shared<MemoryDataSource>(QStringList{"GoodsName", "Qty", "Amount"});
    lines->addRow({QStringLiteral("螺丝"), 10, 12.5});
    lines->addRow({QStringLiteral("螺母"), 4, 100});
    auto head = std::make_shared<MemoryDataSource>(QStringList{"BillNo", "Operator"});
    head->addRow({QStringLiteral("XS-001"), QStringLiteral("张三")});
    ReportInput input;
    input.addSource(DefaultTemplates::kDetailSource, lines);
    input.addSource(DefaultTemplates::kMasterSource, head);
    input.setCompany({{"CorpName", QStringLiteral("星光商贸")}});
    return input;
}

// Each line column gives field, caption and width. Qty and Amount add a display format and a true
// flag.
ReportTemplate sampleBill() {
    BillTemplateSpec s;
    s.title = QStringLiteral("销售单");
    s.headFields = {{"BillNo", "单号"}};
    s.lines = {{"GoodsName", "商品", 60},
               {"Qty", "数量", 20, "0.##", true},
               {"Amount", "金额", 25, "#,##0.00", true}};
    return DefaultTemplates::bill(s);
}

// A move carries no button but reports the left button held. A release carries the left button
// with nothing held, and a press has both. sendEvent delivers synchronously, so the canvas state
// can be checked right after each call.
void mouse(QWidget* w, QEvent::Type type, QPointF at) {
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(type, at, w->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

class Designer : public ::testing::Test {
protected:
    void SetUp() override {
        designer.setTemplate(sampleBill());
        designer.show();
        canvas = designer.canvas();
        // Band index 2 is assumed to be the data band of the default bill; the assertion stops the
        // test if the layout of the bill changes.
        data = 2; // page header, column header, data...
        ASSERT_EQ(designer.document()->band(data).kind, BandKind::MasterData);
    }
    // Maps the object's millimetre rectangle in its band to canvas pixels and takes the centre, so
    // a press there lands on the object.
    QPointF centreOf(ObjectRef ref) const {
        const ReportObject& o = designer.document()->object(ref);
        return canvas->geometry().toPx(ref.band, QRectF(o.x, o.y, o.width, o.height)).center();
    }

    // Gives scripted answers to the designer's questions. The save test makes it answer No and
    // counts the questions asked.
    jxc::test::ScriptedMessages messages;
    ReportDesigner designer{sampleInput()};
    DesignCanvas* canvas = nullptr;
    int data = -1;
};

// The drag goes 5.2 mm, then 10.3 mm right with 0.2 mm of vertical drift. It must end 10 mm right
// at y 0, since 10.3 snaps to 10 and 0.2 to 0, and the whole drag must make exactly one undo step.
TEST_F(Designer, DraggingAnObjectMovesItOneStepOnTheGrid) {
    const ObjectRef qty{data, 1};
    const QPointF from = centreOf(qty);
    const double k = canvas->pxPerMm();
    const double x0 = designer.document()->object(qty).x;
    mouse(canvas, QEvent::MouseButtonPress, from);
    EXPECT_EQ(canvas->selection(), ObjectRefs{qty});
    mouse(canvas, QEvent::MouseMove, from + QPointF(5.2 * k, 0));
    mouse(canvas, QEvent::MouseMove, from + QPointF(10.3 * k, 0.2 * k));
    mouse(canvas, QEvent::MouseButtonRelease, from + QPointF(10.3 * k, 0.2 * k));
    EXPECT_EQ(designer.document()->undoStack()->count(), 1);
    EXPECT_DOUBLE_EQ(designer.document()->object(qty).x, x0 + 10) << "snapped to whole millimetres";
    EXPECT_DOUBLE_EQ(designer.document()->object(qty).y, 0);
    designer.document()->undoStack()->undo();
    EXPECT_DOUBLE_EQ(designer.document()->object(qty).x, x0);
}

// Dragging from (20, 2) to (60, 12) mm in band 0 must give a rectangle at x 20, 40 wide and 10
// high. The tool then returns to Select, with the new object as the only selection.
TEST_F(Designer, DrawingWithAToolAddsThatObjectAndReturnsToSelect) {
    canvas->setTool(DesignCanvas::Tool::Rectangle);
    const CanvasGeometry g = canvas->geometry();
    const QPointF a = g.toPx(0, QPointF(20, 2)), b = g.toPx(0, QPointF(60, 12));
    mouse(canvas, QEvent::MouseButtonPress, a);
    mouse(canvas, QEvent::MouseMove, b);
    mouse(canvas, QEvent::MouseButtonRelease, b);
    const ReportObject& added = designer.document()->band(0).objects.last();
    EXPECT_EQ(added.kind, ObjectKind::Rectangle);
    EXPECT_NEAR(added.x, 20, 1e-9);
    EXPECT_NEAR(added.width, 40, 1e-9);
    EXPECT_NEAR(added.height, 10, 1e-9);
    EXPECT_EQ(canvas->tool(), DesignCanvas::Tool::Select);
    EXPECT_EQ(canvas->selection().size(), 1);
}

// A press on the band's bottom edge resizes the band instead of selecting. Dragging 4 mm down adds
// 4 mm of height, and undo restores it.
TEST_F(Designer, BandBottomEdgeChangesTheHeight) {
    const CanvasGeometry g = canvas->geometry();
    const double h0 = designer.document()->band(data).height;
    const QPointF edge(g.bandRect(data).center().x(), g.bandRect(data).bottom());
    mouse(canvas, QEvent::MouseButtonPress, edge);
    mouse(canvas, QEvent::MouseMove, edge + QPointF(0, 4 * canvas->pxPerMm()));
    mouse(canvas, QEvent::MouseButtonRelease, edge + QPointF(0, 4 * canvas->pxPerMm()));
    EXPECT_DOUBLE_EQ(designer.document()->band(data).height, h0 + 4);
    designer.document()->undoStack()->undo();
    EXPECT_DOUBLE_EQ(designer.document()->band(data).height, h0);
}

// The dropped payload becomes the new text object's text, placed at x 150 mm in the data band and
// selected as that band's last object.
TEST_F(Designer, DroppedFieldBecomesATextAtTheDropPoint) {
    const CanvasGeometry g = canvas->geometry();
    auto* mime = new QMimeData;
    mime->setData(DesignCanvas::kMimeType, "[Amount]");
    const QPointF at = g.toPx(data, QPointF(150, 0.4));
    QDropEvent drop(at, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    // Straight to the widget: the application object lets only a running drag deliver drops.
    static_cast<QObject*>(canvas)->event(&drop);
    // The QDropEvent does not take ownership of the mime data, so the test deletes it once the
    // synchronous event has returned.
    delete mime;
    const ReportObject& added = designer.document()->band(data).objects.last();
    EXPECT_EQ(added.text, QStringLiteral("[Amount]"));
    EXPECT_NEAR(added.x, 150, 1e-9);
    EXPECT_EQ(canvas->selection(),
              (ObjectRefs{{data, int(designer.document()->band(data).objects.size()) - 1}}));
}

// A save whose handler returns false fails and leaves the document modified. An accepted save
// clears the modified flag and hands over exactly templateBytes(). Loading those bytes and saving
// again must reproduce them.
TEST_F(Designer, SaveHandsTheBytesOverAndMarksTheDocumentSaved) {
    QByteArray stored;
    bool accept = false;
    designer.setSaveHandler([&](const QByteArray& bytes) {
        stored = bytes;
        return accept;
    });
    // Deleting an object marks the document modified, so the first save has changes to write.
    designer.document()->deleteObjects({{data, 0}});
    EXPECT_FALSE(designer.save()) << "the handler refused";
    EXPECT_TRUE(designer.document()->isModified());
    accept = true;
    ASSERT_TRUE(designer.save());
    EXPECT_FALSE(designer.document()->isModified());
    EXPECT_EQ(stored, designer.templateBytes());
    ASSERT_TRUE(designer.load(stored));
    EXPECT_EQ(designer.templateBytes(), stored) << "load and save give the same bytes";

    // Closing with changes asks; No closes without saving.
    stored.clear();
    // Moving object 0 of band 0 by 1 mm makes the document modified again, so closing has to ask.
    designer.document()->moveObjects({{0, 0}}, QPointF(1, 0));
    messages.answer(false);
    designer.reject();
    EXPECT_EQ(messages.asked.size(), 1);
    // Answering No closes without calling the save handler, so stored stays empty.
    EXPECT_TRUE(stored.isEmpty());
}

// In design view a text object shows its source text unevaluated, inset 0.5 mm from the left edge
// (10 becomes 10.5). A barcode whose text is an expression draws bars from a fixed sample code
// rather than an error marker.
TEST(DesignPainter, TextsShowTheirSourceAndExpressionBarcodesASample) {
    ReportObject text;
    text.text = QStringLiteral("合计：[SUM([Amount])]");
    text.width = 40;
    text.height = 6;
    const auto items = DesignPainter::primitives(text, QPointF(10, 20));
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(std::get<TextItem>(items[0]).text, text.text);
    EXPECT_EQ(std::get<TextItem>(items[0]).rect.topLeft(), QPointF(10.5, 20));

    ReportObject code;
    code.kind = ObjectKind::Barcode;
    code.barcodeType = BarcodeType::Ean13;
    code.text = QStringLiteral("[BarCode]");
    code.width = 40;
    code.height = 20;
    const auto bars = DesignPainter::primitives(code, QPointF());
    ASSERT_FALSE(bars.empty());
    const auto* image = std::get_if<ImageItem>(&bars[0]);
    ASSERT_NE(image, nullptr) << "sample bars, not an error marker";
    EXPECT_EQ(image->barcodeData, QStringLiteral("6901234567892"));
}

// 297 × 210 mm is matched to A4 in landscape. 100 × 70 is landscape because it is wider than tall,
// and it keeps its size within 0.1 mm. 80 × 123.4 matches no standard size and becomes Custom.
TEST(PrinterOutput, StandardPapersAreRecognisedAndOthersKeptExact) {
    const QPageLayout a4Landscape = PrinterOutput::pageLayout(QSizeF(297, 210));
    EXPECT_EQ(a4Landscape.pageSize().id(), QPageSize::A4);
    EXPECT_EQ(a4Landscape.orientation(), QPageLayout::Landscape);
    const QPageLayout label = PrinterOutput::pageLayout(QSizeF(100, 70));
    EXPECT_EQ(label.orientation(), QPageLayout::Landscape);
    EXPECT_NEAR(label.fullRect(QPageLayout::Millimeter).width(), 100, 0.1);
    EXPECT_NEAR(label.fullRect(QPageLayout::Millimeter).height(), 70, 0.1);
    EXPECT_EQ(PrinterOutput::pageLayout(QSizeF(80, 123.4)).pageSize().id(), QPageSize::Custom);
}

// The page_breaks golden case lays out to three pages. processEvents lets the preview widget build
// its pages before they are counted.
TEST(ReportPreview, ShowsEveryPageAndExportsThem) {
    const auto c = test::GoldenCase::load(QStringLiteral(JXC_PRINTING_GOLDEN_DIR "/page_breaks"));
    ReportPreviewDialog dialog(ReportLayout::run(c.tpl, c.input), QStringLiteral("商品清单"));
    dialog.show();
    QApplication::processEvents();
    EXPECT_EQ(dialog.pageCount(), 3);
    EXPECT_EQ(dialog.previewWidget()->pageCount(), 3) << "the preview painted every page";
    QTemporaryDir dir;
    ASSERT_TRUE(dialog.exportPdf(dir.filePath("out.pdf")));
    QFile pdf(dir.filePath("out.pdf"));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.readAll().startsWith("%PDF-"));
}

// The preview (a portrait page wants 900 x 1000) and the designer open no larger than the screen they
// open on leaves room for: the offscreen screen is 800 x 600; a window with a parent takes its screen.
TEST(ReportWindows, OpenWithinTheirScreen) {
    // The available geometry excludes areas the platform reserves, such as panels.
    const QSize room = QGuiApplication::primaryScreen()->availableGeometry().size();
    ASSERT_LT(room.height(), 1000) << "the test needs a screen smaller than the preview wants";
    QWidget parent;
    parent.show();
    ReportPreviewDialog alone(LayoutResult{}, QStringLiteral("商品清单"));
    ReportPreviewDialog child(LayoutResult{}, QStringLiteral("商品清单"), &parent);
    ReportDesigner designer(sampleInput());
    for (QWidget* w : std::initializer_list<QWidget*>{&alone, &child, &designer}) {
        w->show();
        QApplication::processEvents();
        EXPECT_LE(w->width(), room.width()) << w->windowTitle().toStdString();
        EXPECT_LE(w->height(), room.height()) << w->windowTitle().toStdString();
        // Fitting must shrink a window only as far as needed, not collapse it.
        EXPECT_GT(w->height(), room.height() / 2) << "still large where there is room";
    }
    // Saves an optional screenshot only when the variable names a directory.
    if (const QString dir = qEnvironmentVariable("JXC_SCREENSHOTS"); !dir.isEmpty())
        alone.grab().save(dir + QStringLiteral("/print_preview_fitted.png"));
}

// The printer path (a PDF printer here) prints the standard bill with its Chinese text. JXC_KEEP_BILL_PDF
// keeps the file to look at.
TEST(PrinterOutput, PrintsTheStandardBillWithItsChineseText) {
    // The default bill is printed through a high-resolution QPrinter writing PDF, the same path as
    // a real printer.
    const auto c = test::GoldenCase::load(QStringLiteral(JXC_PRINTING_GOLDEN_DIR "/default_bill"));
    const LayoutResult layout = ReportLayout::run(c.tpl, c.input);
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("bill.pdf"));
    ASSERT_TRUE(PrinterOutput::print(layout, printer));
    if (qEnvironmentVariableIsSet("JXC_KEEP_BILL_PDF"))
        QFile::copy(dir.filePath("bill.pdf"), qEnvironmentVariable("JXC_KEEP_BILL_PDF"));
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty()) GTEST_SKIP() << "pdftotext not installed: text not checked";
    QProcess p;
    p.start(pdftotext, {QStringLiteral("-layout"), dir.filePath("bill.pdf"), QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(30000));
    // NFKC: the PDF writer maps some ideographs back to Kangxi radicals (see the rendering test).
    const QString text =
        QString::fromUtf8(p.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
    // pdftotext separates pages with form feeds, so exactly one means the bill fit on one page.
    EXPECT_EQ(text.count(u'\f'), 1);
    // pdftotext loses digits that follow Latin letters in one run ("A001" comes out as "A"), though the
    // page shows them: the checked texts avoid such runs.
    for (const char* expected :
         {"星光商贸有限公司", "进货单", "平垫圈", "33.50", "305.00", "叁佰零伍元整", "制单人:张三"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
}

// Not a check: JXC_SHOW_DESIGNER=<seconds> keeps the designer with a bill open on the display, for a
// screenshot or a look by hand.
TEST(ReportDesignerShow, ShowsTheDesignerWhenAsked) {
    // Skipped unless the variable holds a positive number of seconds.
    const int seconds = qEnvironmentVariableIntValue("JXC_SHOW_DESIGNER");
    if (seconds <= 0) GTEST_SKIP() << "set JXC_SHOW_DESIGNER=<seconds> to look at the designer";
    ReportDesigner designer(sampleInput());
    designer.setTemplate(sampleBill());
    // Selects objects 1 and 2 of band 2 so a multi-selection is visible.
    designer.canvas()->setSelection({{2, 1}, {2, 2}});
    designer.showMaximized();
    // The timer is parented to the designer and ends the modal exec() by accepting it, optionally
    // grabbing a screenshot first.
    QTimer::singleShot(seconds * 1000, &designer, [&] {
        if (qEnvironmentVariableIsSet("JXC_DESIGNER_PNG"))
            designer.grab().save(qEnvironmentVariable("JXC_DESIGNER_PNG"));
        designer.accept();
    });
    designer.exec();
}

} // namespace
