#pragma once

#include "uUserLogin.h"

namespace jxc {

// The administrator's login before a set is deleted: only that set's system managers, fixed on the first.
class TfrmAdminLogin : public TfrmUserLogin {
    Q_OBJECT
public:
    explicit TfrmAdminLogin(const QString& dbName, QWidget* parent = nullptr);

protected:
    std::optional<QList<OperatorEntry>> loadOperators(Connection& conn) override;
    bool login(Connection& conn, const QString& code, const QString& name, const QString& password) override;

private:
    QString m_dbName;
};

} // namespace jxc
