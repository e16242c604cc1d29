/*
 * Implements the start-up callbacks with modal dialogs created on the stack for each call, gives
 * each one the shared connection where it needs it, and returns whether it was accepted. Every
 * step except the progress update first closes the upgrade's message form. upgradeProgress creates
 * that form on first use and then reuses it, so successive stages update one form.
 */
#include "DialogStartupUi.h"

#include "frmMessageForm.h"
#include "uAccount.h"
#include "uConnectToServer.h"
#include "uUserLogin.h"

namespace jxc {

DialogStartupUi::DialogStartupUi(QWidget* parent) : m_parent(parent) {}

DialogStartupUi::~DialogStartupUi() = default;

bool DialogStartupUi::askServerConnection() {
    endUpgradeProgress();
    TfrmConnectToServer dialog(m_parent);
    return dialog.exec() == QDialog::Accepted;
}

bool DialogStartupUi::chooseAccountSet(Connection& conn) {
    endUpgradeProgress();
    TfrmAccount dialog(m_parent);
    dialog.AssignConnection(&conn);
    return dialog.exec() == QDialog::Accepted;
}

bool DialogStartupUi::loginOperator(Connection& conn) {
    endUpgradeProgress();
    TfrmUserLogin dialog(m_parent);
    dialog.AssignConnection(&conn);
    return dialog.exec() == QDialog::Accepted;
}

void DialogStartupUi::upgradeProgress(int percent, const QString& text) {
    if (!m_upgrade) m_upgrade = std::make_unique<TfrmMessageForm>(m_parent);
    m_upgrade->showProgress(percent, text);
}

void DialogStartupUi::workingStateChanged() {
    endUpgradeProgress();
    // The handler is optional; when it is unset, the change only ends the upgrade form.
    if (m_stateChanged) m_stateChanged();
}

void DialogStartupUi::endUpgradeProgress() {
    m_upgrade.reset();
}

} // namespace jxc
