/*
 * Runs the database layer on PostgreSQL, with msdb and every account set as schemas of one
 * database. openServer must come first: it keeps the caller's QSqlDatabase, makes sure msdb exists
 * and points search_path at it. selectDatabase later moves search_path to a set, and tableNames,
 * columns, foreignKeys and installHelperFunctions all read current_schema(). Statements go through
 * run, or straight into libpq through execBatch, and their errors land on the Connection for
 * classify to sort.
 */
#include "PostgresBackend.h"

#include "Connection.h"
#include "SqlFunctions.h"

#include <QSqlDriver>
#include <QSqlQuery>

#include <libpq-fe.h>

namespace jxc {

namespace {

// The helper functions of the SQL dialect, created in every schema (msdb and each set), so a set is
// self-contained. They agree with the C++ twins in SqlFunctions.
QStringList helperFunctionDdl(const QString& schema) {
    const QString s = Connection::quoteIdentifier(schema);
    // Examples for IsNumericText: '12.5' gives 1 (both halves pass), ' 7' gives 1, '7 ' gives 0
    // (the no-dot case is not trimmed and the pattern allows only leading spaces), '1.2.3' gives 0
    // (the right half '2.3' fails) and NULL gives 0. RoundTo casts to numeric because PostgreSQL's
    // two-argument round takes numeric. IsNumericInt_ is plpgsql so that the cast runs only after
    // the pattern check.
    return {
        QStringLiteral("CREATE OR REPLACE FUNCTION %1.DayDiff(a timestamp, b timestamp) RETURNS integer "
                       "LANGUAGE sql IMMUTABLE AS $$ SELECT (b::date - a::date) $$")
            .arg(s),
        // Now() answers with time zone: the same day count whichever kinds of time meet.
        QStringLiteral("CREATE OR REPLACE FUNCTION %1.DayDiff(a timestamptz, b timestamptz) RETURNS integer "
                       "LANGUAGE sql STABLE AS $$ SELECT (b::date - a::date) $$")
            .arg(s),
        QStringLiteral("CREATE OR REPLACE FUNCTION %1.AddDays(d timestamp, n integer) RETURNS timestamp "
                       "LANGUAGE sql IMMUTABLE AS $$ SELECT d + n * interval '1 day' $$")
            .arg(s),
        QStringLiteral(
            "CREATE OR REPLACE FUNCTION %1.RoundTo(x double precision, n integer) RETURNS double precision "
            "LANGUAGE sql IMMUTABLE AS $$ SELECT round(x::numeric, n)::double precision $$")
            .arg(s),
        // An integer, or two integers around the first "." (each trimmed), within 32 bits and above
        // -99999999.
        QStringLiteral("CREATE OR REPLACE FUNCTION %1.IsNumericInt_(t text) RETURNS boolean LANGUAGE plpgsql "
                       "IMMUTABLE AS $$ BEGIN "
                       "IF t !~ '^ *[-+]?[0-9]+$' THEN RETURN false; END IF; "
                       "RETURN t::numeric BETWEEN -99999998 AND 2147483647; "
                       "END $$")
            .arg(s),
        QStringLiteral("CREATE OR REPLACE FUNCTION %1.IsNumericText(t text) RETURNS integer LANGUAGE sql "
                       "IMMUTABLE AS $$ SELECT CASE WHEN t IS NULL THEN 0 WHEN strpos(t, '.') = 0 THEN "
                       "CASE WHEN %1.IsNumericInt_(t) THEN 1 ELSE 0 END "
                       "WHEN %1.IsNumericInt_(btrim(split_part(t, '.', 1))) AND "
                       "%1.IsNumericInt_(btrim(substr(t, strpos(t, '.') + 1))) THEN 1 ELSE 0 END $$")
            .arg(s),
    };
}

// Advisory lock keys: a fixed class id and a stable hash of the set's name.
qint32 lockKey(const QString& physName) {
    // Hashes the UTF-8 bytes one at a time, xor then multiply in unsigned 32 bits, so a name gives
    // the same key in every session; the cast to qint32 may give a negative key.
    quint32 h = 2166136261u;
    for (char c : physName.toUtf8()) {
        h ^= quint8(c);
        h *= 16777619u;
    }
    return qint32(h);
}

constexpr qint32 kLockClass = 0x4A58;

} // namespace

QString PostgresBackend::connectOptions(int connectTimeoutSeconds) {
    return QStringLiteral("connect_timeout=%1;application_name=jxc").arg(connectTimeoutSeconds);
}

// Only fills db and does not open it: a port of 0 or below and an empty password are left to the
// driver's defaults, and an empty database name becomes "jxc".
void PostgresBackend::applySettings(QSqlDatabase& db, const ConnectionSettings& s) {
    db.setHostName(s.serverName);
    if (s.port > 0) db.setPort(s.port);
    db.setUserName(s.loginName);
    if (!s.password.isEmpty()) db.setPassword(s.password);
    db.setDatabaseName(s.database.isEmpty() ? QStringLiteral("jxc") : s.database);
    db.setConnectOptions(connectOptions(s.connectTimeoutSeconds));
}

// With parameters the statement is prepared and each key is bound as ":key" after toDbValue. Any
// failure puts the driver's QSqlError on the Connection and returns false.
bool PostgresBackend::run(const QString& sql, const Params& params) {
    QSqlQuery q(*m_db);
    q.setForwardOnly(true);
    if (params.isEmpty()) { // utility statements (SET, DDL) cannot be prepared on the server
        if (!q.exec(sql)) {
            m_conn.setError(q.lastError());
            return false;
        }
        return true;
    }
    if (!q.prepare(sql)) {
        m_conn.setError(q.lastError());
        return false;
    }
    for (auto it = params.constBegin(); it != params.constEnd(); ++it)
        q.bindValue(QLatin1Char(':') + it.key(), toDbValue(it.value()));
    if (!q.exec()) {
        m_conn.setError(q.lastError());
        return false;
    }
    return true;
}

// The lock sets are reset because a freshly opened session holds no advisory locks. m_db keeps the
// caller's object by pointer. Helper functions are installed only when msdb is created here; an
// existing msdb is used as it is.
bool PostgresBackend::openServer(QSqlDatabase& db, const ConnectionSettings& s, bool createRegistry) {
    m_db = &db;
    m_serverName = s.serverName;
    m_shared.clear();
    m_exclusive.clear();
    applySettings(db, s);
    if (!db.open()) {
        m_conn.setError(ErrorKind::LostConnection, db.lastError().text());
        return false;
    }
    // Keeps notices, such as those of IF NOT EXISTS and CASCADE, from reaching the client.
    if (!run(QStringLiteral("SET client_min_messages TO warning"))) return false;
    applyCommandTimeout(s.commandTimeoutSeconds);
    if (!databaseExists(QStringLiteral("msdb"))) {
        if (!createRegistry) {
            m_conn.setError(ErrorKind::Other, QStringLiteral("服务器上没有注册库 msdb"));
            return false;
        }
        // Two desktops starting at once may both create it; the loser finds it there.
        if (!run(QStringLiteral("CREATE SCHEMA IF NOT EXISTS msdb")) &&
            !databaseExists(QStringLiteral("msdb")))
            return false;
        run(QStringLiteral("SET search_path TO msdb"));
        if (!installHelperFunctions()) return false;
    }
    return run(QStringLiteral("SET search_path TO msdb"));
}

bool PostgresBackend::selectDatabase(const QString& physName) {
    if (!databaseExists(physName)) {
        m_conn.setError(ErrorKind::Other, QStringLiteral("数据库“%1”不存在").arg(physName));
        return false;
    }
    // The existence check comes first because PostgreSQL accepts a search_path that names a
    // missing schema, without an error.
    return run(QStringLiteral("SET search_path TO %1").arg(Connection::quoteIdentifier(physName)));
}

// If any helper function fails, the new schema is dropped again and false is returned with the
// failed statement's error.
bool PostgresBackend::createDatabase(const QString& physName) {
    if (!run(QStringLiteral("CREATE SCHEMA %1").arg(Connection::quoteIdentifier(physName)))) return false;
    for (const QString& ddl : helperFunctionDdl(physName)) {
        if (!run(ddl)) {
            run(QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE")
                    .arg(Connection::quoteIdentifier(physName)));
            return false;
        }
    }
    return true;
}

bool PostgresBackend::dropDatabase(const QString& physName) {
    // msdb is refused without setting an error. The name is compared with the lowered current
    // name, so a current set that differs only in case still counts as in use.
    if (physName == QLatin1String("msdb")) return false;
    if (physName == m_conn.currentDatabase().toLower()) {
        m_conn.setError(ErrorKind::Other, QStringLiteral("数据库“%1”正在使用").arg(physName));
        return false;
    }
    // The try-lock fails when another session holds the set in either mode. A lock the caller
    // already held is kept after the drop; a lock taken here is released whether or not the drop
    // succeeded.
    const bool alreadyHeld = m_exclusive.contains(physName);
    if (!alreadyHeld && !lockExclusive(physName)) return false;
    const bool ok = run(QStringLiteral("DROP SCHEMA %1 CASCADE").arg(Connection::quoteIdentifier(physName)));
    if (!alreadyHeld) unlockExclusive(physName);
    return ok;
}

bool PostgresBackend::databaseExists(const QString& physName) {
    QSqlQuery q(*m_db);
    q.prepare(QStringLiteral("SELECT 1 FROM pg_namespace WHERE nspname = :name"));
    q.bindValue(QStringLiteral(":name"), physName);
    if (!q.exec()) {
        m_conn.setError(q.lastError());
        return false;
    }
    return q.next();
}

QStringList PostgresBackend::tableNames() {
    QStringList names;
    QSqlQuery q(*m_db);
    if (!q.exec(QStringLiteral(
            "SELECT table_name FROM information_schema.tables WHERE table_schema = current_schema() "
            "AND table_type = 'BASE TABLE' ORDER BY 1"))) {
        m_conn.setError(q.lastError());
        return names;
    }
    while (q.next())
        names << q.value(0).toString();
    return names;
}

// Example: replacing "s1" by a staging "tmp_s1" drops s1 and renames tmp_s1 to s1. ROLLBACK runs
// through a bare query, so it cannot overwrite the recorded error.
bool PostgresBackend::replaceDatabase(const QString& fromPhys, const QString& toPhys) {
    // One transaction: the old schema goes and the new one takes its name, or nothing changes.
    if (!run(QStringLiteral("BEGIN"))) return false;
    const bool ok =
        run(QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(Connection::quoteIdentifier(toPhys))) &&
        run(QStringLiteral("ALTER SCHEMA %1 RENAME TO %2")
                .arg(Connection::quoteIdentifier(fromPhys), Connection::quoteIdentifier(toPhys))) &&
        run(QStringLiteral("COMMIT"));
    if (!ok) {
        QSqlQuery(*m_db).exec(QStringLiteral("ROLLBACK"));
        return false;
    }
    // The helper functions name their own schema: make them again under the new name.
    for (const QString& ddl : helperFunctionDdl(toPhys))
        if (!run(ddl)) return false;
    return true;
}

// The prefix is compared by its first prefix.size() characters, so LIKE wildcards in it have no
// special meaning and case counts.
QStringList PostgresBackend::stagingNames(const QString& prefix) {
    QStringList names;
    QSqlQuery q(*m_db);
    q.prepare(QStringLiteral("SELECT nspname FROM pg_namespace WHERE left(nspname, :n) = :prefix"));
    q.bindValue(QStringLiteral(":n"), int(prefix.size()));
    q.bindValue(QStringLiteral(":prefix"), prefix);
    if (!q.exec()) {
        m_conn.setError(q.lastError());
        return names;
    }
    while (q.next())
        names << q.value(0).toString();
    return names;
}

// Releases any exclusive lock this session holds on the name, even when the drop failed.
bool PostgresBackend::removeStaging(const QString& physName) {
    const bool ok =
        run(QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(Connection::quoteIdentifier(physName)));
    unlockExclusive(physName);
    return ok;
}

QList<ColumnInfo> PostgresBackend::columns(const QString& table) {
    QList<ColumnInfo> result;
    QSqlQuery q(*m_db);
    q.prepare(QStringLiteral(
        "SELECT c.column_name, c.data_type, c.character_maximum_length, c.is_nullable, c.is_identity, "
        "c.column_default, EXISTS (SELECT 1 FROM information_schema.table_constraints tc "
        "JOIN information_schema.key_column_usage k ON k.constraint_name = tc.constraint_name "
        "AND k.constraint_schema = tc.constraint_schema AND k.table_name = tc.table_name "
        "WHERE tc.constraint_type = 'PRIMARY KEY' AND tc.table_schema = c.table_schema "
        "AND tc.table_name = c.table_name AND k.column_name = c.column_name) "
        "FROM information_schema.columns c WHERE c.table_schema = current_schema() AND c.table_name = :t "
        "ORDER BY c.ordinal_position"));
    q.bindValue(QStringLiteral(":t"), table);
    if (!q.exec()) {
        m_conn.setError(q.lastError());
        return result;
    }
    while (q.next()) {
        ColumnInfo c;
        c.name = q.value(0).toString();
        const QString type = q.value(1).toString();
        // Maps data_type to a kind: boolean counts as Integer, timestamps with or without time
        // zone count as Timestamp, and "character varying" counts as Text. Anything not listed,
        // such as numeric or double precision, counts as Real.
        if (type == QLatin1String("integer") || type == QLatin1String("bigint") ||
            type == QLatin1String("smallint") || type == QLatin1String("boolean"))
            c.kind = ColumnInfo::Kind::Integer;
        else if (type == QLatin1String("date"))
            c.kind = ColumnInfo::Kind::Date;
        else if (type.startsWith(QLatin1String("timestamp")))
            c.kind = ColumnInfo::Kind::Timestamp;
        else if (type == QLatin1String("bytea"))
            c.kind = ColumnInfo::Kind::Blob;
        else if (type == QLatin1String("text") || type.startsWith(QLatin1String("character")))
            c.kind = ColumnInfo::Kind::Text;
        else
            c.kind = ColumnInfo::Kind::Real;
        c.length = q.value(2).toInt();
        c.notNull = q.value(3).toString() == QLatin1String("NO");
        // Either an identity column or a sequence default such as a serial column's nextval(...)
        // counts as numbered by the server.
        c.identity = q.value(4).toString() == QLatin1String("YES") ||
                     q.value(5).toString().startsWith(QLatin1String("nextval("));
        c.primaryKey = q.value(6).toBool();
        result << c;
    }
    return result;
}

QList<ForeignKeyInfo> PostgresBackend::foreignKeys() {
    QList<ForeignKeyInfo> result;
    QSqlQuery q(*m_db);
    if (!q.exec(QStringLiteral(
            "SELECT c.conrelid::regclass::text, c.confrelid::regclass::text FROM pg_constraint c "
            "JOIN pg_namespace n ON n.oid = c.connamespace "
            "WHERE c.contype = 'f' AND n.nspname = current_schema()"))) {
        m_conn.setError(q.lastError());
        return result;
    }
    // regclass text carries the schema when the table is not on search_path and double quotes when
    // the name needs them; for example, msdb."Bill" becomes Bill.
    auto bare = [](QString name) {
        name = name.section(QLatin1Char('.'), -1);
        if (name.startsWith(QLatin1Char('"'))) name = name.mid(1, name.size() - 2);
        return name;
    };
    while (q.next())
        result << ForeignKeyInfo{bare(q.value(0).toString()), bare(q.value(1).toString())};
    return result;
}

bool PostgresBackend::installHelperFunctions() {
    QSqlQuery q(*m_db);
    if (!q.exec(QStringLiteral("SELECT current_schema()")) || !q.next()) {
        m_conn.setError(q.lastError());
        return false;
    }
    const QString schema = q.value(0).toString();
    for (const QString& ddl : helperFunctionDdl(schema))
        if (!run(ddl)) return false;
    return true;
}

bool PostgresBackend::isConnectionAlive() {
    QSqlQuery q(*m_db);
    if (q.exec(QStringLiteral("SELECT 1"))) return true;
    // An aborted transaction answers with its own code: the connection itself is fine.
    return q.lastError().nativeErrorCode() == QLatin1String("25P02");
}

// 23505 (unique violation) gives DuplicateKey. Any other SQLSTATE outside class 08 (connection
// exception) and 57P0x gives Other without a probe. An empty or connection-class code gives
// LostConnection on a closed handle; otherwise a SELECT 1 probe decides. Example: 42P01 gives
// Other at once, while 08006 on an open handle is probed.
ErrorKind PostgresBackend::classify(const QSqlError& error) {
    if (error.type() == QSqlError::NoError) return ErrorKind::None;
    const QString code = error.nativeErrorCode();
    if (code == QLatin1String("23505")) return ErrorKind::DuplicateKey;
    const bool connectionClass =
        code.startsWith(QLatin1String("08")) || code.startsWith(QLatin1String("57P0"));
    if (!code.isEmpty() && !connectionClass) return ErrorKind::Other;
    if (!m_db->isOpen()) return ErrorKind::LostConnection;
    return isConnectionAlive() ? ErrorKind::Other : ErrorKind::LostConnection;
}

// A bool goes to the server as an integer: true is 1, false is 0, and a null bool becomes a null
// of integer type. Every other value passes through unchanged.
QVariant PostgresBackend::toDbValue(const QVariant& v) const {
    if (v.typeId() == QMetaType::Bool)
        return v.isNull() ? QVariant(QMetaType(QMetaType::Int)) : QVariant(v.toBool() ? 1 : 0);
    return v;
}

// statement_timeout is in milliseconds, so 30 seconds gives 30000. A negative value becomes 0,
// which PostgreSQL treats as no limit.
void PostgresBackend::applyCommandTimeout(int seconds) {
    QSqlQuery q(*m_db);
    q.exec(QStringLiteral("SET statement_timeout = %1").arg(qMax(0, seconds) * 1000));
}

// The driver's handle is a QVariant whose type name is checked against PGconn* and pg_conn*; any
// other or invalid handle counts as no open database. PQexec sends the whole text as one simple
// query. Unless the text has its own BEGIN/COMMIT, libpq runs its statements in one transaction,
// so a failure also undoes the earlier statements.
bool PostgresBackend::execBatch(const QString& sql) {
    // libpq runs every statement of the text and stops at the first failure, reporting it; Qt's driver
    // would check only the first statement's result.
    const QVariant handle = m_db->driver()->handle();
    const QByteArray type = handle.isValid() ? QByteArray(handle.typeName()) : QByteArray();
    PGconn* pg =
        type == "PGconn*" || type == "pg_conn*" ? *static_cast<PGconn* const*>(handle.data()) : nullptr;
    if (!pg) {
        m_conn.setError(ErrorKind::LostConnection, QStringLiteral("数据库未打开"));
        return false;
    }
    PGresult* result = PQexec(pg, sql.toUtf8().constData());
    const ExecStatusType status = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
    const bool ok = status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK || status == PGRES_EMPTY_QUERY;
    if (!ok) {
        const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
        const QString text =
            QString::fromUtf8(result ? PQresultErrorMessage(result) : PQerrorMessage(pg)).trimmed();
        // With a SQLSTATE the error is a StatementError that carries the code for classify.
        // Without one it is a ConnectionError with an empty code, which classify resolves by
        // probing.
        m_conn.setError(QSqlError(text, text, state ? QSqlError::StatementError : QSqlError::ConnectionError,
                                  QString::fromLatin1(state ? state : "")));
    }
    PQclear(result);
    return ok;
}

// Calls the named two-key function with kLockClass and the name's hash and returns its boolean
// answer. A try-lock answers false at once when another session conflicts; a query failure also
// gives false, with the error on the Connection.
bool PostgresBackend::advisory(const QString& function, const QString& physName) {
    QSqlQuery q(*m_db);
    q.prepare(QStringLiteral("SELECT %1(%2, :key)").arg(function).arg(kLockClass));
    q.bindValue(QStringLiteral(":key"), lockKey(physName));
    if (!q.exec() || !q.next()) {
        m_conn.setError(q.lastError());
        return false;
    }
    return q.value(0).toBool();
}

// PostgreSQL stacks session advisory locks, so a lock taken twice needs two unlocks. The set keeps
// at most one hold per name, so a single unlockShared releases it.
bool PostgresBackend::lockShared(const QString& physName) {
    if (m_shared.contains(physName)) return true;
    if (!advisory(QStringLiteral("pg_try_advisory_lock_shared"), physName)) return false;
    m_shared.insert(physName);
    return true;
}

void PostgresBackend::unlockShared(const QString& physName) {
    if (m_shared.remove(physName)) advisory(QStringLiteral("pg_advisory_unlock_shared"), physName);
}

// Uses the same bookkeeping as lockShared; it does not wait when another session holds the key in
// either mode.
bool PostgresBackend::lockExclusive(const QString& physName) {
    if (m_exclusive.contains(physName)) return true;
    if (!advisory(QStringLiteral("pg_try_advisory_lock"), physName)) return false;
    m_exclusive.insert(physName);
    return true;
}

void PostgresBackend::unlockExclusive(const QString& physName) {
    if (m_exclusive.remove(physName)) advisory(QStringLiteral("pg_advisory_unlock"), physName);
}

// pg_advisory_unlock_all drops every session advisory lock of this connection, including any not
// recorded in the sets. The sets are cleared even when the database is closed.
void PostgresBackend::releaseAllLocks() {
    if (m_db && m_db->isOpen()) {
        QSqlQuery q(*m_db);
        q.exec(QStringLiteral("SELECT pg_advisory_unlock_all()"));
    }
    m_shared.clear();
    m_exclusive.clear();
}

} // namespace jxc
