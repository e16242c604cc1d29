#pragma once

#include "Progress.h"

namespace jxc {

class Connection;

// Empties the open set by the clearing levels of S_Tables, 8 down to 0: business records only when
// basic data is kept, else basic data too (never the payment methods) followed by the default operator
// and other in/out types. The clients' and suppliers' balances are zeroed in both cases. One
// transaction: a failure leaves the set as it was. Progress after each level (10 per level, 90 after
// level 0). False with the reason in conn.lastError().
bool ClearAccountData(Connection& conn, bool keepBasic, const ProgressFn& progress = {});

// The clearing dialog's OK: system managers only ("只有系统管理员才能使用该功能！ "), the question,
// the set held exclusively (refused while another client has it open), ClearAccountData, then
// "清除数据成功！" or the reason. True when cleared.
bool ClearAccountSet(Connection& conn, bool keepBasic, const ProgressFn& progress = {});

} // namespace jxc
