/*
 * Reports the run-time versions of Qt, SQLite, libpq and libsodium as name/version pairs.
 */
#include "LibraryVersions.h"

#include <libpq-fe.h>
#include <sodium.h>
#include <sqlite3.h>

#include <QtGlobal>

namespace jxc {

QList<QPair<QString, QString>> LibraryVersions() {
    // libpq packs its version as major times 10000 plus minor, so 160002 is shown as "16.2".
    const int pq = PQlibVersion();
    return {
        {QStringLiteral("Qt"), QString::fromLatin1(qVersion())},
        {QStringLiteral("SQLite"), QString::fromLatin1(sqlite3_libversion())},
        {QStringLiteral("PostgreSQL libpq"), QStringLiteral("%1.%2").arg(pq / 10000).arg(pq % 10000)},
        {QStringLiteral("libsodium"), QString::fromLatin1(sodium_version_string())},
    };
}

} // namespace jxc
