#pragma once

#include "Progress.h"

#include <QString>

namespace jxc {

class Connection;

// Which entry of the creation dialog a refusal is about (it selects and focuses that edit).
enum class CreateField { None, AccSetName, DbName };

struct CreateAccountSetResult {
    bool ok = false;
    int accSetId = 0;   // the registry row of the new set
    QString accSetName; // the names as created (trimmed), for the major upgrade
    QString dbName;
    CreateField refused = CreateField::None; // a refusal before anything was created
    QString error;                           // the reason of a failure, for logs and the admin tool
};

// A new account set from the program's schema and system data (when asked, the whole demo as
// MakeDemoAccountSet makes it), registered with Status 1. Checks the names first (the database name by
// the foundation's rule, a set name or database name already registered, a database already on the
// server, a staging name) and tells the user;
// progress 30 (creating), 90 (registering), 100. On failure the new database is dropped again and the
// registry is left as it was. The current database is msdb afterwards.
CreateAccountSetResult CreateAccountSet(Connection& conn, const QString& accSetName, const QString& dbName,
                                        const ProgressFn& progress = {}, bool withDemoData = false);

// The checks of CreateAccountSet alone, with their messages: ok with the trimmed names when a set
// of these names may be made; nothing is made. The current database is msdb afterwards.
CreateAccountSetResult CheckNewAccountSetNames(Connection& conn, const QString& accSetName, const QString& dbName);

// The making and registering without checks or messages (the demo set and the creation above share
// it); withDemoData adds the demo master data only. False with the reason in *error; nothing stays behind on failure.
bool MakeAccountSet(Connection& conn, const QString& accSetName, const QString& dbName, bool withDemoData,
                    const ProgressFn& progress, int* newId, QString* error);

} // namespace jxc
