#pragma once

#include <QString>

namespace jxc {

class Connection;

extern const QString kDemoAccSetName; // "演示帐套(标准版)"
extern const QString kDemoDbName;     // "DemoSample01"

// On a server without a usable set (no registry row of this edition), creates and registers the
// demo set from the program's schema, system data and demo master data, with the wait form shown.
// True when it created the set; a failure leaves nothing behind and shows nothing.
bool EnsureDemoAccountSet(Connection& conn);

} // namespace jxc
