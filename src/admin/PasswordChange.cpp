/*
 * Changes the logged-in operator's own password after checking the old password and the
 * confirmation, and names the field to focus on when it refuses.
 */
#include "PasswordChange.h"

#include "db/Connection.h"
#include "db/Messages.h"
#include "db/OperatorPassword.h"

namespace jxc {

PasswordChangeResult ChangeOwnPassword(Connection& conn, const QString& operatorCode,
                                       const QString& oldPassword, const QString& newPassword,
                                       const QString& confirm) {
    PasswordChangeResult r;
    if (!CheckOperatorPassword(conn, operatorCode, oldPassword)) {
        // A false check together with a database error is a failed query, not a wrong password,
        // and it is reported with its reason.
        if (conn.lastError().isError())
            ShowMsg(QStringLiteral("更改密码失败！原因：") + conn.lastError().description, MsgKind::Error);
        else
            ShowMsg(QStringLiteral("输入的旧密码不正确！"));
        r.focus = PasswordField::Old;
        return r;
    }
    // The confirmation is checked only after the old password passes.
    if (newPassword != confirm) {
        ShowMsg(QStringLiteral("新密码与确认新密码不相同！ "));
        r.focus = PasswordField::New;
        return r;
    }
    if (!SetOperatorPassword(conn, operatorCode, newPassword)) {
        ShowMsg(QStringLiteral("更改密码失败！原因：") + conn.lastError().description, MsgKind::Error);
        r.focus = PasswordField::New;
        return r;
    }
    ShowMsg(QStringLiteral("更改密码成功！"));
    r.ok = true;
    return r;
}

} // namespace jxc
