#pragma once

#include <QString>

namespace jxc {

class Connection;

// Cashiers' (PosOperator.Password) and VIP cards' (B_VIPCards.Password) passwords, stored as operators'
// are (PasswordHash). Both sides trim what is typed: the dialogs compare trimmed texts, so the trimmed
// text is the one password both typings agree on, and the front desk checks with these same functions.

// False when the cashier or card does not exist or the database refused (reason in conn.lastError()).
bool SetCashierPassword(Connection& conn, int operatorId, const QString& password);
bool CheckCashierPassword(Connection& conn, const QString& code, const QString& password);
bool SetCardPassword(Connection& conn, const QString& cardNo, const QString& password);
// A card whose password was never set (empty or NULL) matches an empty password.
bool CheckCardPassword(Connection& conn, const QString& cardNo, const QString& password);

// "更改储值卡会员密码": the checks in order, each refusal shown (title "提示") and named by the editor to
// focus; the new password is written only after the old one matched.
enum class CardPassField { None, CardNo, OldPass, NewPass };
CardPassField ChangeCardPassword(Connection& conn, const QString& cardNo, const QString& oldPass,
                                 const QString& newPass, const QString& newPass2);

} // namespace jxc
