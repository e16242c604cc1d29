/*
 * Upgrades an account set by building a complete new set beside it and leaving the old set's
 * structure as it was. UpgradeIntoNamedSet opens a second connection and the reference data,
 * clears staging sets left by crashed upgrades, and creates a staging database. fillUpgradedSet
 * then builds the newest schema there and, in one transaction, takes the reference system tables
 * and copies the old set's data through CopyAccountData. registerUpgradedSet gives the finished
 * staging set the new name and registry row under that name's lock. Any failure drops the staging
 * set. UpgradeIntoNewSet and MakeMajorUpgrade check or ask for the names and then hand over to
 * UpgradeIntoNamedSet.
 */
#include "MajorUpgrade.h"

#include "db/AccountRegistry.h"
#include "db/Backend.h"
#include "db/Connection.h"
#include "db/ConnectionConfig.h"
#include "db/CreateAccountSet.h"
#include "db/Messages.h"
#include "db/ReferenceData.h"
#include "db/DatabaseNames.h"
#include "db/ServerOps.h"
#include "db/StagingSets.h"
#include "framework/CommonUtils.h"

#include <QSqlRecord>

namespace jxc {

namespace {

// CopyAccountData reads S_Tables levels 0 through 8 only, so a table listed at any other RLevel is
// not copied.
constexpr int kLevels = 9;

// The system tables the new set takes from the reference data, in the order of their references.
const QStringList& referenceTables() {
    static const QStringList tables = {
        QStringLiteral("B_BillNo"),      QStringLiteral("S_Tables"), QStringLiteral("Q_QueryField"),
        QStringLiteral("Q_ModuleQuery"), QStringLiteral("S_VTable"), QStringLiteral("S_Right"),
        QStringLiteral("S_ModuleGroup"), QStringLiteral("S_Module"), QStringLiteral("S_ModuleGroupRight"),
        QStringLiteral("M_Report"),
    };
    return tables;
}

// Keeps a reason that is already set, so the first failure's message survives later calls. It
// fills the reason only when error is non-null and empty. It always returns false, so callers can
// write `return failWith(...)`.
bool failWith(Connection& conn, QString* error) {
    if (error && error->isEmpty()) *error = conn.lastError().description;
    return false;
}

// The old set's rows replace the new set's rows of the same key; the new set's other rows stay.
bool replaceMatchingRows(Connection& from, Connection& to, const QString& table, const QStringList& keys,
                         QString* error) {
    // A table missing from either set is skipped and counts as success.
    if (!from.tableExists(table) || !to.tableExists(table)) return true;
    QList<Params> keyValues;
    // Reads every key tuple of the old table into memory first. The deletes below then run on the
    // other connection, and no query on `from` is still open while they run.
    const bool read = from.readQuery(
        QStringLiteral("select %1 from %2").arg(keys.join(QLatin1Char(',')), table), {}, [&](QSqlQuery& q) {
            while (q.next()) {
                Params p;
                for (int i = 0; i < keys.size(); ++i)
                    p.insert(keys.at(i), q.value(i));
                keyValues << p;
            }
            return true;
        });
    if (!read) return failWith(from, error);
    QStringList match;
    for (const QString& k : keys)
        match << k + QStringLiteral("=:") + k;
    const QString remove =
        QStringLiteral("delete from %1 where %2").arg(table, match.join(QStringLiteral(" and ")));
    // Runs one delete per old row. A key the new set lacks deletes nothing. After the loop,
    // copying every old row cannot collide with a remaining new row on these keys.
    for (const Params& p : keyValues)
        if (!to.exec(remove, p)) return failWith(to, error);
    return CopyTableData(from, to, table, table, error);
}

bool takeReferenceTables(Connection& reference, Connection& to, QString* error) {
    const QStringList& tables = referenceTables();
    // Empties the tables in reverse list order and fills them in list order. Each table is
    // therefore emptied before, and filled after, the tables that come earlier in the list.
    for (auto it = tables.crbegin(); it != tables.crend(); ++it)
        if (!DeleteTableRows(to, *it)) return failWith(to, error);
    for (const QString& table : tables)
        if (!CopyTableData(reference, to, table, table, error)) return false;
    return true;
}

// The staging set made complete: the program's schema brought to the newest, the reference data's
// system tables and the old set's data, the copy in one transaction.
bool fillUpgradedSet(Connection& from, Connection& target, const QString& staging, ReferenceData& reference,
                     const AccountSchema& schema, const ProgressFn& progress, QString* why) {
    // Switching to the staging database, creating the schema, loading system data and upgrading
    // the schema all run before the transaction and outside it. A failure here still leaves the
    // staging database for the caller to drop.
    if (!UseDatabase(target, staging) || !createAccountSchema(target) || !loadSystemData(target) ||
        !schema.upgradeAccountSchema(target))
        return failWith(target, why);
    // Lifts the timeout for the long copy. Both the scope and the transaction end when the
    // function returns.
    Connection::NoTimeoutScope noTimeout(target);
    Transaction tx(target);
    // The steps short-circuit in order: the reference tables first, then the old set's data, then
    // the commit. A false from any step skips the commit.
    const bool ok = tx.isActive() && takeReferenceTables(reference.connection(), target, why) &&
                    CopyAccountData(
                        from, target,
                        [&](const QString& table) {
                            // Progress stays at 50 for every table; only the table name changes.
                            // MakeMajorUpgrade reports 100 at the end.
                            reportProgress(progress, 50, QStringLiteral("正在升级：") + table);
                        },
                        why) &&
                    tx.commit();
    // A step that already wrote a reason keeps it. Otherwise the target's last error becomes the
    // reason.
    return ok || failWith(target, why);
}

// The complete staging set takes the new set's name and registry row. The names are checked again under
// the new name's lock: another upgrade or creation may have taken them meanwhile.
bool registerUpgradedSet(Connection& target, const QString& staging, const NewSetNames& names, QString* why) {
    // The connection moves off the staging database to msdb before taking the lock, running the
    // checks and doing the rename.
    if (!UseDatabase(target, QStringLiteral("msdb"))) return failWith(target, why);
    // This writes *why without a null check. Both callers pass a local string.
    if (!target.lockSetExclusive(names.dbName)) {
        *why = QStringLiteral("帐套正在被其他用户使用");
        return false;
    }
    AccountRegistry registry(target);
    const auto taken = registry.findByNameOrDbName(names.accSetName, names.dbName);
    // An empty result together with an error flag is a failed lookup, not a free name.
    if (!taken && target.lastError().isError()) return failWith(target, why);
    if (taken || DatabaseExists(target, names.dbName)) {
        *why = QStringLiteral("已存在相同的帐套名或者数据库名!");
        return false;
    }
    if (!target.backend().replaceDatabase(staging, physicalDatabaseName(names.dbName)))
        return failWith(target, why);
    // If the registry row fails, the renamed database is dropped, so no unregistered set remains.
    // failWith runs first so the reason is the insert's error and not the drop's.
    if (!registry.insert(names.accSetName, names.dbName, GetMasterDataPath(target), kEditionCode, false)) {
        failWith(target, why);
        DropDatabase(target, names.dbName);
        return false;
    }
    return true;
}

} // namespace

bool CopyAccountData(Connection& from, Connection& to, const std::function<void(const QString&)>& onTable,
                     QString* error) {
    // Empties the new set's rows of these five tables before anything is copied, so only the old
    // set's rows end up there.
    for (const char* table : {"B_PayType", "B_Bank", "B_SIOType", "B_Operator", "B_IEType"})
        if (!DeleteTableRows(to, QString::fromLatin1(table))) return failWith(to, error);

    // The old set's list of tables, read only: the three it may lack join level 1 in memory.
    QList<QStringList> levels(kLevels);
    // Names are kept in lower case so the check below ignores case. An old list entry "b_paytype"
    // stops B_PayType from being added a second time.
    QStringList listed;
    for (int level = 0; level < kLevels; ++level) {
        const bool ok = from.readQuery(
            QStringLiteral(
                "select TableName from S_Tables where RLevel=:RLevel and TableType<2 order by TableName"),
            {{QStringLiteral("RLevel"), level}}, [&](QSqlQuery& q) {
                while (q.next()) {
                    levels[level] << q.value(0).toString();
                    listed << q.value(0).toString().toLower();
                }
                return true;
            });
        if (!ok) return failWith(from, error);
    }
    // Missing tables are appended to level 1 after that level's listed tables, and are copied in
    // that position.
    for (const char* table : {"B_PayType", "B_Operator", "B_SIOType"})
        if (!listed.contains(QString::fromLatin1(table).toLower())) levels[1] << QString::fromLatin1(table);

    // Copies level 0 first, then each later level in turn. Within a level, tables go in the
    // query's TableName order.
    for (const QStringList& tables : levels) {
        for (const QString& table : tables) {
            if (onTable) onTable(table);
            if (!CopyTableData(from, to, table, table, error)) return false;
        }
    }
    const QList<QPair<QString, QStringList>> ownRows = {
        {QStringLiteral("S_AccountInfo"), {QStringLiteral("AccountId")}},
        {QStringLiteral("B_BillNo"), {QStringLiteral("BillID")}},
        {QStringLiteral("B_PriceLevel"), {QStringLiteral("LID")}},
        {QStringLiteral("M_Report"), {QStringLiteral("ModuleId"), QStringLiteral("RptName")}},
    };
    // Runs after all levels are copied. Each table is reported through onTable like the others and
    // replaced by key rather than emptied.
    for (const auto& [table, keys] : ownRows) {
        if (onTable) onTable(table);
        if (!replaceMatchingRows(from, to, table, keys, error)) return false;
    }
    return true;
}

bool UpgradeIntoNamedSet(Connection& conn, const NewSetNames& names, const QString& referenceFolder,
                         const AccountSchema& schema, const ProgressFn& progress, QString* error) {
    QString why;
    const QString oldDb = conn.currentDatabase();
    bool ok = false;
    {
        Connection target;
        ReferenceData reference(referenceFolder, schema);
        QString staging;
        if (!OpenServerConnection(target, conn.settings(), QStringLiteral("msdb"))) {
            why = QStringLiteral("创建与新建数据库连接失败！");
        } else if (!reference.open()) {
            why = reference.error();
        } else {
            ClearStaleStagingSets(target);
            // An empty name means creation failed. The reason is taken from the target's last
            // error.
            staging = CreateStagingDatabase(target, kUpgradeStagingPrefix);
            if (staging.isEmpty()) why = target.lastError().description;
        }
        // With no staging name, one of the branches above has already set why.
        if (!staging.isEmpty()) {
            // The set is registered only after it is completely filled.
            ok = fillUpgradedSet(conn, target, staging, reference, schema, progress, &why) &&
                 registerUpgradedSet(target, staging, names, &why);
            // Moves the target off the staging database. The staging database can then be dropped
            // on failure, and the connection ends in msdb.
            UseDatabase(target, QStringLiteral("msdb"));
            if (!ok) DropStagingDatabase(target, staging);
        }
        // The connection's end releases the staging set's and the new set's locks.
    }
    // Restores the caller's current database whether the upgrade succeeded or failed.
    UseDatabase(conn, oldDb);
    // On success this writes an empty reason.
    if (error) *error = why;
    return ok;
}

std::optional<QString> UpgradeIntoNewSet(Connection& conn, const QString& accSetName, const QString& dbName,
                                         const QString& referenceFolder, const AccountSchema& schema,
                                         const ProgressFn& progress, QString* error) {
    const QString oldDb = conn.currentDatabase();
    // The name check may switch conn's current database, so the old one is put back at once.
    const CreateAccountSetResult checked = CheckNewAccountSetNames(conn, accSetName, dbName);
    UseDatabase(conn, oldDb);
    if (!checked.ok) {
        if (error) *error = checked.error;
        return std::nullopt;
    }
    // Passes the names as the check returned them, and returns that checked DBName.
    if (!UpgradeIntoNamedSet(conn, {checked.accSetName, checked.dbName}, referenceFolder, schema, progress,
                             error))
        return std::nullopt;
    return checked.dbName;
}

// The returned callable ignores its two double arguments. It returns kVersionCheckFailed when no
// names are given or the upgrade fails, and kVersionUpgraded otherwise.
MajorUpgradeFn MakeMajorUpgrade(std::function<std::optional<NewSetNames>(Connection&)> chooseNames,
                                QString referenceFolder, ProgressFn progress, AccountSchema schema) {
    return [chooseNames = std::move(chooseNames), referenceFolder = std::move(referenceFolder),
            progress = std::move(progress), schema = std::move(schema)](Connection& conn, double, double) {
        const QString failed = QStringLiteral("升级帐套失败！失败原因：");
        ShowMsg(
            QStringLiteral("为了数据安全，系统要求新建一个帐套作为升级后的帐套，\n旧帐套的数据结构保持不变。"
                           "升级成功后请使用新帐套。"));
        const QString oldDb = conn.currentDatabase();
        const std::optional<NewSetNames> names = chooseNames(conn);
        // chooseNames may leave another database current on conn, so the old set is made current
        // again before the upgrade reads it.
        UseDatabase(conn, oldDb);
        if (!names) {
            ShowMsg(failed + QStringLiteral("未创建升级帐套。"), MsgKind::Error);
            return kVersionCheckFailed;
        }
        // An empty folder is resolved on each call from the connection's settings and the located
        // configuration.
        const QString folder = referenceFolder.isEmpty()
                                   ? ReferenceData::folderFor(conn.settings(), LocateConnectionConfig())
                                   : referenceFolder;
        QString why;
        if (!UpgradeIntoNamedSet(conn, *names, folder, schema, progress, &why)) {
            ShowMsg(failed + why, MsgKind::Error);
            return kVersionCheckFailed;
        }
        reportProgress(progress, 100);
        return kVersionUpgraded;
    };
}

} // namespace jxc
