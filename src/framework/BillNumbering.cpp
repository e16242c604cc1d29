/*
 * Hands out bill numbers from the counter rows of B_BillNo. advanceCounter reads a kind's row,
 * restarts it at 1 when its date is missing or earlier than the server's date, formats the number
 * and stores the next sequence. NewBillNo runs it in a transaction of its own;
 * TakeBillNoInTransaction runs it inside the caller's.
 */
#include "BillNumbering.h"

#include "db/BasicQueries.h"
#include "db/Connection.h"
#include "db/SqlFunctions.h"

namespace jxc {

QString formatBillNo(const QString& prefix, const QString& machineId, const QDate& date, qint64 num) {
    QString head = prefix.trimmed() + machineId.trimmed() + date.toString(QStringLiteral("yyyyMMdd"));
    const QString n = QString::number(num);
    // With prefix "XS", machine "01" and the 8 date digits, the head is 12 characters; sequence 7
    // becomes "0007", giving 16 characters.
    if (n.size() <= 4) return head + n.rightJustified(4, QLatin1Char('0'));
    // Sequence 12345 cuts that head to 17 - 5 = 12 characters, giving 17. qMax keeps the cut at
    // zero for sequences of 18 digits or more.
    return head.left(qMax(0, 17 - int(n.size()))) + n;
}

namespace {

// Reads and advances the counter inside the transaction conn has open.
QString advanceCounter(Connection& conn, const QString& billId) {
    // The server's clock decides the day, so every desktop agrees on when the counter restarts.
    const QDateTime now = GetServerDateTime(conn);
    if (!now.isValid()) return {};
    const QDate today = now.date();

    // Only PostgreSQL gets FOR UPDATE; on SQLite the lock comes from the transaction itself.
    const QString lock = conn.driver() == Driver::PostgreSQL ? QStringLiteral(" for update") : QString();
    std::optional<QSqlQuery> q = conn.query(
        QStringLiteral("select Prefix, MachineID, BillDate, Num from B_BillNo where BillID=:id") + lock,
        {{QStringLiteral("id"), billId}});
    if (!q || !q->next()) return {};
    const QString prefix = q->value(0).toString();
    const QString machineId = q->value(1).toString();
    QDate date = toDate(q->value(2));
    // A null Num starts the sequence at 1.
    qint64 num = q->value(3).isNull() ? 1 : q->value(3).toLongLong();
    // The read is released before the update on the same connection.
    q.reset();
    // A counter dated later than today keeps its date and sequence.
    if (!date.isValid() || date < today) {
        date = today;
        num = 1;
    }
    const QString number = formatBillNo(prefix, machineId, date, num);
    // Stores the following sequence; a failed update returns empty, so no number is handed out.
    if (!conn.exec(
            QStringLiteral("update B_BillNo set BillDate=:d, Num=:n where BillID=:id"),
            {{QStringLiteral("d"), date}, {QStringLiteral("n"), num + 1}, {QStringLiteral("id"), billId}}))
        return {};
    return number;
}

} // namespace

QString NewBillNo(Connection& conn, const QString& billId) {
    // Refused inside an open transaction, with the reason left in the connection's error.
    if (conn.inTransaction()) {
        conn.setError(ErrorKind::Other, QStringLiteral("取单号不能在其他事务中进行"));
        return {};
    }
    // SQLite: BEGIN IMMEDIATE takes the write lock at once; PostgreSQL: the row lock of advanceCounter.
    Transaction tx(conn);
    if (!tx.isActive()) return {};
    const QString number = advanceCounter(conn, billId);
    if (number.isEmpty()) return {};
    // The number is returned only if the commit succeeds.
    return tx.commit() ? number : QString();
}

QString TakeBillNoInTransaction(Connection& conn, const QString& billId) {
    if (!conn.inTransaction()) {
        conn.setError(ErrorKind::Other, QStringLiteral("取单号须在保存的事务中进行"));
        return {};
    }
    return advanceCounter(conn, billId);
}

} // namespace jxc
