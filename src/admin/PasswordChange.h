#pragma once

#include <QString>

namespace jxc {

class Connection;

enum class PasswordField { None, Old, New };

struct PasswordChangeResult {
    bool ok = false;
    PasswordField focus = PasswordField::None;
};

// The logged-in operator's own password change: the old password checked against the stored hash
// ("输入的旧密码不正确！"), the new one against its confirmation ("新密码与确认新密码不相同！ "), then set
// ("更改密码成功！"). An empty new password is accepted. Nothing changes on any refusal.
PasswordChangeResult ChangeOwnPassword(Connection& conn, const QString& operatorCode,
                                       const QString& oldPassword, const QString& newPassword,
                                       const QString& confirm);

} // namespace jxc
