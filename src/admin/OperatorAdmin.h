#pragma once

#include "masterdata/MasterDelete.h"

#include <QString>

namespace jxc {

class Connection;

// The module code of the operator list: its rights, view and log name.
inline const QString kOperatorModule = QStringLiteral("frmOperator");

// Only system managers maintain operators: others are told "只有系统管理员才能使用该功能！ ".
bool RequireOperatorManager(Connection& conn, const QString& operatorCode);

// The refusals on a system manager's row of the list, each with its message; true when the action may
// go on (also for an operator that no longer exists: the action itself then finds nothing).
bool MayEditOperator(Connection& conn, const QString& code);
bool MayDeleteOperator(Connection& conn, const QString& code);
bool MayGrantOperator(Connection& conn, const QString& code);

// The entries of the operator dialog. The password is set only when setPassword is true (always for a
// new operator; for an existing one when something was typed into either password entry): the stored
// password is a hash and cannot be shown for editing.
struct OperatorInput {
    QString code;
    QString name;
    QString password;
    QString confirm;
    bool setPassword = true;
};

enum class OperatorField { None, Code, Name, Password };

struct OperatorSaveResult {
    bool ok = false;
    OperatorField focus = OperatorField::None;
    int operatorId = 0;
};

// The dialog's save: code, name and the password confirmation checked with their messages, then in one
// transaction the row (a new one numbered max + 1, never a system manager), its password through
// SetOperatorPassword, the grant of "QueryHisBill"/"008" when the operator lacks it, the operator's
// rights following a changed code, and the log entry. operatorId 0 saves a new operator. A failure
// rolls back and says so ("保存数据失败！已存在相同的代码！" for a taken code), focusing the code.
OperatorSaveResult SaveOperator(Connection& conn, int operatorId, const OperatorInput& input);

// The list's delete: refused for system managers, else the question and the delete of the row with
// the operator's grants, in one transaction (a later operator of the same code starts without rights).
DeleteOutcome DeleteOperator(Connection& conn, int operatorId);

} // namespace jxc
