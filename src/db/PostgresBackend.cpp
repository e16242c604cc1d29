#include "PostgresBackend.h"

#include "Connection.h"
#include "SqlFunctions.h"

#include <QSqlQuery>

namespace jxc {

namespace {

// The helper functions of the SQL dialect, created in every schema (msdb and each set), so a set is
// self-contained. They agree with the C++ twins in SqlFunctions.
QStringList helperFunctionDdl(const QString& schema) {
    const QString s = Connection::quoteIdentifier(schema);
    return {
        QStringLiteral("CREATE OR REPLACE FUNCTION %1.DayDiff(a timestamp, b timestamp) RETURNS integer "
                       "LANGUAGE sql IMMUTABLE AS $$ SELECT (b::date - a::date) $$")
            .arg(s),
        QStringLiteral("CREATE OR REPLACE FUNCTION %1.AddDays(d timestamp, n integer) RETURNS timestamp "
                       "LANGUAGE sql IMMUTABLE AS $$ SELECT d + n * interval '1 day' $$")
            .arg(s),
        QStringLiteral("CREATE OR REPLACE FUNCTION %1.RoundTo(x double precision, n integer) RETURNS double precision "
                       "LANGUAGE sql IMMUTABLE AS $$ SELECT round(x::numeric, n)::double precision $$")
            .arg(s),
        // An integer, or two integers around the first "." (each trimmed), within 32 bits and above -99999999.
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

void PostgresBackend::applySettings(QSqlDatabase& db, const ConnectionSettings& s) {
    db.setHostName(s.serverName);
    if (s.port > 0) db.setPort(s.port);
    db.setUserName(s.loginName);
    if (!s.password.isEmpty()) db.setPassword(s.password);
    db.setDatabaseName(s.database.isEmpty() ? QStringLiteral("jxc") : s.database);
    db.setConnectOptions(connectOptions(s.connectTimeoutSeconds));
}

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
    if (!run(QStringLiteral("SET client_min_messages TO warning"))) return false;
    applyCommandTimeout(s.commandTimeoutSeconds);
    if (!databaseExists(QStringLiteral("msdb"))) {
        if (!createRegistry) {
            m_conn.setError(ErrorKind::Other, QStringLiteral("服务器上没有注册库 msdb"));
            return false;
        }
        // Two desktops starting at once may both create it; the loser finds it there.
        if (!run(QStringLiteral("CREATE SCHEMA IF NOT EXISTS msdb")) && !databaseExists(QStringLiteral("msdb")))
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
    return run(QStringLiteral("SET search_path TO %1").arg(Connection::quoteIdentifier(physName)));
}

bool PostgresBackend::createDatabase(const QString& physName) {
    if (!run(QStringLiteral("CREATE SCHEMA %1").arg(Connection::quoteIdentifier(physName)))) return false;
    for (const QString& ddl : helperFunctionDdl(physName)) {
        if (!run(ddl)) {
            run(QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(Connection::quoteIdentifier(physName)));
            return false;
        }
    }
    return true;
}

bool PostgresBackend::dropDatabase(const QString& physName) {
    if (physName == QLatin1String("msdb")) return false;
    if (physName == m_conn.currentDatabase().toLower()) {
        m_conn.setError(ErrorKind::Other, QStringLiteral("数据库“%1”正在使用").arg(physName));
        return false;
    }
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
    if (!q.exec(QStringLiteral("SELECT table_name FROM information_schema.tables WHERE table_schema = current_schema() "
                               "AND table_type = 'BASE TABLE' ORDER BY 1"))) {
        m_conn.setError(q.lastError());
        return names;
    }
    while (q.next()) names << q.value(0).toString();
    return names;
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

ErrorKind PostgresBackend::classify(const QSqlError& error) {
    if (error.type() == QSqlError::NoError) return ErrorKind::None;
    const QString code = error.nativeErrorCode();
    if (code == QLatin1String("23505")) return ErrorKind::DuplicateKey;
    const bool connectionClass = code.startsWith(QLatin1String("08")) || code.startsWith(QLatin1String("57P0"));
    if (!code.isEmpty() && !connectionClass) return ErrorKind::Other;
    if (!m_db->isOpen()) return ErrorKind::LostConnection;
    return isConnectionAlive() ? ErrorKind::Other : ErrorKind::LostConnection;
}

QVariant PostgresBackend::toDbValue(const QVariant& v) const {
    if (v.typeId() == QMetaType::Bool) return v.isNull() ? QVariant(QMetaType(QMetaType::Int)) : QVariant(v.toBool() ? 1 : 0);
    return v;
}

void PostgresBackend::applyCommandTimeout(int seconds) {
    QSqlQuery q(*m_db);
    q.exec(QStringLiteral("SET statement_timeout = %1").arg(qMax(0, seconds) * 1000));
}

bool PostgresBackend::execBatch(const QString& sql) {
    QSqlQuery q(*m_db);
    if (!q.exec(sql)) {
        m_conn.setError(q.lastError());
        return false;
    }
    return true;
}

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

bool PostgresBackend::lockShared(const QString& physName) {
    if (m_shared.contains(physName)) return true;
    if (!advisory(QStringLiteral("pg_try_advisory_lock_shared"), physName)) return false;
    m_shared.insert(physName);
    return true;
}

void PostgresBackend::unlockShared(const QString& physName) {
    if (m_shared.remove(physName)) advisory(QStringLiteral("pg_advisory_unlock_shared"), physName);
}

bool PostgresBackend::lockExclusive(const QString& physName) {
    if (m_exclusive.contains(physName)) return true;
    if (!advisory(QStringLiteral("pg_try_advisory_lock"), physName)) return false;
    m_exclusive.insert(physName);
    return true;
}

void PostgresBackend::unlockExclusive(const QString& physName) {
    if (m_exclusive.remove(physName)) advisory(QStringLiteral("pg_advisory_unlock"), physName);
}

void PostgresBackend::releaseAllLocks() {
    if (m_db && m_db->isOpen()) {
        QSqlQuery q(*m_db);
        q.exec(QStringLiteral("SELECT pg_advisory_unlock_all()"));
    }
    m_shared.clear();
    m_exclusive.clear();
}

} // namespace jxc
