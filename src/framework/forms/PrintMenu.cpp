/*
 * Drives the drop-down menu of saved report templates on the acPrint action. build() refills the
 * menu from the module's ReportTemplates store, first saving the form's standard template when it
 * has one, and ends with a design item. Menu picks go to the form's PrintMenuClick. printDefault
 * rebuilds and picks the standard template, or else the first one. printWithTemplate prepares the
 * chosen template and prints through either a process-wide replaceable printer or printReport, and
 * the report manager runs modally with a rebuild afterwards.
 */
#include "PrintMenu.h"

#include "CommonBase.h"
#include "db/Connection.h"
#include "db/Messages.h"
#include "db/WorkingState.h"
#include "framework/ReportTemplates.h"
#include "frmReportEdit.h"
#include "printing/DefaultTemplates.h"
#include "printing/TemplateSerializer.h"
#include "printing/forms/PrintReport.h"

#include <QAction>
#include <QCursor>
#include <QMenu>

namespace jxc {

namespace {

const QString kNewItem = QStringLiteral("New");

// Function-local statics hold the printer and manager hooks shared by every PrintMenu; an empty
// hook means the built-in path is used.
PrintMenu::ReportPrinter& reportPrinter() {
    static PrintMenu::ReportPrinter printer;
    return printer;
}

PrintMenu::ManagerRunner& managerRunner() {
    static PrintMenu::ManagerRunner runner;
    return runner;
}

} // namespace

PrintMenu::PrintMenu(TfrmCommonBase* form) : QObject(form), m_form(form), m_menu(new QMenu(form)) {
    m_menu->setObjectName(QStringLiteral("ppmPrint"));
    connect(m_menu, &QMenu::triggered, this, [this](QAction* item) {
        // Separator clicks are ignored; every other item, the design item included, goes through
        // the form.
        if (!item->isSeparator()) m_form->PrintMenuClick(item);
    });
    if (QAction* print = form->action(QStringLiteral("acPrint"))) {
        print->setMenu(m_menu);
        connect(print, &QAction::triggered, this, &PrintMenu::printDefault);
    }
}

PrintMenu::~PrintMenu() = default;

void PrintMenu::setReportPrinter(ReportPrinter printer) {
    reportPrinter() = std::move(printer);
}

void PrintMenu::setManagerRunner(ManagerRunner runner) {
    managerRunner() = std::move(runner);
}

int PrintMenu::rptIdOf(const QAction* item) {
    const QString name = item ? item->objectName() : QString();
    // Template items are named "R" plus the id, e.g. "R12" gives 12; any other name, or a
    // non-numeric tail, gives 0.
    if (!name.startsWith(u'R')) return 0;
    bool ok = false;
    const int id = name.mid(1).toInt(&ok);
    return ok ? id : 0;
}

void PrintMenu::build() {
    m_menu->clear();
    if (Connection* conn = m_form->connection()) {
        ReportTemplates store(*conn, m_form->moduleCode());
        // The standard template is saved on every build; a failure is reported, but the listing
        // still goes ahead.
        if (m_report.standardTemplate() &&
            !store.ensureStandard(printing::TemplateSerializer::save(m_report.standardTemplate()())))
            ShowMsg(conn->lastError().description, MsgKind::Error);
        const auto rows = store.list();
        if (!rows) ShowMsg(conn->lastError().description, MsgKind::Error);
        // A failed listing leaves only the separator and the design item.
        for (const ReportTemplateRow& row : rows.value_or(QList<ReportTemplateRow>())) {
            QAction* item = m_menu->addAction(row.rptName);
            item->setObjectName(QStringLiteral("R%1").arg(row.rptId));
        }
    }
    m_menu->addSeparator(); // a text would make some styles draw it as a captioned section
    m_menu->addAction(QStringLiteral("设计报表..."))->setObjectName(kNewItem);
}

QAction* PrintMenu::defaultItem() const {
    QAction* first = nullptr;
    for (QAction* item : m_menu->actions()) {
        if (rptIdOf(item) == 0) continue;
        // The standard template wins wherever it sits; otherwise the first template item is used,
        // and nullptr when there is none.
        if (item->text() == printing::DefaultTemplates::kStandardName) return item;
        if (!first) first = item;
    }
    return first;
}

bool PrintMenu::printWithTemplate(QAction* item) {
    if (!item) return false;
    if (item->objectName() == kNewItem) {
        runManager();
        // The design item opens the manager and reports that nothing was printed.
        return false;
    }
    const int rptId = rptIdOf(item);
    Connection* conn = m_form->connection();
    // An rptId of 0 marks an item that is not a template.
    if (rptId == 0 || !conn || !m_report.prepare(*conn, rptId)) return false;
    // The form's hook runs only after prepare has succeeded, just before printing.
    m_form->BeforePrintReport();
    const bool preview = workingState().preview;
    const ReportPrinter& printer = reportPrinter();
    return printer ? printer(m_report.tpl(), m_report.input(), preview, m_form)
                   : printing::printReport(m_report.tpl(), m_report.input(), preview, m_form);
}

void PrintMenu::printDefault() {
    build();
    if (QAction* item = defaultItem())
        m_form->PrintMenuClick(item);
    else
        m_menu->popup(QCursor::pos());
}

void PrintMenu::runManager() {
    {
        TfrmReportEdit manager(m_form);
        manager.setModuleCode(m_form->moduleCode());
        manager.AssignConnection(m_form->connection());
        manager.setReportInput(m_report.dataInput());
        if (managerRunner())
            managerRunner()(manager);
        else
            manager.exec();
    }
    build();
}

} // namespace jxc
