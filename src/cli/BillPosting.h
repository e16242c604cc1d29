#pragma once

#include <QJsonObject>
#include <QString>

namespace jxc {
class Connection;
}

namespace jxc::cli {

class AdminMessages;

// Enters a bill given as JSON the way a user types it into the bill's form (master rows by code, the
// goods code first so that the line rules fill the line, then the figures) and saves it as the form
// does; a stored bill is modified the same way after Edit. The working state must hold the open set and the
// operator. Refusals are kept as messages.
class BillPoster {
public:
    BillPoster(Connection& conn, AdminMessages& messages) : m_conn(conn), m_messages(messages) {}

    // The saved bill's number; empty after a refusal, with nothing of that bill stored.
    QString post(const QJsonObject& bill);

    // Modifies the stored bill of that kind and number as Edit in its form does: the given head
    // members replace the stored ones; the lines replace the stored lines, a line with an ItemNo being
    // that stored line (its number, links and tallies kept), any other a new line. Without `confirmed`
    // the question is shown and nothing is done. True when the modification was saved.
    bool modify(const QString& kindName, const QString& billNo, const QJsonObject& bill, bool confirmed);

private:
    Connection& m_conn;
    AdminMessages& m_messages;
    int m_index = 0; // the bill's place in the run, for refusals
};

} // namespace jxc::cli
