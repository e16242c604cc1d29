#pragma once

#include "printing/LayoutPage.h"

#include <QDialog>
#include <QPrinter>

class QLabel;
class QListWidget;
class QPrintPreviewWidget;

namespace jxc::printing {

// The preview of laid-out pages: page navigation, zoom, printing and PDF export of exactly the pages
// shown, and the template's faults listed under the pages.
class ReportPreviewDialog : public QDialog {
    Q_OBJECT
public:
    ReportPreviewDialog(LayoutResult result, const QString& title, QWidget* parent = nullptr);

    int pageCount() const { return int(m_result.pages.size()); }
    int currentPage() const;
    QPrintPreviewWidget* previewWidget() const { return m_preview; }

    // Asks for a printer and prints every page; false when cancelled or the printer fails.
    bool printPages();
    bool exportPdf(const QString& fileName);

private:
    void paint(QPrinter* printer);
    void updatePageLabel();
    void askExportPdf();

    LayoutResult m_result;
    QString m_title;
    QPrinter m_printer{QPrinter::HighResolution};
    QPrintPreviewWidget* m_preview = nullptr;
    QLabel* m_pageLabel = nullptr;
    QListWidget* m_errors = nullptr;
};

} // namespace jxc::printing
