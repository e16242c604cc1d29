/*
 * Creates the demo account set. MakeAccountSet builds and registers the set; then, with the set as
 * the current database, the company row and the optional registered bill loader fill it. Any
 * failure after the set is made removes its registry row and drops its database.
 * EnsureDemoAccountSet calls this only when the registry holds no row of this edition and no name,
 * database name or existing database would clash.
 */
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
    // A function-local static, so a loader registered through setDemoBillsLoader stays for the
    // life of the process. If it is left empty it is skipped, and the set gets no bills.
    static DemoBillsLoader loader;
    return loader;
}

} // namespace

void setDemoBillsLoader(DemoBillsLoader loader) {
    demoBillsLoader() = std::move(loader);
}

namespace {

// The company block printed on the demo set's bills.
bool fillDemoCompany(Connection& conn, int accSetId) {
    return conn.exec(
        QStringLiteral("INSERT INTO S_AccountInfo (AccountId, Status, CorpName, Address, Tel, LawPerson, "
                       "TaxNo, Bank, BankID) VALUES (:id, 1, :corp, :address, :tel, :person, :taxNo, "
                       ":bank, :bankId)"),
        {{QStringLiteral("id"), accSetId},
         {QStringLiteral("corp"), QStringLiteral("演示商贸有限公司")},
         {QStringLiteral("address"), QStringLiteral("城东工业园1号")},
         {QStringLiteral("tel"), QStringLiteral("0571-88886666")},
         {QStringLiteral("person"), QStringLiteral("张明")},
         {QStringLiteral("taxNo"), QStringLiteral("91330100MA2DEMO001")},
         {QStringLiteral("bank"), QStringLiteral("工商银行城东支行")},
         {QStringLiteral("bankId"), QStringLiteral("1202020509000012345")}});
}

} // namespace

bool MakeDemoAccountSet(Connection& conn, const QString& accSetName, const QString& dbName,
                        const ProgressFn& progress, int* newId, QString* error) {
    int accSetId = 0;
    if (!MakeAccountSet(conn, accSetName, dbName, true, progress, &accSetId, error)) return false;
    const DemoBillsLoader& loader = demoBillsLoader();
    QString reason;
    // If switching to the new set or inserting the company fails, the loader is not run and the
    // reason is the connection's last error.
    bool loaded = UseDatabase(conn, dbName) && fillDemoCompany(conn, accSetId);
    if (!loaded)
        reason = conn.lastError().description;
    else if (loader)
        loaded = loader(conn, &reason);
    // Switched back before the outcome is checked, so msdb is current on both the success and the
    // failure path.
    UseDatabase(conn, QStringLiteral("msdb"));
    if (loaded) {
        if (newId) *newId = accSetId;
        return true;
    }
    if (error) *error = reason;
    // A demo set whose bills could not all be entered would not agree with itself: none at all.
    AccountRegistry(conn).removeByName(accSetName);
    DropDatabase(conn, dbName);
    return false;
}

bool EnsureDemoAccountSet(Connection& conn) {
    if (!UseDatabase(conn, QStringLiteral("msdb"))) return false;
    AccountRegistry registry(conn);
    const auto usable = registry.countWithStatus(kEditionCode);
    // An absent count means the query failed. As with one or more usable sets, nothing is created.
    if (!usable || *usable > 0) return false;
    if (registry.findByName(kDemoAccSetName) || conn.lastError().isError()) return false;
    if (registry.findByDbName(kDemoDbName) || conn.lastError().isError()) return false;
    if (DatabaseExists(conn, kDemoDbName)) return false;

    WaitScope wait(QStringLiteral("正在创建演示帐套，请销候..."));
    return MakeDemoAccountSet(conn, kDemoAccSetName, kDemoDbName, {}, nullptr, nullptr);
}

} // namespace jxc
