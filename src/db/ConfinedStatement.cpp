/*
 * Confines one statement to the current set's own objects, by a different means for each driver.
 * On SQLite, the constructor takes the main database's table and view names and installs an
 * authorizer. The authorizer denies every other action while the statement is prepared and keeps
 * the first reason; the destructor removes it. On PostgreSQL, check() first refuses a listed
 * function called in the text. It then has the server plan the statement as JSON and walks the
 * plan for relations outside the current schema and listed functions. Each refusal message starts
 * with kOwnSetOnly.
 */
#include "ConfinedStatement.h"

#include "Connection.h"
#include "SqliteBackend.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSqlQuery>

#include <sqlite3.h>

namespace jxc {

namespace {

const QString kOwnSetOnly = QStringLiteral("只能读取本帐套的表和视图，");

// Functions that reach files, other connections or the server's state, or run a statement given as
// text (which no check of this statement would see). SQLite's own are matched by name.
bool isSqliteFunctionRefused(const QString& name) {
    // Compared in lower case, so every spelling of these names is refused.
    static const QSet<QString> refused = {QStringLiteral("load_extension"), QStringLiteral("fts3_tokenizer"),
                                          QStringLiteral("readfile"), QStringLiteral("writefile"),
                                          QStringLiteral("edit")};
    return refused.contains(name.toLower());
}

// Regex alternatives used two ways. check wraps them into a call pattern (a name, an optional
// closing quote, then "(") for text. It also wraps them into a whole-name match for the plan's
// function names. The \w patterns cover whole function families.
const QString kPostgresRefusedFunctions = QStringLiteral(
    "pg_read_file|pg_read_binary_file|pg_ls_\\w+|pg_stat_file|pg_file_\\w+|pg_logdir_ls|pg_current_logfile|"
    "lo_\\w+|loread|lowrite|dblink\\w*|\\w*_to_xml\\w*|query_to_xmlschema|ts_stat|ts_rewrite|set_config|"
    "pg_terminate_backend|pg_cancel_backend|pg_reload_conf|pg_rotate_logfile|pg_promote");

// PRAGMAs that only describe the main database's schema.
bool isPragmaAllowed(const QString& name) {
    static const QSet<QString> allowed = {QStringLiteral("table_info"), QStringLiteral("table_xinfo"),
                                          QStringLiteral("index_list"), QStringLiteral("index_info"),
                                          QStringLiteral("index_xinfo"), QStringLiteral("foreign_key_list")};
    return allowed.contains(name.toLower());
}

QString text(const char* s) {
    return s ? QString::fromUtf8(s) : QString();
}

// SQLite authorizer callback. SQLITE_OK allows the action; SQLITE_DENY makes the prepare fail. A
// missing database name counts as main.
int authorize(void* context, int action, const char* arg1, const char* arg2, const char* dbName, const char*) {
    auto* state = static_cast<ConfinedStatement::SqliteState*>(context);
    const QString db = text(dbName);
    const bool mainDb = db.isEmpty() || db.compare(QLatin1String("main"), Qt::CaseInsensitive) == 0;
    QString why;
    switch (action) {
    case SQLITE_SELECT:
    case SQLITE_RECURSIVE:
        // Selects and recursive CTEs name no object; each table they read comes through separately
        // as SQLITE_READ.
        return SQLITE_OK;
    case SQLITE_READ:
        // A count(*) names no database even when the table is in an attached one: the name must be
        // one of main's own.
        if (db.isEmpty() ? state->mainObjects.contains(text(arg1).toLower()) : mainDb) return SQLITE_OK;
        why = QStringLiteral("不能读取“%1”。").arg(db.isEmpty() ? text(arg1) : QString(db + QLatin1Char('.') + text(arg1)));
        break;
    case SQLITE_FUNCTION:
        if (!isSqliteFunctionRefused(text(arg2))) return SQLITE_OK;
        why = QStringLiteral("不能调用函数 %1。").arg(text(arg2));
        break;
    case SQLITE_PRAGMA:
        if (mainDb && isPragmaAllowed(text(arg1))) return SQLITE_OK;
        why = QStringLiteral("不能执行 PRAGMA %1。").arg(text(arg1));
        break;
    case SQLITE_ATTACH:
        why = QStringLiteral("不能附加数据库或写入文件（%1）。").arg(text(arg1));
        break;
    case SQLITE_DETACH:
        why = QStringLiteral("不能分离数据库。");
        break;
    // Every action not listed above lands here, including writes, schema changes and transaction
    // control.
    default:
        why = QStringLiteral("不能修改数据、结构或事务。");
        break;
    }
    // Only the first denial is recorded, so refusal() names the first thing the statement tried
    // that was not allowed.
    if (state->refusal.isEmpty()) state->refusal = kOwnSetOnly + why;
    return SQLITE_DENY;
}

// Every relation the plan reads, and every function it names, anywhere in its tree.
QString planRefusal(const QJsonValue& value, const QString& schema, const QRegularExpression& refusedCall,
                    const QRegularExpression& refusedName) {
    // Arrays and object members are searched depth first, and the first non-empty reason wins.
    if (value.isArray()) {
        for (const QJsonValue& v : value.toArray()) {
            const QString why = planRefusal(v, schema, refusedCall, refusedName);
            if (!why.isEmpty()) return why;
        }
        return {};
    }
    // A verbose plan holds output lists and filter conditions as strings, so a listed call hidden
    // in an expression is still found.
    if (value.isString()) {
        const QRegularExpressionMatch m = refusedCall.match(value.toString());
        return m.hasMatch() ? QStringLiteral("不能调用函数 %1。").arg(m.captured(1)) : QString();
    }
    if (!value.isObject()) return {};
    const QJsonObject node = value.toObject();
    const QString relation = node.value(QLatin1String("Relation Name")).toString();
    const QString relationSchema = node.value(QLatin1String("Schema")).toString();
    // For example, a scan whose Schema is pg_catalog, while the current schema is the set's, is
    // refused as reading pg_catalog.<relation>.
    if (!relation.isEmpty() && relationSchema != schema)
        return QStringLiteral("不能读取“%1.%2”。").arg(relationSchema, relation);
    const QString function = node.value(QLatin1String("Function Name")).toString();
    if (!function.isEmpty() && refusedName.match(function).hasMatch())
        return QStringLiteral("不能调用函数 %1。").arg(function);
    for (auto it = node.constBegin(); it != node.constEnd(); ++it) {
        const QString why = planRefusal(it.value(), schema, refusedCall, refusedName);
        if (!why.isEmpty()) return why;
    }
    return {};
}

} // namespace

ConfinedStatement::ConfinedStatement(Connection& conn) : m_conn(conn) {
    // Other drivers keep no state here; check() does their work before each statement.
    if (conn.driver() != Driver::SQLite) return;
    sqlite3* handle = static_cast<SqliteBackend&>(conn.backend()).handle();
    // Without a handle, or when the name query fails below, m_sqlite stays null. check() then
    // reports that the statement cannot be confined.
    if (!handle) return;
    auto state = std::make_unique<SqliteState>();
    QSqlQuery q(conn.sqlDatabase());
    if (!q.exec(QStringLiteral("SELECT name FROM main.sqlite_master WHERE type IN ('table', 'view')"))) return;
    while (q.next()) state->mainObjects.insert(q.value(0).toString().toLower());
    // Both names of SQLite's schema table are allowed, so a statement can read the schema under
    // either name.
    for (const char* schemaTable : {"sqlite_master", "sqlite_schema"})
        state->mainObjects.insert(QString::fromLatin1(schemaTable));
    // The name query has finished before the authorizer is installed, so the authorizer never
    // judges that query.
    q.finish();
    sqlite3_set_authorizer(handle, authorize, state.get());
    m_sqlite = std::move(state);
}

ConfinedStatement::~ConfinedStatement() {
    if (!m_sqlite) return;
    // Clearing the authorizer returns the connection to unrestricted use once the confined
    // statement is done.
    if (sqlite3* handle = static_cast<SqliteBackend&>(m_conn.backend()).handle())
        sqlite3_set_authorizer(handle, nullptr, nullptr);
}

QString ConfinedStatement::check(const QString& statement) {
    // On SQLite the real check happens during prepare. Here the only question is whether the
    // authorizer is in place.
    if (m_conn.driver() == Driver::SQLite)
        return m_sqlite ? QString() : QStringLiteral("不能限制查询只读本帐套。");
    const QString schema = m_conn.scalar(QStringLiteral("SELECT current_schema()")).toString();
    // An empty schema, whether from a failed query or because no schema is current, ends the check
    // with the connection's error.
    if (schema.isEmpty()) return m_conn.lastError().description;
    static const QRegularExpression refusedCall(
        QStringLiteral("\\b(%1)\"?\\s*\\(").arg(kPostgresRefusedFunctions),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression refusedName(QStringLiteral("^(%1)$").arg(kPostgresRefusedFunctions),
                                                QRegularExpression::CaseInsensitiveOption);
    // The statement's own text too: a call the planner could fold away is still refused.
    const QRegularExpressionMatch typed = refusedCall.match(statement);
    if (typed.hasMatch()) return kOwnSetOnly + QStringLiteral("不能调用函数 %1。").arg(typed.captured(1));
    // The plan names each relation with its schema and shows every call as the server resolved it,
    // whatever quoting or qualification the text used. Planning runs nothing of the statement.
    const QVariant plan = m_conn.scalar(QStringLiteral("EXPLAIN (VERBOSE, FORMAT JSON) ") + statement);
    // A statement the server cannot plan is refused with the server's own reason.
    if (m_conn.lastError().isError()) return m_conn.lastError().description;
    const QString why =
        planRefusal(QJsonDocument::fromJson(plan.toString().toUtf8()).array(), schema, refusedCall, refusedName);
    return why.isEmpty() ? QString() : QString(kOwnSetOnly + why);
}

// PostgreSQL uses no authorizer, so nothing is recorded there and this returns empty.
QString ConfinedStatement::refusal() const {
    return m_sqlite ? m_sqlite->refusal : QString();
}

} // namespace jxc
