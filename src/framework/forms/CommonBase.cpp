/*
 * Gives every form its shared behaviour by handing each part to a helper it owns: FormCore holds
 * the connection, module data and rights, and PrintMenu holds the print templates and report. The
 * dialog's show and close events are routed into FormCore so that InitForm runs on showing and the
 * closing step runs before the dialog ends.
 */
#include "CommonBase.h"

#include "DBGrid.h"
#include "PrintMenu.h"

#include "framework/BillNumbering.h"
#include "framework/DataDictionary.h"

#include <QShowEvent>

namespace jxc {

TfrmCommonBase::TfrmCommonBase(QWidget* parent)
    : TfrmBase(parent), m_core(new FormCore(this)), m_print(new PrintMenu(this)) {}

TfrmCommonBase::~TfrmCommonBase() = default;

void TfrmCommonBase::LoadGridColumns(QAbstractItemView* grid, const QString& viewId) {
    auto* dbGrid = qobject_cast<DBGrid*>(grid);
    ViewColumns columns;
    // Any failure, whether no DBGrid, no connection or an unreadable dictionary, leaves the grid's
    // columns untouched.
    if (dbGrid && connection() && jxc::LoadGridColumns(*connection(), viewId, columns))
        dbGrid->setColumns(columns);
}

bool TfrmCommonBase::SaveGridColumns(DBGrid* grid, const QString& viewId) {
    return grid && connection() && jxc::SaveGridColumns(*connection(), viewId, grid->columns());
}

void TfrmCommonBase::PrintWithTemplate(QAction* menuItem) {
    m_print->printWithTemplate(menuItem);
}

void TfrmCommonBase::PrintMenuClick(QAction* menuItem) {
    PrintWithTemplate(menuItem);
}

void TfrmCommonBase::BeforePrintReport() {}

void TfrmCommonBase::BuildPrintMenu() {
    m_print->build();
}

QMenu* TfrmCommonBase::ppmPrint() const {
    return m_print->menu();
}

FormReport& TfrmCommonBase::report() const {
    return m_print->report();
}

void TfrmCommonBase::ApplyRights() {
    m_core->applyRightsBase();
}

void TfrmCommonBase::InitForm() {
    m_core->initFormBase([this] { ApplyRights(); });
}

QString TfrmCommonBase::NewBillNo(const QString& billId) {
    return connection() ? jxc::NewBillNo(*connection(), billId) : QString();
}

void TfrmCommonBase::showEvent(QShowEvent* event) {
    TfrmBase::showEvent(event);
    // Spontaneous shows, such as restoring from minimised, do not start the initialisation
    // sequence again.
    if (!event->spontaneous()) m_core->showSequence([this] { InitForm(); });
}

void TfrmCommonBase::done(int result) {
    // The core's closing step runs before the base ends the dialog, so it still sees the open
    // form.
    m_core->closeStep();
    TfrmBase::done(result);
}

} // namespace jxc
