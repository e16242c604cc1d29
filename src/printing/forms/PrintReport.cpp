/*
 * Lays the template out once, then either opens a modal preview that takes the result or prints it
 * directly. Direct printing needs a default printer and prints one collated copy of all pages.
 */
#include "PrintReport.h"

#include "PrinterOutput.h"
#include "ReportPreviewDialog.h"
#include "db/Messages.h"
#include "printing/ReportLayout.h"

#include <QPrinter>
#include <QPrinterInfo>

namespace jxc::printing {

bool printReport(const ReportTemplate& tpl, const ReportInput& input, bool preview, QWidget* parent) {
    LayoutResult result = ReportLayout::run(tpl, input);
    if (result.pages.empty()) {
        ShowMsg(QStringLiteral("报表没有可打印的页。"), MsgKind::Warning);
        return false;
    }
    if (preview) {
        // The result is moved into the dialog and not used after this.
        ReportPreviewDialog dialog(std::move(result), tpl.name, parent);
        dialog.exec();
        return true;
    }
    if (QPrinterInfo::defaultPrinter().isNull()) {
        ShowMsg(QStringLiteral("没有可用的打印机，无法打印！"), MsgKind::Warning);
        return false;
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(tpl.name);
    printer.setCopyCount(1);
    printer.setCollateCopies(true);
    printer.setPrintRange(QPrinter::AllPages);
    if (!PrinterOutput::print(result, printer)) {
        ShowMsg(QStringLiteral("打印失败：打印机无法打开。"), MsgKind::Error);
        return false;
    }
    // Expression errors are reported only after printing succeeds; the preview path has already
    // returned.
    if (!result.errors.isEmpty())
        ShowMsg(QStringLiteral("报表中有以下表达式错误，打印处显示为 #ERR：\n") + result.errors.join(u'\n'),
                MsgKind::Warning);
    return true;
}

} // namespace jxc::printing
