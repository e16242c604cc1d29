#include "MajorUpgrade.h"

#include "db/AccountRegistry.h"
#include "db/Connection.h"
#include "db/ConnectionConfig.h"
#include "db/CreateAccountSet.h"
#include "db/Messages.h"
#include "db/ReferenceData.h"
#include "db/ServerOps.h"
#include "framework/CommonUtils.h"

#include <QSqlRecord>

namespace jxc {

namespace {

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

bool failWith(Connection& conn, QString* error) {
    if (error && error->isEmpty()) *error = conn.lastError().description;
    return false;
}

// The old set's rows replace the new set's rows of the same key; the new set's other rows stay.
bool replaceMatchingRows(Connection& from, Connection& to, const QString& table, const QStringList& keys,
                         QString* error) {
    if (!from.tableExists(table) || !to.tableExists(table)) return true;
    QList<Params> keyValues;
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
    for (const Params& p : keyValues)
        if (!to.exec(remove, p)) return failWith(to, error);
    return CopyTableData(from, to, table, table, error);
}

bool takeReferenceTables(Connection& reference, Connection& to, QString* error) {
    const QStringList& tables = referenceTables();
    for (auto it = tables.crbegin(); it != tables.crend(); ++it)
        if (!DeleteTableRows(to, *it)) return failWith(to, error);
    for (const QString& table : tables)
        if (!CopyTableData(reference, to, table, table, error)) return false;
    return true;
}

void dropCreatedSet(Connection& conn, const CreatedSet& created) {
    UseDatabase(conn, QStringLiteral("msdb"));
    if (DropDatabase(conn, created.dbName))
        AccountRegistry(conn).removeByName(created.accSetName);
    else
        ShowMsg(QStringLiteral("删除帐套失败！ 可能原因：可能有人在使用该帐套。"));
}

} // namespace

bool CopyAccountData(Connection& from, Connection& to, const std::function<void(const QString&)>& onTable,
                     QString* error) {
    for (const char* table : {"B_PayType", "B_Bank", "B_SIOType", "B_Operator", "B_IEType"})
        if (!DeleteTableRows(to, QString::fromLatin1(table))) return failWith(to, error);

    // The old set's list of tables, read only: the three it may lack join level 1 in memory.
    QList<QStringList> levels(kLevels);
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
    for (const char* table : {"B_PayType", "B_Operator", "B_SIOType"})
        if (!listed.contains(QString::fromLatin1(table).toLower())) levels[1] << QString::fromLatin1(table);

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
    for (const auto& [table, keys] : ownRows) {
        if (onTable) onTable(table);
        if (!replaceMatchingRows(from, to, table, keys, error)) return false;
    }
    return true;
}

bool UpgradeIntoCreatedSet(Connection& conn, const CreatedSet& created, const QString& referenceFolder,
                           const AccountSchema& schema, const ProgressFn& progress, QString* error) {
    QString why;
    const QString oldDb = conn.currentDatabase();
    bool ok = false;
    {
        Connection target;
        ReferenceData reference(referenceFolder, schema);
        if (!OpenServerConnection(target, conn.settings(), created.dbName)) {
            why = QStringLiteral("创建与新建数据库连接失败！");
        } else if (!reference.open()) {
            why = reference.error();
        } else if (!schema.upgradeAccountSchema(target)) {
            why = target.lastError().description;
        } else {
            Connection::NoTimeoutScope noTimeout(target);
            Transaction tx(target);
            ok = tx.isActive() && takeReferenceTables(reference.connection(), target, &why) &&
                 CopyAccountData(
                     conn, target,
                     [&](const QString& table) {
                         reportProgress(progress, 50, QStringLiteral("正在升级：") + table);
                     },
                     &why) &&
                 tx.commit();
            if (!ok && why.isEmpty()) why = target.lastError().description;
        }
    }
    if (!ok) dropCreatedSet(conn, created);
    UseDatabase(conn, oldDb);
    if (error) *error = why;
    return ok;
}

std::optional<QString> UpgradeIntoNewSet(Connection& conn, const QString& accSetName, const QString& dbName,
                                         const QString& referenceFolder, const AccountSchema& schema,
                                         const ProgressFn& progress, QString* error) {
    const QString oldDb = conn.currentDatabase();
    const CreateAccountSetResult made = CreateAccountSet(conn, accSetName, dbName);
    UseDatabase(conn, oldDb);
    if (!made.ok) {
        if (error) *error = made.error;
        return std::nullopt;
    }
    if (!UpgradeIntoCreatedSet(conn, {made.accSetName, made.dbName}, referenceFolder, schema, progress,
                               error))
        return std::nullopt;
    return made.dbName;
}

MajorUpgradeFn MakeMajorUpgrade(std::function<std::optional<CreatedSet>(Connection&)> createSet,
                                QString referenceFolder, ProgressFn progress, AccountSchema schema) {
    return [createSet = std::move(createSet), referenceFolder = std::move(referenceFolder),
            progress = std::move(progress), schema = std::move(schema)](Connection& conn, double, double) {
        const QString failed = QStringLiteral("升级帐套失败！失败原因：");
        ShowMsg(
            QStringLiteral("为了数据安全，系统要求新建一个帐套作为升级后的帐套，\n旧帐套的数据结构保持不变。"
                           "升级成功后请使用新帐套。"));
        const QString oldDb = conn.currentDatabase();
        const std::optional<CreatedSet> created = createSet(conn);
        UseDatabase(conn, oldDb);
        if (!created) {
            ShowMsg(failed + QStringLiteral("未创建升级帐套。"), MsgKind::Error);
            return kVersionCheckFailed;
        }
        const QString folder = referenceFolder.isEmpty()
                                   ? ReferenceData::folderFor(conn.settings(), LocateConnectionConfig())
                                   : referenceFolder;
        QString why;
        if (!UpgradeIntoCreatedSet(conn, *created, folder, schema, progress, &why)) {
            ShowMsg(failed + why, MsgKind::Error);
            return kVersionCheckFailed;
        }
        reportProgress(progress, 100);
        return kVersionUpgraded;
    };
}

} // namespace jxc
