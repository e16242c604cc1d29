#pragma once

#include "AccountSchema.h"
#include "Progress.h"

#include <functional>

namespace jxc {

// Results of CheckAccountVersion.
constexpr int kVersionCheckFailed = 0; // start-up ends
constexpr int kVersionUpgraded = 1;    // the user chooses the set and logs in again
constexpr int kVersionContinue = 2;    // go on with the chosen set

// The upgrade into a new set when the integer part of the version grew. Given the set's version and the
// version it is brought to; returns one of the results above.
using MajorUpgradeFn = std::function<int(Connection& conn, double setVersion, double programVersion)>;

// Right after the first login, on the chosen set (the current database): a set as new as the program
// goes on (2) without a question; a set newer than the program is refused with a message (0); an
// older one is upgraded in place after the question, by system managers only ("您不是系统管理员,不能
// 升级该帐套！", 2), with the progress texts of each stage; 1 when done, "升级帐套失败！失败原因：" + the
// reason and 0 when not (the upgrade is one transaction: the set stays as it was). A major upgrade goes
// to `major`, and without one is refused (0). With a reference folder the set is compared with the
// reference data there (made or brought up to the program's version first; a failure to open it ends
// start-up with its reason).
int CheckAccountVersion(Connection& conn, const ProgressFn& progress = {},
                        const AccountSchema& schema = AccountSchema(), const MajorUpgradeFn& major = {},
                        const QString& referenceFolder = {});

} // namespace jxc
