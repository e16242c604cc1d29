/*
 * Wraps one named QSqlDatabase connection together with a per-driver backend that opens the
 * server, selects sets, takes locks and classifies errors. Statements go through resolveStatement,
 * which expands registered "exec" procedure calls, and then runStatement, which binds values by
 * name. execKept keeps prepared queries by text until the set changes, a possible schema change
 * runs, or a transaction ends badly. The connection tracks the current set ("msdb" for the
 * registry), an in-transaction flag, and failed queries held until the transaction ends. A
 * lost-connection error triggers recoverConnection, and if that fails, the fatal handler.
 */
#include "Connection.h"

#include "Backend.h"
#include "DatabaseNames.h"
#include "Messages.h"
#include "PostgresBackend.h"
#include "SqlFunctions.h"
#include "SqliteBackend.h"
#include "ValueLimits.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QHash>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

#include <cmath>
#include <cstdlib>

namespace jxc {

QString driverName(Driver d) {
    return d == Driver::SQLite ? QStringLiteral("SQLite") : QStringLiteral("PostgreSQL");
}

namespace {

// Gives each Connection its own Qt connection name (jxc_conn_0, jxc_conn_1, and so on), since
// QSqlDatabase registers connections by name process-wide.
QAtomicInt g_connectionCounter;

// Runs when a lost connection cannot be recovered: it tells the user, then ends the process with
// status 1.
void defaultConnectionLost() {
    ShowMsgCaption(QStringLiteral("无法连接到服务器！ 系统将退出。"), QStringLiteral("提示"), MsgKind::Error);
    std::exit(1);
}

Connection::FatalHandler& fatalHandler() {
    // One handler shared by every Connection in the process, replaced through
    // setConnectionLostHandler.
    static Connection::FatalHandler handler = defaultConnectionLost;
    return handler;
}

// A registered procedure: its SQL text, and its parameter names in argument order. A name starting
// with % marks a spliced condition.
struct Procedure {
    QString sql;
    QStringList params;
};

// Keys are lower case, like the lookup in expandProcedure, so procedure names match in any case.
QHash<QString, Procedure>& procedures() {
    static QHash<QString, Procedure> map;
    return map;
}

// Splits the argument list of "Exec Name 'a', 2, NULL" into values. Only literals are accepted.
bool parseLiteralList(const QString& text, QVariantList& out) {
    int i = 0;
    const int n = text.size();
    auto skipBlanks = [&] {
        while (i < n && text.at(i).isSpace())
            ++i;
    };
    skipBlanks();
    // An empty or all-blank list succeeds with no values.
    if (i >= n) return true;
    while (true) {
        skipBlanks();
        // Reached only after a comma with nothing after it, as in "1,", and refused.
        if (i >= n) return false;
        if (text.at(i) == QLatin1Char('\'')) {
            QString value = QStringLiteral(""); // '' is an empty text: a null QString would bind as NULL
            ++i;
            bool closed = false;
            while (i < n) {
                if (text.at(i) == QLatin1Char('\'')) {
                    // A doubled quote inside a literal is one quote: 'it''s' gives it's.
                    if (i + 1 < n && text.at(i + 1) == QLatin1Char('\'')) {
                        value += QLatin1Char('\'');
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                value += text.at(i++);
            }
            if (!closed) return false;
            out << value;
        } else {
            const int start = i;
            // An unquoted token runs to the next comma or blank. In "1 2" the token stops at the
            // blank, and the comma test below then fails.
            while (i < n && text.at(i) != QLatin1Char(',') && !text.at(i).isSpace())
                ++i;
            const QString token = text.mid(start, i - start);
            if (token.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0) {
                out << QVariant();
            } else {
                bool ok = false;
                const double d = token.toDouble(&ok);
                if (!ok) return false;
                // Whole numbers of size below 9e15 become integers: "42" and "-12" give qlonglong.
                // "4.0", "1e3" and "9000000000000000" stay doubles.
                if (!token.contains(QLatin1Char('.')) &&
                    !token.contains(QLatin1Char('e'), Qt::CaseInsensitive) && std::abs(d) < 9e15)
                    out << token.toLongLong();
                else
                    out << d;
            }
        }
        skipBlanks();
        if (i >= n) return true;
        if (text.at(i) != QLatin1Char(',')) return false;
        ++i;
    }
}

} // namespace

Connection::Connection()
    : m_connectionName(QStringLiteral("jxc_conn_%1").arg(g_connectionCounter.fetchAndAddRelaxed(1))) {}

// The QSqlDatabase handle is dropped before removeDatabase, because Qt expects no copy of a
// connection to remain when its name is removed.
Connection::~Connection() {
    close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connectionName);
}

bool Connection::open(const ConnectionSettings& settings) {
    close();
    m_settings = settings;
    m_error = {};
    // The backend is recreated on every open, so one Connection can switch drivers between opens.
    if (settings.driver == Driver::SQLite)
        m_backend = std::make_unique<SqliteBackend>(*this);
    else
        m_backend = std::make_unique<PostgresBackend>(*this);
    // The registered Qt connection is reused only when its driver matches. Otherwise the name is
    // freed and registered again with the new driver.
    if (!m_db.isValid() || m_db.driverName() != m_backend->qtDriverName()) {
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_connectionName);
        m_db = QSqlDatabase::addDatabase(m_backend->qtDriverName(), m_connectionName);
    }
    if (!m_db.isValid()) {
        setError(ErrorKind::Other, QStringLiteral("数据库驱动 %1 不可用").arg(m_backend->qtDriverName()));
        return false;
    }
    if (!m_backend->openServer(m_db, m_settings, true)) {
        m_db.close();
        return false;
    }
    // After opening, the current database is the registry, "msdb".
    m_current = QStringLiteral("msdb");
    return true;
}

void Connection::close() {
    if (m_inTransaction && isOpen()) rollbackTrans(); // as the server would, but before the statements go
    dropKeptStatements();
    releaseHeldStatements();
    // Any shared or exclusive set locks held through this connection are given back before it
    // closes.
    if (m_backend) m_backend->releaseAllLocks();
    if (m_db.isValid() && m_db.isOpen()) m_db.close();
    m_inTransaction = false;
    m_current.clear();
}

bool Connection::isOpen() const {
    return m_db.isValid() && m_db.isOpen();
}

Driver Connection::driver() const {
    return m_settings.driver;
}

bool Connection::isRegistryCurrent() const {
    return isRegistryName(m_current);
}

// Switches the current set. A shared lock on the new set is taken before selecting it, and the old
// set's lock is released only after the select succeeds. A failure therefore leaves the previous
// set and its lock as they were.
bool Connection::useDatabase(const QString& name) {
    m_error = {};
    if (!isOpen()) {
        setError(ErrorKind::LostConnection, QStringLiteral("数据库连接未打开"));
        return false;
    }
    // Changing sets mid-transaction is refused, because the transaction and its kept statements
    // belong to the current set.
    if (m_inTransaction) {
        setError(ErrorKind::Other, QStringLiteral("事务进行中，不能切换数据库"));
        return false;
    }
    const bool registry = isRegistryName(name);
    const QString bare = stripBrackets(name);
    if (!registry && !isValidDatabaseName(bare)) {
        setError(ErrorKind::Other, QStringLiteral("数据库名“%1”不合法").arg(bare));
        return false;
    }
    const QString phys = registry ? QStringLiteral("msdb") : physicalDatabaseName(bare);
    const QString previousPhys = isRegistryName(m_current) ? QString() : physicalDatabaseName(m_current);
    // A lock is taken only when moving to a different set; the registry takes none. Reselecting
    // the current set "A" keeps its lock: phys equals previousPhys, so nothing is locked or
    // unlocked.
    if (!phys.isEmpty() && phys != QLatin1String("msdb") && phys != previousPhys &&
        !m_backend->lockShared(phys)) {
        // The backend may already have set a more precise error, which is kept.
        if (!m_error.isError()) setError(ErrorKind::Other, QStringLiteral("帐套“%1”正被独占使用").arg(bare));
        return false;
    }
    if (!m_backend->selectDatabase(phys)) {
        // Gives back only the lock just taken above, never one held from before.
        if (phys != previousPhys && phys != QLatin1String("msdb")) m_backend->unlockShared(phys);
        return false;
    }
    if (!previousPhys.isEmpty() && previousPhys != phys) m_backend->unlockShared(previousPhys);
    m_current = registry ? QStringLiteral("msdb") : bare;
    // A prepared statement names the tables of the set it was prepared in.
    dropKeptStatements();
    return true;
}

bool Connection::beginTrans() {
    m_error = {};
    if (m_inTransaction) {
        setError(ErrorKind::Other, QStringLiteral("已有事务在进行"));
        return false;
    }
    QSqlQuery q(m_db);
    // The opening statement comes from the backend, since each driver begins a transaction its own
    // way.
    if (!q.exec(m_backend->beginStatement())) {
        setError(q.lastError());
        return false;
    }
    m_inTransaction = true;
    return true;
}

bool Connection::commitTrans() {
    m_error = {};
    if (!m_inTransaction) {
        setError(ErrorKind::Other, QStringLiteral("没有进行中的事务"));
        return false;
    }
    QSqlQuery q(m_db);
    const bool ok = q.exec(QStringLiteral("COMMIT"));
    // The flag is cleared whether COMMIT succeeds or not. On failure a ROLLBACK ends whatever is
    // left, and the commit's error is the one reported.
    m_inTransaction = false;
    if (!ok) {
        const QSqlError err = q.lastError();
        QSqlQuery(m_db).exec(QStringLiteral("ROLLBACK"));
        setError(err);
        // After the transaction's end: in an aborted PostgreSQL transaction even DEALLOCATE fails.
        dropKeptStatements();
    }
    // Queries held since a failed statement in this transaction are freed once it has ended,
    // whether committed or not.
    releaseHeldStatements();
    return ok;
}

bool Connection::rollbackTrans() {
    // Without a transaction this returns false and leaves the error untouched.
    if (!m_inTransaction) return false;
    m_inTransaction = false;
    QSqlQuery q(m_db);
    const bool ok = q.exec(QStringLiteral("ROLLBACK"));
    if (!ok) setError(q.lastError());
    // Every rollback drops the kept statements and frees the held ones.
    dropKeptStatements();
    releaseHeldStatements();
    return ok;
}

bool Connection::expandProcedure(const QString& sql, QString& outSql, Params& outParams) {
    // Matches "exec", a name, then the argument text, with an optional trailing semicolon. For
    // example, "Exec GetStock '001', 2;" gives name GetStock and arguments "'001', 2".
    static const QRegularExpression re(
        QStringLiteral("^\\s*exec\\s+([A-Za-z_][A-Za-z0-9_]*)\\s*(.*?)\\s*;?\\s*$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const auto m = re.match(sql);
    if (!m.hasMatch()) return false;
    const auto it = procedures().constFind(m.captured(1).toLower());
    if (it == procedures().constEnd()) return false;
    QVariantList values;
    if (!parseLiteralList(m.captured(2), values)) return false;
    outSql = it->sql;
    outParams.clear();
    // Arguments pair with parameters by position. Missing ones become NULL and extras are ignored:
    // with parameters [a, b] and values ['x'], a is 'x' and b is NULL.
    for (int i = 0; i < it->params.size(); ++i) {
        const QString& name = it->params.at(i);
        const QVariant value = i < values.size() ? values.at(i) : QVariant();
        if (name.startsWith(QLatin1Char('%'))) {
            // A condition built by the program from quoted literals: spliced in as SQL.
            const QString condition = value.toString().trimmed();
            // Every ":%name" in the text is replaced. An empty condition becomes 1=1, so a "WHERE
            // :%cond" still parses and keeps every row.
            outSql.replace(QLatin1Char(':') + name, condition.isEmpty() ? QStringLiteral("1=1") : condition);
        } else {
            outParams.insert(name, value);
        }
    }
    return true;
}

bool Connection::resolveStatement(const QString& sql, const Params& params, QString& text, Params& values) {
    m_error = {};
    m_rowsAffected = 0;
    if (!isOpen()) {
        setError(ErrorKind::LostConnection, QStringLiteral("数据库连接未打开"));
        return false;
    }
    text = sql;
    values = params;
    QString procSql;
    Params procParams;
    // Every statement passes here: only a procedure call, told by its first word, pays for the pattern.
    const QStringView head = QStringView(sql).trimmed();
    const bool procedureCall =
        head.size() > 4 && head.first(4).compare(u"exec", Qt::CaseInsensitive) == 0 && head.at(4).isSpace();
    if (procedureCall) {
        // A text that looks like a call but names no registered procedure, or has arguments that
        // do not parse, fails here rather than going to the server.
        if (!expandProcedure(sql, procSql, procParams)) {
            setError(ErrorKind::Other, QStringLiteral("未知的过程或参数错误：%1").arg(sql.trimmed()));
            return false;
        }
        text = procSql;
        values = procParams;
    }
    // A statement without parameters may change the schema (DDL cannot be prepared): kept statements
    // could then describe tables that no longer look as they did.
    static const QRegularExpression dataStatement(
        QStringLiteral("^\\s*(select|with|insert|update|delete)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    // Runs only when there are no values and the text does not start with select, with, insert,
    // update or delete.
    if (values.isEmpty() && !m_kept.empty() && !dataStatement.match(text).hasMatch()) dropKeptStatements();
    return true;
}

// Placeholder names are listed in the order values is iterated. runStatement binds by that same
// order, so entry i belongs to the i-th value.
QStringList Connection::placeholdersOf(const Params& values) {
    QStringList names;
    names.reserve(values.size());
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        names << QLatin1Char(':') + it.key();
    return names;
}

bool Connection::runStatement(QSqlQuery& q, const QString& text, const Params& values, bool prepare,
                              const QStringList& placeholders) {
    // Rows are read once, front to back, so the driver need not keep earlier rows.
    q.setForwardOnly(true);
    // Without parameters the text goes as it is: utility statements (SET, DDL) cannot be prepared.
    const bool direct = values.isEmpty();
    // prepare is false when a kept query is reused, since it already holds this text prepared.
    if (!direct && prepare && !q.prepare(text)) {
        setError(q.lastError());
        return false;
    }
    int i = 0;
    for (auto it = values.constBegin(); it != values.constEnd(); ++it, ++i) {
        // Refused here too, so that no write of any path stores what the other backend would not.
        if (it.value().typeId() == QMetaType::QString) {
            const QString refusal = textEncodingError(it.key(), it.value().toString());
            if (!refusal.isEmpty()) {
                setError(ErrorKind::Other, refusal);
                return false;
            }
        }
        // Each value goes through the backend's toDbValue before binding, so both drivers store
        // the same types.
        q.bindValue(placeholders.at(i), toDbValue(it.value()));
    }
    if (!(direct ? q.exec(text) : q.exec())) {
        setError(q.lastError());
        return false;
    }
    // Recorded only on success; resolveStatement has already reset it to 0 for a failure.
    m_rowsAffected = q.numRowsAffected();
    return true;
}

bool Connection::prepareAndExec(QSqlQuery& q, const QString& sql, const Params& params) {
    QString text;
    Params values;
    return resolveStatement(sql, params, text, values) &&
           runStatement(q, text, values, true, placeholdersOf(values));
}

bool Connection::execKept(const QString& sql, const Params& params, const RowReader& read) {
    QString text;
    Params values;
    if (!resolveStatement(sql, params, text, values)) return false;
    // Statements without parameters are never kept; each one runs on a fresh query.
    if (values.isEmpty()) {
        QSqlQuery q(m_db);
        if (!runStatement(q, text, values, true, {})) return false;
        // Without a reader, running is success.
        return !read || read(q);
    }
    // Taken out while it runs: a nested use of the same text (say from the recovery of a lost
    // connection) prepares its own rather than re-running this one.
    auto node = m_kept.extract(text);
    // Reused only with the same names bound, so no value of an earlier run stays bound.
    const auto sameNames = [&](const QStringList& placeholders) {
        if (placeholders.size() != values.size()) return false;
        int i = 0;
        for (auto it = values.constBegin(); it != values.constEnd(); ++it, ++i)
            if (QStringView(placeholders.at(i)).mid(1) != it.key()) return false;
        return true;
    };
    // The taken-out entry is reused only when it binds exactly these names in this order.
    // Otherwise a new query is prepared.
    const bool reuse = !node.empty() && sameNames(node.mapped().placeholders);
    KeptStatement kept =
        reuse ? std::move(node.mapped()) : KeptStatement{QSqlQuery(m_db), placeholdersOf(values)};
    // If anything during the run drops the kept statements (a set change, a possible schema
    // change, a recovery), the generation moves on. This query is then not stored, because it may
    // name the old set's tables.
    const quint64 generation = m_keptGeneration;
    // A failed statement is not kept.
    if (!runStatement(kept.query, text, values, !reuse, kept.placeholders) || (read && !read(kept.query))) {
        // Inside a transaction the failed query lives until the transaction ends. Outside one it
        // is destroyed on return.
        holdUntilTransactionEnds(std::move(kept.query));
        return false;
    }
    // finish() releases the result, so a kept query holds no rows between uses.
    kept.query.finish();
    if (generation != m_keptGeneration) return true;
    // When full, the whole cache is emptied rather than one entry evicted.
    if (m_kept.size() >= kMaxKeptStatements) m_kept.clear(); // a rare statement must not pile up
    m_kept.insert_or_assign(text, std::move(kept));
    return true;
}

void Connection::dropKeptStatements() {
    // A statement running in execKept sees the new generation and does not store itself.
    ++m_keptGeneration;
    m_kept.clear();
}

void Connection::holdUntilTransactionEnds(QSqlQuery&& failed) {
    if (m_inTransaction) m_held.push_back(std::move(failed));
}

void Connection::releaseHeldStatements() {
    m_held.clear();
}

bool Connection::exec(const QString& sql, const Params& params) {
    return execKept(sql, params, {});
}

bool Connection::readQuery(const QString& sql, const Params& params, const RowReader& read) {
    // Both a reader's failure and an error that shows up only while reading rows make the call
    // fail.
    return execKept(sql, params, [&](QSqlQuery& q) {
        if (!read(q)) return false;
        if (!q.lastError().isValid()) return true;
        setError(q.lastError());
        return false;
    });
}

bool Connection::execBatch(const QString& sql) {
    m_error = {};
    if (!isOpen()) {
        setError(ErrorKind::LostConnection, QStringLiteral("数据库连接未打开"));
        return false;
    }
    // A batch may change the schema, so the kept statements are dropped before it runs.
    dropKeptStatements();
    return m_backend->execBatch(sql);
}

std::optional<QSqlQuery> Connection::query(const QString& sql, const Params& params) {
    // Not kept: the caller reads the rows at its own pace, so the query is its own.
    QSqlQuery q(m_db);
    // A failed query is held until the transaction ends, like a failed kept statement.
    if (!prepareAndExec(q, sql, params)) {
        holdUntilTransactionEnds(std::move(q));
        return std::nullopt;
    }
    return q;
}

QVariant Connection::scalar(const QString& sql, const Params& params) {
    QVariant value;
    const bool ok = execKept(sql, params, [&](QSqlQuery& q) {
        // Only the first column of the first row is read. No rows gives an invalid value yet
        // counts as success, so callers check lastError() to tell that from a failure.
        if (q.next()) value = q.value(0);
        return true;
    });
    return ok ? value : QVariant();
}

QStringList Connection::getTableNames() {
    m_error = {};
    return isOpen() ? m_backend->tableNames() : QStringList();
}

bool Connection::tableExists(const QString& name) {
    // The name is trimmed and compared without case against the backend's list.
    return getTableNames().contains(name.trimmed(), Qt::CaseInsensitive);
}

QString Connection::quoteLiteral(const QVariant& value) const {
    // Produces SQL literal text for splicing into a statement, rather than binding.
    if (!value.isValid() || value.isNull()) return QStringLiteral("NULL");
    if (isIntegerMetaType(value.typeId())) return value.toString();
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = value.toDouble();
        if (!std::isfinite(d)) return QStringLiteral("NULL");
        // 17 significant digits are enough for every double to read back unchanged.
        return QString::number(d, 'g', 17);
    }
    case QMetaType::QDate:
        return QLatin1Char('\'') + dateText(value.toDate()) + QLatin1Char('\'');
    case QMetaType::QDateTime:
        return QLatin1Char('\'') + dateTimeText(value.toDateTime()) + QLatin1Char('\'');
    default:
        break;
    }
    QString s = value.toString();
    // NUL characters are removed and quotes doubled: it's becomes 'it''s'.
    s.remove(QChar(0));
    s.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + s + QLatin1Char('\'');
}

QString Connection::quoteIdentifier(const QString& name) {
    QString n = name;
    // Inner double quotes are doubled: a"b becomes "a""b".
    n.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

QVariant Connection::toDbValue(const QVariant& value) const {
    return m_backend ? m_backend->toDbValue(value) : value;
}

Connection::NoTimeoutScope::NoTimeoutScope(Connection& c) : m_conn(c) {
    // Scopes nest by depth. Only the outermost one sets the timeout to 0, and only its destructor
    // restores the configured timeout. Nothing is applied while the connection is closed.
    if (m_conn.m_noTimeoutDepth++ == 0 && m_conn.isOpen()) m_conn.m_backend->applyCommandTimeout(0);
}

Connection::NoTimeoutScope::~NoTimeoutScope() {
    if (--m_conn.m_noTimeoutDepth == 0 && m_conn.isOpen())
        m_conn.m_backend->applyCommandTimeout(m_conn.m_settings.commandTimeoutSeconds);
}

bool Connection::lockSetExclusive(const QString& name) {
    // An invalid name, or a closed connection, gives false without setting an error.
    if (!isOpen() || !isValidDatabaseName(stripBrackets(name))) return false;
    return m_backend->lockExclusive(physicalDatabaseName(name));
}

void Connection::unlockSetExclusive(const QString& name) {
    if (isOpen()) m_backend->unlockExclusive(physicalDatabaseName(name));
}

bool Connection::installHelperFunctions() {
    return isOpen() && m_backend->installHelperFunctions();
}

void Connection::setConnectionLostHandler(FatalHandler handler) {
    // An empty handler restores the default: a message, then exit.
    fatalHandler() = handler ? std::move(handler) : FatalHandler(defaultConnectionLost);
}

void Connection::registerProcedure(const QString& name, const QString& sql, const QStringList& paramNames) {
    // Registering the same name again, in any case, replaces the earlier procedure.
    procedures().insert(name.toLower(), Procedure{sql, paramNames});
}

// Sets the error number from the kind. nativeCode is cleared, because this error did not come from
// the server.
void Connection::setError(ErrorKind kind, const QString& description) {
    m_error.kind = kind;
    m_error.description = description;
    m_error.nativeCode.clear();
    switch (kind) {
    case ErrorKind::None:
        m_error.number = 0;
        break;
    case ErrorKind::DuplicateKey:
        m_error.number = kErrDuplicateKey;
        break;
    case ErrorKind::LostConnection:
        m_error.number = kErrLostConnection;
        break;
    case ErrorKind::Other:
        m_error.number = kErrOther;
        break;
    }
}

void Connection::setError(const QSqlError& error) {
    // ErrorKind::None is turned into Other below, because a QSqlError that reaches here always
    // reports a failure.
    const ErrorKind kind = m_backend ? m_backend->classify(error) : ErrorKind::Other;
    QString text = error.databaseText().trimmed();
    // The server's own text is preferred, with Qt's full text as the fallback.
    if (text.isEmpty()) text = error.text().trimmed();
    setError(kind == ErrorKind::None ? ErrorKind::Other : kind, text);
    m_error.nativeCode = error.nativeErrorCode();
    // Recovery runs only outside another recovery, and only once a database has been selected.
    // After a failed recovery, m_current is empty, so later errors do not retry.
    if (m_error.kind == ErrorKind::LostConnection && !m_recovering && !m_current.isEmpty()) {
        const DbError lost = m_error;
        // If reconnecting fails, the fatal handler runs; by default it exits the process.
        if (!recoverConnection()) fatalHandler()();
        m_error = lost; // the call that met the loss still failed
    }
}

bool Connection::recoverConnection() {
    // Set so that an error while reconnecting is reported rather than starting a recovery inside
    // the recovery.
    m_recovering = true;
    const QString current = m_current;
    // The server-side transaction ended with the lost connection, so the flag is cleared and no
    // ROLLBACK is sent.
    m_inTransaction = false;
    dropKeptStatements();
    releaseHeldStatements();
    m_backend->releaseAllLocks();
    m_db.close();
    bool ok = m_backend->openServer(m_db, m_settings, false);
    if (ok) {
        m_current = QStringLiteral("msdb");
        // The set is selected again through useDatabase. Since m_current is now msdb, the set's
        // shared lock is taken afresh.
        if (!isRegistryName(current)) ok = useDatabase(current);
    }
    // A failed recovery leaves no current database, so a later lost-connection error does not try
    // recovery again.
    if (!ok) m_current.clear();
    m_recovering = false;
    return ok;
}

} // namespace jxc
