#include "OperatorPassword.h"

#include "Connection.h"

#include <sodium.h>

namespace jxc {

namespace {

bool sodiumReady() {
    static const bool ready = sodium_init() >= 0;
    return ready;
}

} // namespace

bool SetOperatorPassword(Connection& conn, const QString& code, const QString& password) {
    conn.clearError();
    // Not a null QString: that would be bound as NULL, which matches no password.
    QString stored = QStringLiteral("");
    if (!password.isEmpty()) {
        const QByteArray clear = password.toUtf8();
        char hash[crypto_pwhash_STRBYTES];
        if (!sodiumReady() ||
            crypto_pwhash_str(hash, clear.constData(), clear.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                              crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0) {
            conn.setError(ErrorKind::Other, QStringLiteral("password hashing failed"));
            return false;
        }
        stored = QString::fromLatin1(hash);
    }
    if (!conn.exec(QStringLiteral("UPDATE B_Operator SET Password = :p WHERE Code = :c"),
                   {{QStringLiteral("p"), stored}, {QStringLiteral("c"), code}}))
        return false;
    if (conn.lastRowsAffected() == 0) {
        conn.setError(ErrorKind::Other, QStringLiteral("no operator with code ") + code);
        return false;
    }
    return true;
}

bool CheckOperatorPassword(Connection& conn, const QString& code, const QString& password) {
    conn.clearError();
    auto q = conn.query(QStringLiteral("SELECT Password FROM B_Operator WHERE Code = :c"),
                        {{QStringLiteral("c"), code}});
    if (!q || !q->next()) return false;
    // A NULL was never a password anyone could type, so it matches nothing (not even "").
    const QVariant value = q->value(0);
    if (value.isNull()) return false;
    const QByteArray stored = value.toString().toLatin1();
    if (stored.isEmpty()) return password.isEmpty();
    if (password.isEmpty() || !sodiumReady()) return false;
    const QByteArray clear = password.toUtf8();
    return crypto_pwhash_str_verify(stored.constData(), clear.constData(), clear.size()) == 0;
}

} // namespace jxc
