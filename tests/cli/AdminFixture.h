#pragma once

#include "TestBackends.h"
#include "cli/AdminCommands.h"
#include "db/ConnectionConfig.h"
#include "db/CreateAccountSet.h"
#include "db/ServerOps.h"

#include <QTextStream>

namespace jxc::test {

struct AdminRun {
    int status = -1;
    QString out;
    QString err;
};

// jxc-admin on a fresh server of the backend, through a Connection.ini of its own.
class AdminTest : public BackendTest {
protected:
    void SetUp() override {
        BackendTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        m_config = m_dir.filePath("Connection.ini");
        ConnectionConfig config = ConnectionConfig::fromSettings(m_settings);
        ASSERT_TRUE(WriteConnectionConfig(config, m_config, nullptr));
    }
    AdminRun admin(QStringList args) {
        args.prepend(m_config);
        args.prepend("--config");
        AdminRun r;
        QTextStream out(&r.out), err(&r.err);
        r.status = jxc::cli::runAdmin(args, out, err);
        out.flush();
        err.flush();
        return r;
    }
    // A set "d1" with the demo master data and no bills, to work on (create-set --demo adds the demo's
    // bills, which would move every figure a test starts from).
    void makeSet() {
        const AdminRun r = admin({"sets"}); // the registry
        ASSERT_EQ(r.status, 0) << r.err.toStdString();
        QString why;
        ASSERT_TRUE(MakeAccountSet(*m_conn, "一号", "d1", true, {}, nullptr, &why)) << why.toStdString();
        ASSERT_TRUE(UseDatabase(*m_conn, "d1")) << m_conn->lastError().description.toStdString();
    }
    int count(const QString& sql) { return m_conn->scalar(sql).toInt(); }

    QString m_config;
};

} // namespace jxc::test
