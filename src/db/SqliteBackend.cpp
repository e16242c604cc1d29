#include "SqliteBackend.h"

#include "Connection.h"
#include "SqlFunctions.h"

#include <QDir>
#include <QFile>
#include <QSqlDriver>
#include <QSqlQuery>

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace jxc {

namespace {

// SQLite converts any value to text here, so a number arrives as its text form. A null pointer
// becomes a null QString.
QString argText(sqlite3_value* v) {
    const auto* t = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return t ? QString::fromUtf8(t) : QString();
}

bool argIsNull(sqlite3_value* v) { return sqlite3_value_type(v) == SQLITE_NULL; }

void resultText(sqlite3_context* ctx, const QString& s) {
    const QByteArray b = s.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes before the temporary QByteArray is freed.
    sqlite3_result_text(ctx, b.constData(), int(b.size()), SQLITE_TRANSIENT);
}

void fnDayDiff(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (argIsNull(argv[0]) || argIsNull(argv[1])) return sqlite3_result_null(ctx);
    // Both arguments go through toDate as text, so only values beginning with a yyyy-MM-dd day
    // give a result. Anything else gives NULL.
    const QDate a = toDate(argText(argv[0])), b = toDate(argText(argv[1]));
    if (!a.isValid() || !b.isValid()) return sqlite3_result_null(ctx);
    sqlite3_result_int64(ctx, dayDiff(a, b));
}

void fnAddDays(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (argIsNull(argv[0]) || argIsNull(argv[1])) return sqlite3_result_null(ctx);
    const QString s = argText(argv[0]).trimmed();
    const qint64 n = sqlite3_value_int64(argv[1]);
    // The length picks the form. Longer than ten characters is treated as a timestamp and keeps
    // its time; a long text without a valid time gets midnight. Shorter text comes back as a plain
    // date.
    if (s.size() > 10) {
        const QDateTime dt = toDateTime(s);
        if (!dt.isValid()) return sqlite3_result_null(ctx);
        return resultText(ctx, dateTimeText(dt.addDays(n)));
    }
    const QDate d = toDate(s);
    if (!d.isValid()) return sqlite3_result_null(ctx);
    resultText(ctx, dateText(d.addDays(n)));
}

void fnRoundTo(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (argIsNull(argv[0])) return sqlite3_result_null(ctx);
    // A NULL decimals argument means 0.
    const int n = argIsNull(argv[1]) ? 0 : sqlite3_value_int(argv[1]);
    sqlite3_result_double(ctx, roundTo(sqlite3_value_double(argv[0]), n));
}

void fnIsNumericText(sqlite3_context* ctx, int, sqlite3_value** argv) {
    // A NULL argument yields 0, not NULL.
    if (argIsNull(argv[0])) return sqlite3_result_int(ctx, 0);
    sqlite3_result_int(ctx, isNumericText(argText(argv[0])) ? 1 : 0);
}

// Local time to whole seconds; it is the only function not marked deterministic.
void fnNow(sqlite3_context* ctx, int, sqlite3_value**) {
    resultText(ctx, dateTimeText(QDateTime::currentDateTime()));
}

} // namespace

SqliteBackend::~SqliteBackend() { releaseAllLocks(); }

bool SqliteBackend::registerFunctions(sqlite3* db) {
    // Innocuous: views and dictionary statements may use them with trusted_schema off.
    const int flags = SQLITE_UTF8 | SQLITE_INNOCUOUS;
    const int det = flags | SQLITE_DETERMINISTIC;
    // The chain stops at the first failed registration, and configure then reports that no SQL
    // functions could be registered.
    return sqlite3_create_function_v2(db, "DayDiff", 2, det, nullptr, fnDayDiff, nullptr, nullptr, nullptr) == SQLITE_OK &&
           sqlite3_create_function_v2(db, "AddDays", 2, det, nullptr, fnAddDays, nullptr, nullptr, nullptr) == SQLITE_OK &&
           sqlite3_create_function_v2(db, "RoundTo", 2, det, nullptr, fnRoundTo, nullptr, nullptr, nullptr) == SQLITE_OK &&
           sqlite3_create_function_v2(db, "IsNumericText", 1, det, nullptr, fnIsNumericText, nullptr, nullptr,
                                      nullptr) == SQLITE_OK &&
           sqlite3_create_function_v2(db, "Now", 0, flags, nullptr, fnNow, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// The native handle is taken only when the driver's variant really holds a sqlite3*. Otherwise, or
// when the database is closed, callers get nullptr.
sqlite3* SqliteBackend::handle() const {
    if (!m_db || !m_db->isOpen()) return nullptr;
    const QVariant v = m_db->driver()->handle();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0) return nullptr;
    return *static_cast<sqlite3* const*>(v.data());
}

QString SqliteBackend::databaseFile(const QString& physName) const {
    return QDir(m_dataDir).filePath(physName + QStringLiteral(".db"));
}

QString SqliteBackend::masterDataPath() const { return QDir(m_dataDir).absolutePath() + QLatin1Char('/'); }

// The database and settings are kept for later reopens, and the data directory is created if
// missing. Without createRegistry, a missing msdb.db is a LostConnection error rather than a new
// empty registry.
bool SqliteBackend::openServer(QSqlDatabase& db, const ConnectionSettings& s, bool createRegistry) {
    m_db = &db;
    m_dataDir = s.dataDir;
    m_timeoutSeconds = s.commandTimeoutSeconds;
    if (m_dataDir.isEmpty() || !QDir().mkpath(m_dataDir)) {
        m_conn.setError(ErrorKind::LostConnection, QStringLiteral("数据目录无法使用：%1").arg(m_dataDir));
        return false;
    }
    const QString registry = databaseFile(QStringLiteral("msdb"));
    if (!createRegistry && !QFile::exists(registry)) {
        m_conn.setError(ErrorKind::LostConnection, QStringLiteral("数据目录中没有数据库：%1").arg(registry));
        return false;
    }
    return openFile(registry);
}

bool SqliteBackend::openFile(const QString& file) {
    if (m_db->isOpen()) m_db->close();
    m_db->setDatabaseName(file);
    // The busy time-out is in milliseconds: a 30-second command time-out becomes
    // QSQLITE_BUSY_TIMEOUT=30000.
    m_db->setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(m_timeoutSeconds * 1000));
    if (!m_db->open()) {
        m_conn.setError(m_db->lastError());
        return false;
    }
    return configure();
}

bool SqliteBackend::configure() {
    sqlite3* h = handle();
    if (!h || !registerFunctions(h)) {
        m_conn.setError(ErrorKind::Other, QStringLiteral("无法注册SQL函数"));
        return false;
    }
    QSqlQuery q(*m_db);
    const QString attach = QStringLiteral("ATTACH DATABASE '%1' AS msdb")
                               .arg(QString(databaseFile(QStringLiteral("msdb"))).replace(QLatin1Char('\''), QStringLiteral("''")));
    for (const QString& sql : {QStringLiteral("PRAGMA journal_mode=WAL"), QStringLiteral("PRAGMA foreign_keys=ON"),
                               QStringLiteral("PRAGMA trusted_schema=OFF"), attach}) {
        if (!q.exec(sql)) {
            m_conn.setError(q.lastError());
            return false;
        }
    }
    return true;
}

bool SqliteBackend::selectDatabase(const QString& physName) {
    const QString file = databaseFile(physName);
    if (physName != QLatin1String("msdb") && !QFile::exists(file)) {
        m_conn.setError(ErrorKind::Other, QStringLiteral("数据库“%1”不存在").arg(physName));
        return false;
    }
    // On failure the previous file is reopened, then the first error is restored, since the reopen
    // would overwrite it.
    const QString previous = m_db->databaseName();
    if (openFile(file)) return true;
    const DbError err = m_conn.lastError();
    openFile(previous);
    m_conn.setError(err.kind, err.description);
    return false;
}

// The file is created through a separate native connection, so the open database is untouched. Any
// failure removes the partial file; sqlite3_close_v2 accepts a null handle.
bool SqliteBackend::createDatabase(const QString& physName) {
    const QString file = databaseFile(physName);
    if (QFile::exists(file)) {
        m_conn.setError(ErrorKind::Other, QStringLiteral("数据库“%1”已存在").arg(physName));
        return false;
    }
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    bool ok = rc == SQLITE_OK && sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA user_version=0;", nullptr, nullptr,
                                              nullptr) == SQLITE_OK;
    if (!ok) m_conn.setError(ErrorKind::Other, QString::fromUtf8(db ? sqlite3_errmsg(db) : "sqlite3_open failed"));
    sqlite3_close_v2(db);
    if (!ok) QFile::remove(file);
    return ok;
}

bool SqliteBackend::dropDatabase(const QString& physName) {
    // The registry is refused with no error set.
    if (physName == QLatin1String("msdb")) return false;
    if (QDir::cleanPath(m_db->databaseName()) == QDir::cleanPath(databaseFile(physName))) {
        m_conn.setError(ErrorKind::Other, QStringLiteral("数据库“%1”正在使用").arg(physName));
        return false;
    }
    if (!QFile::exists(databaseFile(physName))) {
        m_conn.setError(ErrorKind::Other, QStringLiteral("数据库“%1”不存在").arg(physName));
        return false;
    }
    // If this connection already holds the set exclusively, that lock is kept afterwards;
    // otherwise it is taken just for the removal. Another holder's lock makes the non-blocking
    // attempt fail.
    const bool alreadyHeld = m_exclusiveFds.contains(physName);
    if (!alreadyHeld && !lockExclusive(physName)) return false;
    // Only the main file's removal decides the result; the -wal and -shm files are removed if
    // present.
    bool ok = QFile::remove(databaseFile(physName));
    QFile::remove(databaseFile(physName) + QStringLiteral("-wal"));
    QFile::remove(databaseFile(physName) + QStringLiteral("-shm"));
    if (!alreadyHeld) unlockExclusive(physName);
    if (!ok) m_conn.setError(ErrorKind::Other, QStringLiteral("无法删除数据库文件“%1”").arg(databaseFile(physName)));
    return ok;
}

bool SqliteBackend::databaseExists(const QString& physName) {
    return physName == QLatin1String("msdb") || QFile::exists(databaseFile(physName));
}

QStringList SqliteBackend::tableNames() {
    QStringList names;
    QSqlQuery q(*m_db);
    // Without the '!' escape, '_' would match any character and hide tables such as "sqliteX".
    if (!q.exec(QStringLiteral("SELECT name FROM main.sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite!_%' "
                               "ESCAPE '!' ORDER BY name"))) {
        m_conn.setError(q.lastError());
        return names;
    }
    while (q.next()) names << q.value(0).toString();
    return names;
}

namespace {

// Substring tests run in a fixed order. "INT" wins first, so "POINT" is Integer. TIMESTAMP and
// DATETIME are tested before DATE because DATETIME contains DATE. An empty type is Blob; anything
// unmatched, such as NUMERIC or DOUBLE, is Real.
ColumnInfo::Kind kindFromDeclaredType(const QString& declared) {
    const QString t = declared.toUpper();
    if (t.contains(QLatin1String("INT"))) return ColumnInfo::Kind::Integer;
    if (t.contains(QLatin1String("TIMESTAMP")) || t.contains(QLatin1String("DATETIME"))) return ColumnInfo::Kind::Timestamp;
    if (t.contains(QLatin1String("DATE"))) return ColumnInfo::Kind::Date;
    if (t.contains(QLatin1String("CHAR")) || t.contains(QLatin1String("TEXT")) || t.contains(QLatin1String("CLOB")))
        return ColumnInfo::Kind::Text;
    if (t.contains(QLatin1String("BLOB")) || t.contains(QLatin1String("BYTEA")) || t.isEmpty()) return ColumnInfo::Kind::Blob;
    return ColumnInfo::Kind::Real;
}

} // namespace

bool SqliteBackend::replaceDatabase(const QString& fromPhys, const QString& toPhys) {
    // SQLite's backup API copies the pages in one write transaction of the target: a failure leaves the
    // target as it was, and no file is ever renamed under an open database.
    sqlite3* src = nullptr;
    sqlite3* dst = nullptr;
    bool ok = sqlite3_open_v2(databaseFile(fromPhys).toUtf8().constData(), &src, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
              sqlite3_open_v2(databaseFile(toPhys).toUtf8().constData(), &dst, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                              nullptr) == SQLITE_OK;
    QString error;
    if (ok) {
        // The target waits up to 5 s for other connections' locks before the copy fails.
        sqlite3_busy_timeout(dst, 5000);
        sqlite3_backup* backup = sqlite3_backup_init(dst, "main", src, "main");
        ok = backup != nullptr;
        if (ok) {
            // -1 copies every page in one step, and only SQLITE_DONE counts as success. The finish
            // call runs either way and releases the backup object.
            const int rc = sqlite3_backup_step(backup, -1);
            ok = rc == SQLITE_DONE;
            sqlite3_backup_finish(backup);
        }
        if (!ok) error = QString::fromUtf8(sqlite3_errmsg(dst));
        if (ok) sqlite3_exec(dst, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    } else {
        error = QString::fromUtf8(dst ? sqlite3_errmsg(dst) : src ? sqlite3_errmsg(src) : "sqlite3_open failed");
    }
    sqlite3_close_v2(src);
    sqlite3_close_v2(dst);
    if (!ok) {
        m_conn.setError(ErrorKind::Other, error);
        return false;
    }
    // The source, its logs and its lock file are removed only after a successful copy, and their
    // removal results are not checked.
    QFile::remove(databaseFile(fromPhys));
    QFile::remove(databaseFile(fromPhys) + QStringLiteral("-wal"));
    QFile::remove(databaseFile(fromPhys) + QStringLiteral("-shm"));
    QFile::remove(QDir(m_dataDir).filePath(fromPhys + QStringLiteral(".lock")));
    return true;
}

QStringList SqliteBackend::stagingNames(const QString& prefix) {
    // "<name>.db", its "-wal" and "-shm", and "<name>.lock": a name from any of them, so a copy whose
    // maker died before or after its database file existed is found as well.
    QStringList names;
    const QStringList files = QDir(m_dataDir).entryList({prefix + QStringLiteral("*")}, QDir::Files);
    for (const QString& file : files) {
        // The name is the text before the first dot, so "X.db-wal" and "X.lock" both give "X".
        const QString name = file.section(QLatin1Char('.'), 0, 0);
        if (!names.contains(name)) names << name;
    }
    return names;
}

bool SqliteBackend::removeStaging(const QString& physName) {
    // The database, its logs (-wal, -shm, or a rollback journal) and, last, its lock, still held, so
    // nobody takes the name meanwhile.
    const QDir dir(m_dataDir);
    const QString lock = physName + QStringLiteral(".lock");
    bool ok = true;
    // "<name>.*" matches every file of the set; the lock file is skipped here and deleted after
    // the loop.
    for (const QString& file : dir.entryList({physName + QStringLiteral(".*")}, QDir::Files))
        if (file != lock && !QFile::remove(dir.filePath(file))) ok = false;
    QFile::remove(dir.filePath(lock));
    unlockExclusive(physName);
    if (!ok) m_conn.setError(ErrorKind::Other, QStringLiteral("无法删除数据库文件“%1”").arg(databaseFile(physName)));
    return ok;
}

QList<ColumnInfo> SqliteBackend::columns(const QString& table) {
    QList<ColumnInfo> result;
    QSqlQuery q(*m_db);
    if (!q.exec(QStringLiteral("PRAGMA main.table_info(%1)").arg(Connection::quoteIdentifier(table)))) {
        m_conn.setError(q.lastError());
        return result;
    }
    while (q.next()) {
        ColumnInfo c;
        c.name = q.value(1).toString();
        const QString declared = q.value(2).toString();
        c.kind = kindFromDeclaredType(declared);
        const int open = declared.indexOf(QLatin1Char('('));
        // Example: "VARCHAR(20)" gives length 20. A text column without parentheses keeps
        // ColumnInfo's default length.
        if (c.kind == ColumnInfo::Kind::Text && open > 0) c.length = declared.mid(open + 1).section(QLatin1Char(')'), 0, 0).toInt();
        c.notNull = q.value(3).toInt() != 0;
        c.primaryKey = q.value(5).toInt() != 0;
        result << c;
    }
    // An INTEGER PRIMARY KEY declared AUTOINCREMENT is numbered by the server (a plain one is the
    // client-assigned key of the master tables).
    QSqlQuery def(*m_db);
    // The table is matched without regard to case. If AUTOINCREMENT appears anywhere in its CREATE
    // text, every integer primary-key column is marked identity.
    def.prepare(QStringLiteral("SELECT sql FROM main.sqlite_master WHERE type='table' AND name=:t COLLATE NOCASE"));
    def.bindValue(QStringLiteral(":t"), table);
    if (def.exec() && def.next() &&
        def.value(0).toString().contains(QLatin1String("AUTOINCREMENT"), Qt::CaseInsensitive))
        for (ColumnInfo& c : result)
            if (c.primaryKey && c.kind == ColumnInfo::Kind::Integer) c.identity = true;
    return result;
}

QList<ForeignKeyInfo> SqliteBackend::foreignKeys() {
    QList<ForeignKeyInfo> result;
    for (const QString& table : tableNames()) {
        QSqlQuery q(*m_db);
        if (!q.exec(QStringLiteral("PRAGMA main.foreign_key_list(%1)").arg(Connection::quoteIdentifier(table)))) continue;
        while (q.next()) result << ForeignKeyInfo{table, q.value(2).toString()};
    }
    return result;
}

bool SqliteBackend::installHelperFunctions() { return true; } // registered per connection in configure()

ErrorKind SqliteBackend::classify(const QSqlError& error) {
    if (error.type() == QSqlError::NoError) return ErrorKind::None;
    bool ok = false;
    // This is the extended code that execBatch stores. Unique and primary-key violations are
    // matched as extended codes. The I/O, open, not-a-database and corrupt cases are matched on
    // the low byte, which holds the primary code. A non-numeric code falls through to Other.
    const int code = error.nativeErrorCode().toInt(&ok);
    if (ok) {
        if (code == SQLITE_CONSTRAINT_UNIQUE || code == SQLITE_CONSTRAINT_PRIMARYKEY) return ErrorKind::DuplicateKey;
        const int primary = code & 0xff;
        if (primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN || primary == SQLITE_NOTADB ||
            primary == SQLITE_CORRUPT)
            return ErrorKind::LostConnection;
    }
    return ErrorKind::Other;
}

QVariant SqliteBackend::toDbValue(const QVariant& v) const {
    switch (v.typeId()) {
    case QMetaType::QDate:
        // Dates become yyyy-MM-dd text and date-times become text with seconds, as the registered
        // functions read them. Booleans become 1 or 0. A null keeps its nullness as a null of the
        // stored type.
        return v.isNull() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(dateText(v.toDate()));
    case QMetaType::QDateTime:
        return v.isNull() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(dateTimeText(v.toDateTime()));
    case QMetaType::Bool:
        return v.isNull() ? QVariant(QMetaType(QMetaType::Int)) : QVariant(v.toBool() ? 1 : 0);
    default:
        return v;
    }
}

void SqliteBackend::applyCommandTimeout(int seconds) {
    // Zero or less means no limit, implemented as a one-day busy wait.
    if (sqlite3* h = handle()) sqlite3_busy_timeout(h, seconds <= 0 ? 24 * 3600 * 1000 : seconds * 1000);
}

bool SqliteBackend::execBatch(const QString& sql) {
    sqlite3* h = handle();
    if (!h) {
        m_conn.setError(ErrorKind::LostConnection, QStringLiteral("数据库未打开"));
        return false;
    }
    char* message = nullptr;
    // sqlite3_exec runs the statements in order and stops at the first failure. The message is
    // copied before sqlite3_free, and the extended code becomes the native code that classify
    // reads.
    const int rc = sqlite3_exec(h, sql.toUtf8().constData(), nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        const QString text = QString::fromUtf8(message ? message : sqlite3_errmsg(h));
        sqlite3_free(message);
        m_conn.setError(QSqlError(text, text, QSqlError::StatementError, QString::number(sqlite3_extended_errcode(h))));
        return false;
    }
    return true;
}

// Locks are non-blocking flock calls on "<name>.lock", with one descriptor per name in each map.
// Asking for exclusive while holding shared reuses that descriptor; if this fails, the descriptor
// stays open and stays in the shared map.
bool SqliteBackend::takeLock(const QString& physName, bool exclusive) {
    QHash<QString, int>& fds = exclusive ? m_exclusiveFds : m_sharedFds;
    if (fds.contains(physName)) return true;
    // A set this connection holds exclusively (a staging set it is making) it may also open.
    if (!exclusive && m_exclusiveFds.contains(physName)) {
        fds.insert(physName, m_exclusiveFds.value(physName));
        return true;
    }
    const QString path = QDir(m_dataDir).filePath(physName + QStringLiteral(".lock"));
    int fd = -1;
    // An exclusive lock of a set this connection has open converts its own shared lock.
    if (exclusive && m_sharedFds.contains(physName)) {
        fd = m_sharedFds.value(physName);
    } else {
        fd = ::open(path.toLocal8Bit().constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    }
    if (fd < 0) return false;
    if (::flock(fd, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0) {
        if (!(exclusive && m_sharedFds.value(physName, -1) == fd)) ::close(fd);
        return false;
    }
    fds.insert(physName, fd);
    return true;
}

bool SqliteBackend::lockShared(const QString& physName) { return takeLock(physName, false); }

void SqliteBackend::unlockShared(const QString& physName) {
    if (!m_sharedFds.contains(physName)) return;
    const int fd = m_sharedFds.take(physName);
    // Closing here would also drop the exclusive lock held through the same descriptor.
    if (m_exclusiveFds.value(physName, -1) == fd) return; // still held exclusively
    ::close(fd);
}

bool SqliteBackend::lockExclusive(const QString& physName) { return takeLock(physName, true); }

void SqliteBackend::unlockExclusive(const QString& physName) {
    if (!m_exclusiveFds.contains(physName)) return;
    const int fd = m_exclusiveFds.take(physName);
    // The descriptor also backs the shared entry, so it is kept and downgraded instead of closed.
    if (m_sharedFds.value(physName, -1) == fd) {
        ::flock(fd, LOCK_SH | LOCK_NB); // back to the shared lock of the open set
        return;
    }
    ::close(fd);
}

void SqliteBackend::releaseAllLocks() {
    // Descriptors are gathered into a set first because one may appear in both maps and must be
    // closed only once.
    QSet<int> fds;
    for (int fd : std::as_const(m_sharedFds)) fds.insert(fd);
    for (int fd : std::as_const(m_exclusiveFds)) fds.insert(fd);
    for (int fd : fds) ::close(fd);
    m_sharedFds.clear();
    m_exclusiveFds.clear();
}

} // namespace jxc
