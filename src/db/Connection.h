#pragma once

#include "DbTypes.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace jxc {

class Backend;

// The program's one database connection (and any extra ones a test or a tool opens).
// The registry "msdb" and the account sets are reached through it; UseDatabase switches the set.
// Every call reports success as bool and leaves the reason in lastError(); exceptions are never
// thrown. A lost connection is recovered here, at the call that met it.
class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Opens the server (SQLite: the data directory; PostgreSQL: the database) and selects msdb,
    // creating the registry container when the server has none yet.
    bool open(const ConnectionSettings& settings);
    void close();
    bool isOpen() const;

    Driver driver() const;
    const ConnectionSettings& settings() const { return m_settings; }
    QString driverText() const { return driverName(driver()); }

    // Selects the registry ("msdb" or "[msdb]") or an account set. Holds a shared lock on the set.
    bool useDatabase(const QString& name);
    QString currentDatabase() const { return m_current; }
    bool isRegistryCurrent() const;

    // One transaction at a time; no nesting.
    bool beginTrans();
    bool commitTrans();
    bool rollbackTrans();
    bool inTransaction() const { return m_inTransaction; }

    // One statement with named parameters (":name" in the text, "name" in params).
    // "Exec Name 'a', 2" runs the named procedure Name with those values bound.
    bool exec(const QString& sql, const Params& params = {});
    // Several statements separated by ";" in one call (scripts). No parameters.
    bool execBatch(const QString& sql);
    // A query positioned before its first row; nullopt on failure.
    std::optional<QSqlQuery> query(const QString& sql, const Params& params = {});
    // Runs a query and hands it to `read`, which reads its rows and answers false to fail the call.
    // Unlike query(), the prepared statement is kept for the next run of the same text, as exec()'s.
    using RowReader = std::function<bool(QSqlQuery&)>;
    bool readQuery(const QString& sql, const Params& params, const RowReader& read);
    // First column of the first row; invalid QVariant when there is no row or on failure.
    QVariant scalar(const QString& sql, const Params& params = {});
    int lastRowsAffected() const { return m_rowsAffected; }

    const DbError& lastError() const { return m_error; }
    void clearError() { m_error = {}; }

    // Tables of the current database only; names compared without regard to case.
    QStringList getTableNames();
    bool tableExists(const QString& name);

    // Values spliced into SQL text: numbers as numeric literals, everything else quoted.
    QString quoteLiteral(const QVariant& value) const;
    static QString quoteIdentifier(const QString& name);
    // Dates and times as the backend stores them ("YYYY-MM-DD"/"YYYY-MM-DD HH:MM:SS" on SQLite).
    QVariant toDbValue(const QVariant& value) const;

    // Long statements (create, backup, restore) run without a command time-out inside this scope.
    class NoTimeoutScope {
    public:
        explicit NoTimeoutScope(Connection& c);
        ~NoTimeoutScope();

    private:
        Connection& m_conn;
    };

    // Exclusive use of a set for restore, clear and delete: refused while another client holds it.
    bool lockSetExclusive(const QString& name);
    void unlockSetExclusive(const QString& name);

    // Server-side objects of a new set or of msdb: the helper functions of the SQL dialect.
    bool installHelperFunctions();

    // Called when a lost connection cannot be re-established. The default tells the user and ends the
    // program; tests replace it.
    using FatalHandler = std::function<void()>;
    static void setConnectionLostHandler(FatalHandler handler);

    // Named procedures: parameterised statements run by "Exec Name args". A parameter whose name
    // starts with '%' is program-built SQL spliced into the text (a condition), not a bound value.
    static void registerProcedure(const QString& name, const QString& sql, const QStringList& paramNames);

    // For the database layer itself (data sets, backup): the Qt handle and the backend.
    QSqlDatabase& sqlDatabase() { return m_db; }
    Backend& backend() { return *m_backend; }

    // Records an error from the Qt layer, classifying it; recovers a lost connection.
    void setError(const QSqlError& error);
    void setError(ErrorKind kind, const QString& description);

private:
    bool prepareAndExec(QSqlQuery& q, const QString& sql, const Params& params);
    bool resolveStatement(const QString& sql, const Params& params, QString& text, Params& values);
    // placeholders: ":name" for each of values, in their order.
    bool runStatement(QSqlQuery& q, const QString& text, const Params& values, bool prepare,
                      const QStringList& placeholders);
    static QStringList placeholdersOf(const Params& values);
    bool execKept(const QString& sql, const Params& params, const RowReader& read);
    void dropKeptStatements();
    void holdUntilTransactionEnds(QSqlQuery&& failed);
    void releaseHeldStatements();
    bool expandProcedure(const QString& sql, QString& outSql, Params& outParams);
    bool recoverConnection();

    ConnectionSettings m_settings;
    QString m_connectionName;
    QSqlDatabase m_db;
    std::unique_ptr<Backend> m_backend;
    QString m_current;
    bool m_inTransaction = false;
    bool m_recovering = false;
    int m_noTimeoutDepth = 0;
    int m_rowsAffected = 0;
    DbError m_error;
    // Prepared statements of exec() and scalar(), by text and parameter names: a save runs the same few
    // statements for every line and every bill, and preparing each anew costs SQLite the parse and
    // PostgreSQL two extra round trips. Dropped on a rollback, a schema change, a switch of set and when
    // the connection closes.
    static constexpr size_t kMaxKeptStatements = 256;
    struct KeptStatement {
        QSqlQuery query;
        QStringList placeholders; // as runStatement takes them
    };
    std::unordered_map<QString, KeptStatement> m_kept;
    quint64 m_keptGeneration = 0;
    // Statements that failed inside a transaction, freed once it has ended: in an aborted PostgreSQL
    // transaction freeing a prepared statement fails too, and the driver writes that failure to
    // standard error ahead of the message that explains the first.
    std::vector<QSqlQuery> m_held;
};

// The transaction guard: rolls back unless commit() was called.
class Transaction {
public:
    explicit Transaction(Connection& conn) : m_conn(conn), m_ok(conn.beginTrans()) {}
    ~Transaction() {
        if (m_ok && !m_done) m_conn.rollbackTrans();
    }
    bool isActive() const { return m_ok && !m_done; }
    bool commit() {
        if (!isActive()) return false;
        m_done = true;
        return m_conn.commitTrans();
    }

private:
    Connection& m_conn;
    bool m_ok;
    bool m_done = false;
};

} // namespace jxc
