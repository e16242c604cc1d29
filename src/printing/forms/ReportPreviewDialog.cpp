/*
 * Shows a LayoutResult in a print preview widget and offers printing, PDF export, page navigation
 * and zoom. The dialog owns one high-resolution printer, set up for the first page's size before
 * the preview is created. The preview gets its pages through paint, which draws through
 * PrinterOutput, the same path printing uses. Faulty expressions found by the layout are listed
 * under the pages, and the list is hidden when there are none.
 */
#include "ReportPreviewDialog.h"

#include "PrinterOutput.h"
#include "db/Messages.h"
#include "printing/PdfExporter.h"
#include "db/forms/ScreenFit.h"

#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace jxc::printing {

ReportPreviewDialog::ReportPreviewDialog(LayoutResult result, const QString& title, QWidget* parent)
    : QDialog(parent), m_result(std::move(result)), m_title(title) {
    setWindowTitle(title.isEmpty() ? QStringLiteral("打印预览") : QStringLiteral("打印预览 - ") + title);
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    fitToScreen(this, {900, 1000});
    m_printer.setDocName(title);
    // Setting up the printer before the preview widget exists lets the preview start with the
    // first page's paper.
    PrinterOutput::setUp(m_printer, m_result);

    m_preview = new QPrintPreviewWidget(&m_printer, this);
    // The preview asks for pages through this signal each time it regenerates; paint ignores the
    // success result.
    connect(m_preview, &QPrintPreviewWidget::paintRequested, this, &ReportPreviewDialog::paint);
    // The page label is updated whenever the preview is regenerated.
    connect(m_preview, &QPrintPreviewWidget::previewChanged, this, &ReportPreviewDialog::updatePageLabel);

    auto* bar = new QToolBar(this);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar->addAction(QStringLiteral("打印..."), this, &ReportPreviewDialog::printPages);
    bar->addAction(QStringLiteral("导出PDF..."), this, &ReportPreviewDialog::askExportPdf);
    bar->addSeparator();
    bar->addAction(QStringLiteral("首页"), this, [this] { m_preview->setCurrentPage(1); });
    bar->addAction(QStringLiteral("上一页"), this, [this] { m_preview->setCurrentPage(currentPage() - 1); });
    bar->addAction(QStringLiteral("下一页"), this, [this] { m_preview->setCurrentPage(currentPage() + 1); });
    bar->addAction(QStringLiteral("末页"), this, [this] { m_preview->setCurrentPage(pageCount()); });
    m_pageLabel = new QLabel(this);
    m_pageLabel->setContentsMargins(8, 0, 8, 0);
    bar->addWidget(m_pageLabel);
    bar->addSeparator();
    bar->addAction(QStringLiteral("放大"), m_preview, [this] { m_preview->zoomIn(); });
    bar->addAction(QStringLiteral("缩小"), m_preview, [this] { m_preview->zoomOut(); });
    bar->addAction(QStringLiteral("适合宽度"), m_preview, &QPrintPreviewWidget::fitToWidth);
    bar->addAction(QStringLiteral("整页"), m_preview, &QPrintPreviewWidget::fitInView);
    bar->addSeparator();
    bar->addAction(QStringLiteral("关闭"), this, &QDialog::accept);

    m_errors = new QListWidget(this);
    m_errors->setMaximumHeight(90);
    m_errors->addItems(m_result.errors);
    // The error list only takes room when the layout reported errors.
    m_errors->setVisible(!m_result.errors.isEmpty());
    m_errors->setToolTip(QStringLiteral("模板中有误的表达式，打印处显示为 #ERR"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(m_preview, 1);
    layout->addWidget(m_errors);
    // The preview starts fitted to width, with the page label filled in once.
    m_preview->fitToWidth();
    updatePageLabel();
}

int ReportPreviewDialog::currentPage() const {
    return m_preview->currentPage();
}

void ReportPreviewDialog::paint(QPrinter* printer) {
    PrinterOutput::print(m_result, *printer);
}

void ReportPreviewDialog::updatePageLabel() {
    // For example, the second of five pages reads "第 2 / 5 页".
    m_pageLabel->setText(QStringLiteral("第 %1 / %2 页").arg(currentPage()).arg(pageCount()));
}

bool ReportPreviewDialog::printPages() {
    QPrintDialog dialog(&m_printer, this);
    // Page ranges are switched off, so printing always covers every page.
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    if (dialog.exec() != QDialog::Accepted) return false;
    // print applies each page's own paper size again, so page sizes come from the layout, not from
    // the dialog's paper choice.
    if (PrinterOutput::print(m_result, m_printer)) return true;
    ShowMsg(QStringLiteral("打印失败：打印机无法打开。"), MsgKind::Error);
    return false;
}

bool ReportPreviewDialog::exportPdf(const QString& fileName) {
    // Writes the same laid-out pages to a PDF, with the report title passed to the exporter.
    return PdfExporter::write(m_result, fileName, m_title);
}

void ReportPreviewDialog::askExportPdf() {
    const QString name = QFileDialog::getSaveFileName(
        this, QStringLiteral("导出PDF"), (m_title.isEmpty() ? QStringLiteral("报表") : m_title) + ".pdf",
        QStringLiteral("PDF 文件 (*.pdf)"));
    // An empty name means the file dialog was cancelled, so no message is shown.
    if (!name.isEmpty() && !exportPdf(name))
        ShowMsg(QStringLiteral("导出失败：文件无法写入。"), MsgKind::Error);
}

} // namespace jxc::printing
