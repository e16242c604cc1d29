#pragma once

#include "TestBackends.h"

namespace jxc::test {

// A test on either backend with a fresh account set "t1" (latest schema and its system data) made
// current on m_conn, and registered in msdb.AccountSet so the registry knows it.
class AccountSetTest : public BackendTest {
protected:
    void SetUp() override;
    // Runs a statement that must succeed.
    void run(const QString& sql, const Params& params = {});
    // The first column of the first row as an integer (0 when there is no row).
    int count(const QString& sql, const Params& params = {});
    // A further operator with an empty password (OperatorId 2, 3 ... in the order added).
    void addOperator(const QString& code, const QString& name, bool sysManager = false);
    // What the bill tests enter bills against: stores 01 and 02, suppliers S01 and S02, the salesman
    // E01 and the goods G01, G02 and G03 (ids 1, 2, ...).
    void addBillMasterData();
    std::string error() const { return m_conn->lastError().description.toStdString(); }

    int m_accSetId = 0;
};

} // namespace jxc::test
