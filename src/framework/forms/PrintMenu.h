#pragma once

#include "framework/FormReport.h"

#include <QObject>

#include <functional>

class QAction;
class QMenu;
class QWidget;

namespace jxc {

class TfrmCommonBase;
class TfrmReportEdit;

// The print menu ppmPrint of a form: one item per template of the form's module, named "R" + RptId and
// captioned with its name, a separator and "设计报表..." (named "New") for the template manager. Every
// item goes to the form's PrintMenuClick. acPrint drops the menu down and, triggered itself (Ctrl+P),
// prints with the module's standard template (the first template when there is none by that name).
class PrintMenu : public QObject {
    Q_OBJECT
public:
    using ReportPrinter =
        std::function<bool(const printing::ReportTemplate& tpl, const printing::ReportInput& input,
                           bool preview, QWidget* parent)>;
    using ManagerRunner = std::function<void(TfrmReportEdit& manager)>;

    explicit PrintMenu(TfrmCommonBase* form);
    ~PrintMenu() override;

    QMenu* menu() const { return m_menu; }
    // The form's data, condition and standard template (see FormReport).
    FormReport& report() { return m_report; }

    // BuildPrintMenu: the module's standard template is made first when the form has a generator and the
    // module has none; then the menu is filled from M_Report.
    void build();
    // The base PrintWithTemplate: "New" runs the template manager and rebuilds the menu; a template item
    // loads its template, runs the form's BeforePrintReport and previews or prints it by the account
    // parameter PreView as it stands now. False when nothing was printed.
    bool printWithTemplate(QAction* item);
    // The item acPrint prints with: "标准样式", else the first template; nullptr when there is none.
    QAction* defaultItem() const;
    // The RptId of a template item, 0 for any other.
    static int rptIdOf(const QAction* item);

    // The seams to the printer and to the modal manager (tests record instead of blocking); an empty
    // function restores the real one.
    static void setReportPrinter(ReportPrinter printer);
    static void setManagerRunner(ManagerRunner runner);

private:
    void printDefault();
    void runManager();

    TfrmCommonBase* m_form;
    QMenu* m_menu;
    FormReport m_report;
};

} // namespace jxc
