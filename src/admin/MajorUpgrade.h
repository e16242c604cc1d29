#pragma once

#include "db/AccountSchema.h"
#include "db/AccountVersion.h"
#include "db/Progress.h"

#include <QString>

#include <functional>
#include <optional>

namespace jxc {

class Connection;

// Copies an old set's data into a new set made from the newest schema: the new set's default payment
// methods, accounts, stock in/out types, operators and income/expense types give way to the old set's,
// then every business and basic table listed in the old set's S_Tables (with B_PayType, B_Operator
// and B_SIOType even where that list lacks them) level by level, then the old set's own rows of the
// set-owned system tables (numbering counters, price levels, account information, report templates)
// replace the new set's rows of the same key; the new set's other templates stay. Each table is
// reported before it is copied. Reads the old set only. False with the reason in *error.
bool CopyAccountData(Connection& from, Connection& to, const std::function<void(const QString&)>& onTable,
                     QString* error);

// The names of the set an upgrade makes, checked (the creation dialog in its names-only mode) but not
// made yet.
struct NewSetNames {
    QString accSetName;
    QString dbName;
};

// The upgrade of the current set (on conn) into a new set of these names. The new set is made under a
// staging name (StagingSets.h) on a second connection: the program's schema brought to the newest by
// `schema`, its system tables taken from the reference data, then CopyAccountData in one transaction;
// progress "正在升级：" + each table. Only when complete does it take its name and its registry row, so a
// failure, a crash or a kill half way leaves no new set (a crash's staging set is cleared by the next
// restore, upgrade or start). Staging sets of upgrades that crashed are cleared first. The reason of a
// failure is in *error. The old set is current on conn afterwards, as it was.
bool UpgradeIntoNamedSet(Connection& conn, const NewSetNames& names, const QString& referenceFolder,
                         const AccountSchema& schema, const ProgressFn& progress, QString* error);

// The same for names given here (the admin tool): checked as the creation dialog checks them, with its
// messages. The new set's DBName, or nullopt.
std::optional<QString> UpgradeIntoNewSet(Connection& conn, const QString& accSetName, const QString& dbName,
                                         const QString& referenceFolder, const AccountSchema& schema,
                                         const ProgressFn& progress, QString* error);

// The version check's upgrade into a new set: tells why a new set is needed, asks `chooseNames` for its
// names (the creation dialog; nullopt when the user gave none: "未创建升级帐套。"), upgrades into it, and
// reports failures as "升级帐套失败！失败原因：" + the reason (0). 1 when done. An empty folder is the
// reference data beside the connection's server (ReferenceData::folderFor with the located Connection.ini).
MajorUpgradeFn MakeMajorUpgrade(std::function<std::optional<NewSetNames>(Connection&)> chooseNames,
                                QString referenceFolder, ProgressFn progress,
                                AccountSchema schema = AccountSchema());

} // namespace jxc
