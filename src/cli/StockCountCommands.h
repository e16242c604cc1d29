#pragma once

#include <QDate>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

class QTextStream;

namespace jxc {
class Connection;
}

namespace jxc::cli {

class AdminMessages;

// A stock count driven from outside, through the same rules as the counting form: start, save counted
// quantities (any number of times), finish or abort. The working state must hold the open set and the
// operator; refusals are kept as messages, the count's number goes to `out`.
class StockCountCommands {
public:
    StockCountCommands(Connection& conn, AdminMessages& messages, QTextStream& out)
        : m_conn(conn), m_messages(messages), m_out(out) {}

    bool start(const QString& storeCode, const QString& typeCode);
    // FILE: a JSON array of {"Goods": code, "RealQty": n, "mode": "add"|"replace"}; a goods item that
    // already has a line needs a mode. All or nothing.
    bool save(const QString& path);
    bool finish(bool full);
    // Without `confirmed` the question is shown and nothing is done.
    bool abort(bool confirmed);

    // A whole count as one entry of a bill file (the demo set's): {"bill": "Count", "head": {"BillNo",
    // "Store", "TypeCode", "BillDate", "Memo"}, "lines": [{"Goods", "RealQty"}], "finish": "full"|"partial"}:
    // started, counted, saved and finished. Its number; empty after a refusal.
    QString post(const QJsonObject& count);

private:
    bool refuse(const QString& text);
    bool allowed(const QString& action);
    // The number of the count in progress; empty after a refusal.
    QString inProgress();
    QString startCount(const QString& storeCode, const QString& typeCode, const QDate& date,
                       const QString& billNo = {});
    // Enters the counted quantities into the count in progress and saves it (its memo too, when given).
    bool saveCounts(const QJsonArray& items, const QJsonValue& memo = {});
    bool finishCount(bool full);

    Connection& m_conn;
    AdminMessages& m_messages;
    QTextStream& m_out;
};

} // namespace jxc::cli
