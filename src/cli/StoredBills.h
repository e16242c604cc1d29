#pragma once

#include <QString>

namespace jxc {
class Connection;
}

namespace jxc::cli {

class AdminMessages;

// Deletion and red reversal of a stored bill, as the bill's form does them from its browse state:
// the operator's right, the form's refusals and question (answered by AdminMessages), the engine's
// transaction. The working state must hold the open set and the operator.
class StoredBills {
public:
    StoredBills(Connection& conn, AdminMessages& messages) : m_conn(conn), m_messages(messages) {}

    // True when the bill was deleted.
    bool remove(const QString& kindName, const QString& billNo);
    // The reversal's number; empty when nothing was saved. Without `confirmed` the question is shown
    // and nothing is done.
    QString red(const QString& kindName, const QString& billNo, bool confirmed);

private:
    Connection& m_conn;
    AdminMessages& m_messages;
};

} // namespace jxc::cli
