// Barcode labels printed as PDF and read back with a barcode reader, the label printing form (typing a
// code in its sheet, printing through the print menu) and the scale export dialog (the goods list's
// condition, rows deleted from the list only, the file written, an empty list refused). With
// JXC_SCREENSHOTS set to a folder the forms and the rendered label sheet are left there as pictures.
#include "../ReportFixture.h"
#include "../../masterdata/forms/ModalDriver.h"

#include "framework/DataDictionary.h"
#include "framework/FormReport.h"
#include "framework/ReportTemplates.h"
#include "framework/forms/DBGrid.h"
#include "framework/forms/FormRegistry.h"
#include "framework/forms/PrintMenu.h"
#include "masterdata/forms/MasterDataForms.h"
#include "masterdata/forms/TfrmGoods.h"
#include "printing/DefaultTemplates.h"
#include "printing/PdfExporter.h"
#include "printing/ReportLayout.h"
#include "reports/LabelSheet.h"
#include "reports/forms/LabelForms.h"
#include "reports/forms/TfrmExportToEText.h"
#include "reports/forms/TfrmPrintBarCode.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QMenu>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolButton>

#include <zbar.h>

using namespace zbar; // the C interface, declared in a namespace when read as C++

#include <memory>

using namespace jxc;
using jxc::test::onModal;
using jxc::test::ReportTest;
using jxc::test::ScriptedMessages;

namespace {

constexpr int kDpi = 300;

QString screenshots() {
    return qEnvironmentVariable("JXC_SCREENSHOTS");
}

void keepPicture(QWidget& form, const QString& name) {
    if (screenshots().isEmpty()) return;
    if (!form.isVisible()) {
        form.resize(900, 480);
        form.show();
    }
    QApplication::processEvents();
    EXPECT_TRUE(form.grab().save(QDir(screenshots()).filePath(name + ".png")));
}

struct Decoded {
    QString type;
    QString data;
};

// Every symbol the reader finds in the image.
QList<Decoded> decode(const QImage& picture) {
    const QImage gray = picture.convertToFormat(QImage::Format_Grayscale8);
    QByteArray raw;
    raw.reserve(gray.width() * gray.height());
    for (int y = 0; y < gray.height(); ++y)
        raw.append(reinterpret_cast<const char*>(gray.constScanLine(y)), gray.width());
    zbar_image_scanner_t* scanner = zbar_image_scanner_create();
    zbar_image_scanner_set_config(scanner, ZBAR_NONE, ZBAR_CFG_ENABLE, 1);
    zbar_image_t* image = zbar_image_create();
    zbar_image_set_format(image, zbar_fourcc('Y', '8', '0', '0'));
    zbar_image_set_size(image, unsigned(gray.width()), unsigned(gray.height()));
    zbar_image_set_data(image, raw.constData(), unsigned(raw.size()), nullptr);
    zbar_scan_image(scanner, image);
    QList<Decoded> found;
    for (const zbar_symbol_t* s = zbar_image_first_symbol(image); s; s = zbar_symbol_next(s))
        found.append({QString::fromLatin1(zbar_get_symbol_name(zbar_symbol_get_type(s))),
                      QString::fromUtf8(zbar_symbol_get_data(s))});
    zbar_image_destroy(image);
    zbar_image_scanner_destroy(scanner);
    return found;
}

class LabelFormTest : public ReportTest {
protected:
    void SetUp() override {
        ReportTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        registerLabelForms();
        run("INSERT INTO B_Goods (GoodsId, Code, Name, BarCode, Unit1, SPrice1) "
            "VALUES (11, '00123', '苹果', '6901234567892', '斤', 5.8)");
        run("INSERT INTO B_Goods (GoodsId, Code, Name, SPrice1, CPrice) VALUES (12, '00456', '香蕉', 3.2, 2.1)");
        run("INSERT INTO B_Goods (GoodsId, Code, Name, SPrice1) VALUES (13, 'G0009', '铅笔', 1.5)");
    }
    void TearDown() override {
        PrintMenu::setReportPrinter({});
        ReportTest::TearDown();
    }

    // The sheet's rows typed in order (code, number of labels).
    void fill(LabelSheet& sheet, const QList<QPair<QString, int>>& rows) {
        DataSet& s = sheet.sheet();
        for (int i = 0; i < rows.size(); ++i) {
            ASSERT_TRUE(s.setCurrentRow(i));
            ASSERT_TRUE(s.Edit());
            s.FieldByName("Code").setValue(rows[i].first);
            s.FieldByName("Num").setValue(rows[i].second);
            ASSERT_TRUE(s.Post());
        }
    }

    // The labels printed with the module's template of that name into a PDF, the PDF's first page
    // rendered at kDpi, and the text of each barcode read back from its place on that page.
    void printAndRead(const QString& templateName, const QList<QPair<QString, int>>& rows,
                      const QStringList& expectedData, const QString& expectedType) {
        if (QStandardPaths::findExecutable("pdftoppm").isEmpty()) GTEST_SKIP() << "pdftoppm is not installed";
        LabelSheet sheet(*m_conn);
        ASSERT_TRUE(sheet.open(GetViewSql(*m_conn, LabelSheet::kViewId)));
        fill(sheet, rows);
        const int rptId = ReportTemplates(*m_conn, LabelSheet::kViewId).findByName(templateName);
        ASSERT_GT(rptId, 0) << templateName.toStdString();
        FormReport report;
        report.setDataSet(printing::DefaultTemplates::kMasterSource, &sheet.labels());
        ASSERT_TRUE(report.prepare(*m_conn, rptId));
        sheet.expand();
        const printing::LayoutResult layout = printing::ReportLayout::run(report.tpl(), report.input());
        ASSERT_TRUE(layout.errors.isEmpty()) << layout.errors.join("; ").toStdString();
        ASSERT_EQ(layout.pages.size(), 1u);

        QTemporaryDir dir;
        const QString pdf = dir.filePath("labels.pdf");
        ASSERT_TRUE(printing::PdfExporter::write(layout, pdf, templateName));
        QProcess render;
        render.start("pdftoppm", {"-r", QString::number(kDpi), "-png", "-singlefile", pdf, dir.filePath("page")});
        ASSERT_TRUE(render.waitForFinished(60000));
        const QImage page(dir.filePath("page.png"));
        ASSERT_FALSE(page.isNull());
        if (!screenshots().isEmpty()) page.save(QDir(screenshots()).filePath("labels_" + expectedType + ".png"));

        // Each barcode's box on the sheet, widened by its quiet zone, holds exactly its own symbol.
        const double pxPerMm = kDpi / 25.4;
        QStringList read;
        for (const printing::PagePrimitive& item : layout.pages.front().items) {
            const auto* image = std::get_if<printing::ImageItem>(&item);
            if (!image || image->barcodeData.isEmpty()) continue;
            const QRectF mm = image->rect.adjusted(-4, -1, 4, 1);
            const QRect px(int(mm.x() * pxPerMm), int(mm.y() * pxPerMm), int(mm.width() * pxPerMm),
                           int(mm.height() * pxPerMm));
            const QList<Decoded> found = decode(page.copy(px));
            ASSERT_EQ(found.size(), 1) << "at " << mm.x() << "," << mm.y() << " mm";
            EXPECT_EQ(found.first().type, expectedType);
            read << found.first().data;
        }
        EXPECT_EQ(read, expectedData);
        // The whole page holds no symbol other than those.
        for (const Decoded& d : decode(page))
            EXPECT_TRUE(expectedData.contains(d.data)) << d.data.toStdString();
    }
};
JXC_INSTANTIATE_BACKENDS(LabelFormTest);

// The default label template prints Code 128 of the goods barcode, or of the code when there is none;
// the EAN-13 template prints the barcode as EAN-13. Three labels of one goods come out three times.
TEST_P(LabelFormTest, PrintedBarcodesReadBackAsTheCodes) {
    printAndRead("标准样式", {{"00123", 3}, {"G0009", 1}, {"00456", 0}},
                 {"6901234567892", "6901234567892", "6901234567892", "G0009"}, "CODE-128");
    printAndRead("EAN-13 标签", {{"00123", 2}}, {"6901234567892", "6901234567892"}, "EAN-13");
}

// The form: the sheet from the view, a code typed into the grid fills its row, and each print through
// the menu prints the sheet's labels anew.
TEST_P(LabelFormTest, PrintFormTypesAndPrintsTheSheet) {
    ScriptedMessages msgs;
    std::unique_ptr<TfrmPrintBarCode> form(
        qobject_cast<TfrmPrintBarCode*>(FormRegistry::instance().create("TfrmPrintBarCode", nullptr)));
    ASSERT_TRUE(form);
    form->AssignConnection(m_conn.get());
    form->resize(900, 480);
    form->show(); // showing runs InitForm
    QApplication::processEvents();
    ASSERT_TRUE(form->dtsSearch());
    EXPECT_EQ(form->windowTitle(), "条码标签打印");
    DBGrid* grid = form->gdDetail();
    EXPECT_EQ(grid->model()->rowCount(), LabelSheet::kEmptyRows);
    const int code = grid->columnOfField("Code");
    ASSERT_GE(code, 0);
    ASSERT_TRUE(grid->model()->setData(grid->model()->index(0, code), "00123", Qt::EditRole));
    ASSERT_TRUE(grid->model()->setData(grid->model()->index(0, grid->columnOfField("Num")), 2, Qt::EditRole));
    EXPECT_EQ(grid->model()->index(0, grid->columnOfField("Name")).data().toString(), "苹果");

    QList<int> printed;
    PrintMenu::setReportPrinter([&](const printing::ReportTemplate& tpl, const printing::ReportInput& input, bool,
                                    QWidget*) {
        printed << input.source(printing::DefaultTemplates::kMasterSource)->rowCount();
        return printing::ReportLayout::run(tpl, input).errors.isEmpty();
    });
    QAction* standard = form->printMenu().defaultItem();
    ASSERT_TRUE(standard);
    EXPECT_EQ(standard->text(), "标准样式");
    form->PrintMenuClick(standard);
    form->PrintMenuClick(standard);
    EXPECT_EQ(printed, (QList<int>{2, 2}));
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.lastText().toStdString();
    keepPicture(*form, "print_barcode");
}

// The dialog lists the goods of the goods list's condition with five-character codes; a deleted row
// leaves the list only; the chosen model writes the file; a cancelled save writes nothing.
TEST_P(LabelFormTest, ScaleExportDialog) {
    ScriptedMessages msgs;
    std::unique_ptr<TfrmCommonBase> created(FormRegistry::instance().create("TfrmExportToEText", nullptr));
    auto* form = qobject_cast<TfrmExportToEText*>(created.get());
    ASSERT_TRUE(form);
    form->setProperty("Condition", "a.Name <> '铅笔'"); // as the goods list hands it over
    form->AssignConnection(m_conn.get());
    form->InitForm();
    EXPECT_EQ(form->windowTitle(), "导出电子秤文件格式");
    EXPECT_EQ(form->cmbModel()->currentText(), "托利多");
    EXPECT_EQ(form->cmbModel()->count(), 3);
    DataSet& list = form->dtsList();
    ASSERT_EQ(list.RecordCount(), 2); // 00123 and 00456; G01 ... and G0009 are not five-character codes
    keepPicture(*form, "export_to_scale");

    form->DBGrid1()->setCurrentIndex(form->DBGrid1()->model()->index(0, 0));
    form->btnDelClick();
    EXPECT_EQ(list.RecordCount(), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM B_Goods WHERE Code = '00123'"), 1);

    QTemporaryDir dir;
    form->cmbModel()->setCurrentText("顶尖");
    const QString chosen = dir.filePath("plu");
    onModal<QFileDialog>([&](QFileDialog& dlg) {
        EXPECT_EQ(dlg.windowTitle(), "保存导出文件");
        EXPECT_EQ(dlg.defaultSuffix(), "csv");
        dlg.selectFile(chosen + ".csv");
        static_cast<QDialog&>(dlg).done(QDialog::Accepted);
    });
    form->btnOKClick();
    QFile written(chosen + ".csv");
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), QByteArray("1,\xCF\xE3\xBD\xB6,0,00456,0,0000320,4,0,0.000,0,0,0.000,0,0,0,0,0,0,0\r\r\n"));
    EXPECT_EQ(msgs.lastText(), "导出电子秤数据成功！");

    onModal<QFileDialog>([](QFileDialog& dlg) { dlg.reject(); });
    const int shown = int(msgs.shown.size());
    form->btnOKClick();
    EXPECT_EQ(msgs.shown.size(), shown);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);

    EXPECT_FALSE(form->exportTo(dir.filePath("missing/plu.txt")));
    EXPECT_TRUE(msgs.lastText().startsWith("导出失败！")) << msgs.lastText().toStdString();
    EXPECT_EQ(msgs.shown.last().kind, MsgKind::Error);

    form->btnDelClick();
    form->btnOKClick(); // nothing left to export: no dialog
    EXPECT_EQ(msgs.lastText(), "没有可以导出的数据！");
}

// The goods list's "电子秤" button opens the dialog on the goods the list found.
TEST_P(LabelFormTest, GoodsListOpensTheScaleExportOnItsCondition) {
    ScriptedMessages msgs;
    registerMasterDataListForms();
    std::unique_ptr<TfrmCommonBase> created(FormRegistry::instance().create("TfrmGoods", nullptr));
    auto* goods = qobject_cast<TfrmGoods*>(created.get());
    ASSERT_TRUE(goods);
    goods->AssignConnection(m_conn.get());
    goods->resize(900, 480);
    goods->show(); // showing runs InitForm
    QApplication::processEvents();
    EXPECT_EQ(goods->tbAA()->text(), "电子秤");
    EXPECT_FALSE(goods->tbAA()->isHidden());
    ASSERT_TRUE(goods->applyCondition("a.Name = '香蕉'"));
    QStringList listed;
    bool opened = false;
    onModal<TfrmExportToEText>([&](TfrmExportToEText& dialog) {
        opened = true;
        DataSet& list = dialog.dtsList();
        for (int r = 0; r < list.RecordCount(); ++r)
            listed << list.valueAt(r, list.fieldIndex("Code")).toString();
        dialog.reject();
    });
    ASSERT_TRUE(goods->tbAA()->isEnabled());
    goods->tbAA()->click();
    ASSERT_TRUE(opened);
    EXPECT_EQ(listed, QStringList{"00456"}) << msgs.lastText().toStdString();
}

} // namespace
