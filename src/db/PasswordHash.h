#pragma once

#include <QString>

namespace jxc {

// The one form every password of a set is stored in: "" for an empty password, else a salted argon2id
// string (libsodium, interactive limits). Operators, cashiers and VIP cards all go through these two.

// The stored form of a password; false when hashing failed (out of memory), stored then untouched.
bool HashPassword(const QString& password, QString& stored);
// Whether the typed password is the one stored. "" matches only an empty password; a text that is not
// a hash this program made matches nothing.
bool PasswordMatches(const QString& stored, const QString& password);

} // namespace jxc
