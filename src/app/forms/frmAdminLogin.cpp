/*
 * Reuses the operator login dialog for one database: the operator list and the check come from
 * that database's system managers, and the name box is locked.
 */
#include "frmAdminLogin.h"

#include <QComboBox>

namespace jxc {

TfrmAdminLogin::TfrmAdminLogin(const QString& dbName, QWidget* parent)
    : TfrmUserLogin(parent), m_dbName(dbName) {
    cmbUserName->setEnabled(false);
}

std::optional<QList<OperatorEntry>> TfrmAdminLogin::loadOperators(Connection& conn) {
    return SystemManagersOf(conn, m_dbName);
}

bool TfrmAdminLogin::login(Connection& conn, const QString& code, const QString&, const QString& password) {
    return AdminLogin(conn, m_dbName, code, password);
}

} // namespace jxc
