#pragma once

#include "masterdata/AddEditRecord.h"

#include <QString>

#include <functional>

namespace jxc {

class DataSet;

// The add/edit members of the POS back office and the VIP cards: their tables, keys and messages (one
// caption each), and the checks their saves add to the common one of AddEditRecord.
const DetailMember& posMember(MasterKind kind);

// A required text: its trimmed value empty shows the message (title "提示") and names its field.
bool RequireText(DataSet& row, const QString& field, const QString& message, SaveResult& result);

// Tills and shifts: code and name required, the code never generated.
void attachPosMachineRules(AddEditRecord& record);
void attachPosClassRules(AddEditRecord& record);

// What the cashier dialog's two password edits hold when saving.
struct TypedPassword {
    QString password;
    QString confirm;
};
// Cashiers: code, name, then the password. A new cashier, or a stored one without a password, must be
// given one; a stored cashier whose password edits are both left empty keeps the stored one. The
// trimmed password and confirmation must agree; the hash of the trimmed password is written in the
// save's transaction.
void attachPosOperatorRules(AddEditRecord& record, std::function<TypedPassword()> typed);

} // namespace jxc
