#include "DemoAccountSet.h"

#include "AccountRegistry.h"
#include "CreateAccountSet.h"
#include "ServerOps.h"
#include "Wait.h"

namespace jxc {

const QString kDemoAccSetName = QStringLiteral("演示帐套(标准版)");
const QString kDemoDbName = QStringLiteral("DemoSample01");

namespace {

DemoBillsLoader& demoBillsLoader() {
    static DemoBillsLoader loader;
    return loader;
}

} // namespace

void setDemoBillsLoader(DemoBillsLoader loader) {
    demoBillsLoader() = std::move(loader);
}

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
    if (!MakeAccountSet(conn, kDemoAccSetName, kDemoDbName, true, {}, nullptr, &error)) return false;
    const DemoBillsLoader& loader = demoBillsLoader();
    if (!loader) return true;
    const bool loaded = UseDatabase(conn, kDemoDbName) && loader(conn);
    UseDatabase(conn, QStringLiteral("msdb"));
    if (loaded) return true;
    // A demo set whose bills could not all be entered would not agree with itself: none at all.
    AccountRegistry(conn).removeByName(kDemoAccSetName);
    DropDatabase(conn, kDemoDbName);
    return false;
}

} // namespace jxc
