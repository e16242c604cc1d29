#pragma once

#include <QString>

#include <functional>

namespace jxc {

class Connection;

extern const QString kDemoAccSetName; // "演示帐套(标准版)"
extern const QString kDemoDbName;     // "DemoSample01"

// Enters the demo set's bills once its master data is there. The bill engine sits above this layer,
// so a program that has it registers the loader; without one the demo set has master data only. The
// loader runs with the new set in use and leaves the working state as it found it; false fails the
// making of the set.
using DemoBillsLoader = std::function<bool(Connection&)>;
void setDemoBillsLoader(DemoBillsLoader loader);

// On a server without a usable set (no registry row of this edition), creates and registers the
// demo set from the program's schema, system data and demo master data, then enters its bills through
// the registered loader, with the wait form shown. True when it created the set; a failure leaves
// nothing behind and shows nothing.
bool EnsureDemoAccountSet(Connection& conn);

} // namespace jxc
