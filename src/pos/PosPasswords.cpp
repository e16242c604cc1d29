/*
 * Sets and checks the password hashes of cashiers and VIP cards, and runs the checks of the card
 * password change. storeHash and storedPassword do the database work for both tables. Every typed
 * password is trimmed before it is hashed or compared. ChangeCardPassword shows its own messages
 * and returns the field the dialog should focus.
 */
#include "PosPasswords.h"

#include "db/Connection.h"
#include "db/Messages.h"
#include "db/PasswordHash.h"

#include <QSqlQuery>

namespace jxc {

namespace {

// One row's password column set to the hash of the trimmed text.
bool storeHash(Connection& conn, const QString& sql, const QVariant& key, const QString& password) {
    // Cleared first, so after a false return lastError reports this call only.
    conn.clearError();
    QString stored;
    if (!HashPassword(password.trimmed(), stored)) {
        conn.setError(ErrorKind::Other, QStringLiteral("password hashing failed"));
        return false;
    }
    if (!conn.exec(sql, {{QStringLiteral("p"), stored}, {QStringLiteral("k"), key}})) return false;
    // An update that matched no row counts as a failure, with the key named in the error.
    if (conn.lastRowsAffected() == 0) {
        conn.setError(ErrorKind::Other, QStringLiteral("no row with key ") + key.toString());
        return false;
    }
    return true;
}

// The stored password of one row; false when there is no row (or the database refused).
bool storedPassword(Connection& conn, const QString& sql, const QString& key, QString& stored) {
    conn.clearError();
    bool found = false;
    // The read's own result is not kept, so a refused query and a missing row both return false.
    // ChangeCardPassword tells the two apart by lastError.
    conn.readQuery(sql, {{QStringLiteral("k"), key}}, [&](QSqlQuery& q) {
        found = q.next();
        if (found) stored = q.value(0).toString(); // NULL reads as "": never set
        return true;
    });
    return found;
}

void refuse(const QString& text) {
    ShowMsgCaption(text, QStringLiteral("提示"), MsgKind::Info);
}

const QString kCardPassword = QStringLiteral("SELECT Password FROM B_VIPCards WHERE CardNo = :k");

} // namespace

bool SetCashierPassword(Connection& conn, int operatorId, const QString& password) {
    return storeHash(conn, QStringLiteral("UPDATE PosOperator SET Password = :p WHERE OperatorId = :k"),
                     operatorId, password);
}

bool CheckCashierPassword(Connection& conn, const QString& code, const QString& password) {
    QString stored;
    // The stored hash is compared as read; only the typed password is trimmed.
    return storedPassword(conn, QStringLiteral("SELECT Password FROM PosOperator WHERE Code = :k"), code,
                          stored) &&
           PasswordMatches(stored, password.trimmed());
}

bool SetCardPassword(Connection& conn, const QString& cardNo, const QString& password) {
    return storeHash(conn, QStringLiteral("UPDATE B_VIPCards SET Password = :p WHERE CardNo = :k"), cardNo,
                     password);
}

bool CheckCardPassword(Connection& conn, const QString& cardNo, const QString& password) {
    QString stored;
    return storedPassword(conn, kCardPassword, cardNo, stored) && PasswordMatches(stored, password.trimmed());
}

CardPassField ChangeCardPassword(Connection& conn, const QString& cardNo, const QString& oldPass,
                                 const QString& newPass, const QString& newPass2) {
    const QString card = cardNo.trimmed();
    if (card.isEmpty()) {
        refuse(QStringLiteral("会员卡号不能为空！"));
        return CardPassField::CardNo;
    }
    // Checked before the database is read, so a mismatch never looks the card up.
    if (newPass.trimmed() != newPass2.trimmed()) {
        refuse(QStringLiteral("新密码与确认密码必须相同！"));
        return CardPassField::NewPass;
    }
    QString stored;
    if (!storedPassword(conn, kCardPassword, card, stored)) {
        // An error set by the lookup means the database failed, and it is shown as such. Otherwise
        // the card number matched no row.
        if (conn.lastError().isError())
            ShowMsg(conn.lastError().description, MsgKind::Error);
        else
            refuse(QStringLiteral("输入的会员卡号不存在！"));
        return CardPassField::CardNo;
    }
    if (!PasswordMatches(stored, oldPass.trimmed())) {
        refuse(QStringLiteral("原密码不正确！"));
        return CardPassField::OldPass;
    }
    if (!SetCardPassword(conn, card, newPass)) {
        ShowMsg(QStringLiteral("修改密码失败！") + conn.lastError().description, MsgKind::Error);
        return CardPassField::NewPass;
    }
    // Success uses the same information box as the refusals, and returns None so that no field
    // takes focus.
    refuse(QStringLiteral("恭喜您，修改密码成功！"));
    return CardPassField::None;
}

} // namespace jxc
