#pragma once

#include "Progress.h"

#include <QString>

#include <functional>

namespace jxc {

class Connection;

extern const QString kDemoAccSetName; // "演示帐套(标准版)"
extern const QString kDemoDbName;     // "DemoSample01"

// Enters the demo set's bills once its master data is there. The bill engine sits above this layer,
// so each program that has it (the desktop program and the admin tool) registers the loader; without
// one a demo set has master data only. The loader runs with the new set in use and leaves the working
// state as it found it; false, with the reason in *error, fails the making of the set.
using DemoBillsLoader = std::function<bool(Connection&, QString* error)>;
void setDemoBillsLoader(DemoBillsLoader loader);

// Makes and registers a set of the demo: the demo master data, the demo company and the demo bills
// (through the registered loader), whatever its names. The first-start demo set and a set created
// with demo data are made here, so they hold the same. False with the reason in *error; nothing stays
// behind on failure. The current database is msdb afterwards.
bool MakeDemoAccountSet(Connection& conn, const QString& accSetName, const QString& dbName,
                        const ProgressFn& progress, int* newId, QString* error);

// On a server without a usable set (no registry row of this edition), creates and registers the
// demo set from the program's schema, system data and demo master data, then enters its bills through
// the registered loader, with the wait form shown. True when it created the set; a failure leaves
// nothing behind and shows nothing.
bool EnsureDemoAccountSet(Connection& conn);

} // namespace jxc
