/*
 * Creates a new account set in three stages: checking the names, making and filling the database,
 * and registering it in msdb. CheckNewAccountSetNames reports each refusal to the user through
 * ShowMsg and records which entry it concerns. MakeAccountSet does the work without messages and
 * drops the new database again when any step fails. CreateAccountSet runs the check and then the
 * making, reporting progress at 0, 30, 90 and 100.
 */
#include "CreateAccountSet.h"

#include "AccountRegistry.h"
#include "AccountSchema.h"
#include "DatabaseNames.h"
#include "DemoAccountSet.h"
#include "Messages.h"
#include "ServerOps.h"

namespace jxc {

namespace {

// The message refusing a database name, or empty when the name may be used.
QString databaseNameRefusal(const QString& dbName) {
    // The checks run in order and the first refusal is the one returned: empty, leading digit,
    // reserved or staging name, then the character rule. For example, "9shop" is refused for its
    // digit before the character rule is tried.
    if (dbName.isEmpty()) return QStringLiteral("请输入数据库名!  ");
    if (dbName.at(0) >= QLatin1Char('0') && dbName.at(0) <= QLatin1Char('9'))
        return QStringLiteral("数据库名的第一个字符不能为数字!  ");
    if (isReservedDatabaseName(dbName) || isStagingDatabaseName(dbName))
        return QStringLiteral("数据库名“%1”是系统保留的名称，请换一个!  ").arg(dbName);
    if (!isValidDatabaseName(dbName))
        return QStringLiteral("数据库名只能由英文字母、数字和下划线组成，以字母开头，最长63个字符!  ");
    return QString();
}

} // namespace

bool MakeAccountSet(Connection& conn, const QString& accSetName, const QString& dbName, bool withDemoData,
                    const ProgressFn& progress, int* newId, QString* error) {
    // Copies the connection's last error into *error. It is called before the clean-up below, so
    // the reason is that of the step that failed, not of the drop.
    auto reason = [&] {
        if (error) *error = conn.lastError().description;
        return false;
    };
    if (!CreateDatabase(conn, dbName)) {
        // CreateDatabase can fail without recording an error; a fixed message naming the database
        // is used then.
        if (error)
            *error = conn.lastError().isError() ? conn.lastError().description
                                                : QStringLiteral("不能创建数据库“%1”").arg(dbName);
        return false;
    }
    // The steps stop at the first one that fails. Demo data is loaded only when asked, after the
    // schema and the system data.
    bool ok = UseDatabase(conn, dbName) && createAccountSchema(conn) && loadSystemData(conn) &&
              (!withDemoData || loadDemoData(conn));
    if (ok) {
        reportProgress(progress, 90);
        // The registry row is written while msdb is current, and *newId receives the id of the new
        // row.
        ok = UseDatabase(conn, QStringLiteral("msdb")) &&
             AccountRegistry(conn).insert(accSetName, dbName, GetMasterDataPath(conn), kEditionCode, false,
                                          newId);
    }
    if (ok) return true;
    reason();
    // The clean-up switches to msdb first, so the connection no longer has the new database
    // selected when it drops it. Neither step's failure is reported; *error already holds the
    // first reason.
    UseDatabase(conn, QStringLiteral("msdb"));
    DropDatabase(conn, dbName);
    return false;
}

CreateAccountSetResult CheckNewAccountSetNames(Connection& conn, const QString& accSetName, const QString& dbName) {
    CreateAccountSetResult r;
    r.accSetName = accSetName.trimmed();
    r.dbName = dbName.trimmed();
    // Shows the message, marks the entry to focus and keeps the trimmed text as the error. The
    // returned result has ok false.
    auto refuse = [&](const QString& text, CreateField field) {
        ShowMsg(text);
        r.refused = field;
        r.error = text.trimmed();
        return r;
    };
    const QString nameRefusal = databaseNameRefusal(r.dbName);
    if (!nameRefusal.isEmpty()) return refuse(nameRefusal, CreateField::DbName);
    // An empty set name could not be told apart in the chooser.
    if (r.accSetName.isEmpty()) return refuse(QStringLiteral("请输入帐套名!  "), CreateField::AccSetName);
    if (!UseDatabase(conn, QStringLiteral("msdb")))
        return refuse(QStringLiteral("不能连接到MSDB数据库!  "), CreateField::None);
    // An empty result can mean either no matching row or a failed query; the connection's last
    // error tells the two apart.
    const auto taken = AccountRegistry(conn).findByNameOrDbName(r.accSetName, r.dbName);
    if (!taken && conn.lastError().isError())
        return refuse(QStringLiteral("不能连接到MSDB数据库!  "), CreateField::None);
    // A database of that name without a registry row is somebody's data too: never reused.
    if (taken || DatabaseExists(conn, r.dbName))
        return refuse(QStringLiteral("已存在相同的帐套名或者数据库名!  "), CreateField::AccSetName);
    r.ok = true;
    return r;
}

CreateAccountSetResult CreateAccountSet(Connection& conn, const QString& accSetName, const QString& dbName,
                                        const ProgressFn& progress, bool withDemoData) {
    reportProgress(progress, 0);
    CreateAccountSetResult r = CheckNewAccountSetNames(conn, accSetName, dbName);
    if (!r.ok) return r;
    // Reset after the checks, so every early return below reports failure.
    r.ok = false;
    reportProgress(progress, 30);
    // With demo data the whole demo maker builds the set instead of MakeAccountSet, whose flag
    // adds the demo master data only.
    const bool made = withDemoData
                          ? MakeDemoAccountSet(conn, r.accSetName, r.dbName, progress, &r.accSetId, &r.error)
                          : MakeAccountSet(conn, r.accSetName, r.dbName, false, progress, &r.accSetId, &r.error);
    if (!made) {
        // The detailed reason stays in r.error; the user sees only the general failure message.
        ShowMsg(QStringLiteral("创建帐套失败！ "));
        return r;
    }
    r.ok = true;
    reportProgress(progress, 100);
    ShowMsg(QStringLiteral("恭喜您! 创建帐套成功。 "));
    return r;
}

} // namespace jxc
