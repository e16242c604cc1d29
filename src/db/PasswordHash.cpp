/*
 * Turns passwords into libsodium's hash string and checks typed passwords against it, with an
 * empty password stored as an empty string so both directions agree on it.
 */
#include "PasswordHash.h"

#include <sodium.h>

namespace jxc {

namespace {

bool sodiumReady() {
    // sodium_init runs once per process, and the static local's initialisation makes concurrent
    // first calls wait for it.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

} // namespace

bool HashPassword(const QString& password, QString& stored) {
    if (password.isEmpty()) {
        // Not a null QString: that would be bound as NULL, which matches no password.
        stored = QStringLiteral("");
        return true;
    }
    const QByteArray clear = password.toUtf8();
    char hash[crypto_pwhash_STRBYTES];
    if (!sodiumReady() || crypto_pwhash_str(hash, clear.constData(), clear.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                            crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return false;
    // The hash string is printable ASCII, so Latin-1 keeps it byte for byte and toLatin1 in
    // PasswordMatches gives the same bytes back.
    stored = QString::fromLatin1(hash);
    return true;
}

bool PasswordMatches(const QString& stored, const QString& password) {
    const QByteArray hash = stored.toLatin1();
    if (hash.isEmpty()) return password.isEmpty();
    // A non-empty stored hash never matches an empty typed password.
    if (password.isEmpty() || !sodiumReady()) return false;
    const QByteArray clear = password.toUtf8();
    return crypto_pwhash_str_verify(hash.constData(), clear.constData(), clear.size()) == 0;
}

} // namespace jxc
