#include "DemoAccountSet.h"

#include "AccountRegistry.h"
#include "CreateAccountSet.h"
#include "ServerOps.h"
#include "Wait.h"

namespace jxc {

const QString kDemoAccSetName = QStringLiteral("演示帐套(标准版)");
const QString kDemoDbName = QStringLiteral("DemoSample01");

bool EnsureDemoAccountSet(Connection& conn) {
    if (!UseDatabase(conn, QStringLiteral("msdb"))) return false;
    AccountRegistry registry(conn);
    const auto usable = registry.countWithStatus(kEditionCode);
    if (!usable || *usable > 0) return false;
    if (registry.findByName(kDemoAccSetName) || conn.lastError().isError()) return false;
    if (registry.findByDbName(kDemoDbName) || conn.lastError().isError()) return false;
    if (DatabaseExists(conn, kDemoDbName)) return false;

    WaitScope wait(QStringLiteral("正在创建演示帐套，请销候..."));
    QString error;
    return MakeAccountSet(conn, kDemoAccSetName, kDemoDbName, true, {}, nullptr, &error);
}

} // namespace jxc
