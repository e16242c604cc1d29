#pragma once

#include <QSet>
#include <QString>

#include <memory>

namespace jxc {

class Connection;

// Keeps one read-only statement (the admin tool's `sql`) to the current set's own tables and views:
// it may not reach the registry or another set, attach or write a file, or call a function that
// reads the server's files or runs a statement of its own. Made on a connection of its own, inside
// its read-only transaction, for as long as the statement is prepared, run and read.
//  - SQLite: an authorizer on the connection allows reading the main database's tables and views
//    and calling functions, and refuses everything else while the statement is prepared.
//  - PostgreSQL: the statement's plan is checked before it runs: every relation it reads lies in the
//    set's schema, and no server file or dynamic-statement function is called.
class ConfinedStatement {
public:
    explicit ConfinedStatement(Connection& conn);
    ~ConfinedStatement();
    ConfinedStatement(const ConfinedStatement&) = delete;
    ConfinedStatement& operator=(const ConfinedStatement&) = delete;

    // Empty when the statement may be prepared; else why it is refused (PostgreSQL, or a
    // connection that is not ready). On SQLite the refusal comes while preparing: see refusal().
    QString check(const QString& statement);
    // What the authorizer refused, after a failed prepare on SQLite; empty otherwise.
    QString refusal() const;

    struct SqliteState {
        QSet<QString> mainObjects; // the main database's tables and views, in lower case
        QString refusal;
    };

private:
    Connection& m_conn;
    std::unique_ptr<SqliteState> m_sqlite;
};

} // namespace jxc
