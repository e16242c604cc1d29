/*
 * List form of the set's operators, built on the base-data form with print and search hidden and
 * the spare tool button turned into "授权". New and edit open the operator dialog, then reopen the
 * list and move to the saved operator. Edit, delete and grant first ask OperatorAdmin whether the
 * row may be touched. Runner hooks kept in function-local statics replace the modal exec of the
 * two dialogs whenever they are set.
 */
#include "TfrmOperator.h"

#include "TfrmOperatorDetail.h"
#include "TfrmSetRight.h"

#include "admin/OperatorAdmin.h"
#include "db/Connection.h"
#include "db/WorkingState.h"
#include "framework/forms/DBGrid.h"

#include <QAction>
#include <QToolBar>
#include <QToolButton>

namespace jxc {

namespace {

// One runner is shared by every instance. Setting it affects all later forms until an empty
// function is set back.
TfrmOperator::DetailRunner& detailRunner() {
    static TfrmOperator::DetailRunner runner;
    return runner;
}

TfrmOperator::RightsRunner& rightsRunner() {
    static TfrmOperator::RightsRunner runner;
    return runner;
}

} // namespace

TfrmOperator::TfrmOperator(QWidget* parent) : TfrmBaseDataBase(parent) {
    setObjectName(QStringLiteral("TfrmOperator"));
    setModuleCode(kOperatorModule);
    setViewId(kOperatorModule);
    if (QAction* print = action(QStringLiteral("acPrint"))) print->setVisible(false);
    // "授权" takes the place of the search.
    if (QAction* search = action(QStringLiteral("acSearch"))) search->setVisible(false);
    // The spare button is relabelled and renamed to take the search's place.
    tbAA()->setText(QStringLiteral("授权"));
    tbAA()->setObjectName(QStringLiteral("tbRight"));
    // The spare button sits on the tool bar through its action: that is what shows it.
    for (QAction* a : tlbFunction()->actions())
        if (tlbFunction()->widgetForAction(a) == tbAA()) a->setVisible(true);
    connect(tbAA(), &QToolButton::clicked, this, &TfrmOperator::tbRightClick);
}

void TfrmOperator::setDetailRunner(DetailRunner runner) {
    detailRunner() = std::move(runner);
}

void TfrmOperator::setRightsRunner(RightsRunner runner) {
    rightsRunner() = std::move(runner);
}

void TfrmOperator::ApplyRights() {
    // When the check fails, NoRight is flagged and the close is queued, so it runs after this call
    // returns; the base ApplyRights is skipped. With no connection, the base method runs as usual.
    if (connection() && !RequireOperatorManager(*connection(), workingState().operatorCode)) {
        core().NoRight = true;
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
        return;
    }
    TfrmBaseDataBase::ApplyRights();
}

QString TfrmOperator::currentCode() {
    // An empty code means there is no current row, and every caller stops on it.
    if (!qryBaseData().Active() || qryBaseData().IsEmpty()) return {};
    currentKey();
    return qryBaseData().FieldValues(QStringLiteral("Code")).toString();
}

void TfrmOperator::runDetail(int operatorId) {
    TfrmOperatorDetail dialog(this);
    dialog.AssignConnection(connection());
    dialog.OperatorId = operatorId;
    // With a runner set, the runner drives the dialog and the dialog's result decides. Otherwise
    // it is shown modally.
    const bool saved = detailRunner() ? (detailRunner()(dialog), dialog.result() == QDialog::Accepted)
                                      : dialog.exec() == QDialog::Accepted;
    if (saved) {
        // The dialog's OperatorId was set from the save, so even a new operator is located after
        // the reopen.
        OpenList();
        qryBaseData().Locate(KeyField, dialog.OperatorId);
    }
}

void TfrmOperator::acNewExecute() {
    // Id 0 opens the dialog for a new operator.
    if (connection()) runDetail(0);
}

void TfrmOperator::acEditExecute() {
    const QString code = currentCode();
    if (code.isEmpty() || !MayEditOperator(*connection(), code)) return;
    runDetail(currentKey().toInt());
}

void TfrmOperator::gdBaseDataDblClick() {
    acEditExecute();
}

void TfrmOperator::acDelExecute() {
    if (currentCode().isEmpty()) return;
    // The list is reopened only when the delete really removed the row.
    if (DeleteOperator(*connection(), currentKey().toInt()) == DeleteOutcome::Deleted) reopenAfterDelete();
}

void TfrmOperator::tbRightClick() {
    const QString code = currentCode();
    if (code.isEmpty() || !MayGrantOperator(*connection(), code)) return;
    // The rights dialog gets the current row's code and name.
    TfrmSetRight dialog(code, qryBaseData().FieldValues(QStringLiteral("Name")).toString(), this);
    dialog.AssignConnection(connection());
    if (rightsRunner())
        rightsRunner()(dialog);
    else
        dialog.exec();
}

} // namespace jxc
