/*
 * Empties an account set, and wraps that in the clearing dialog's action. ClearAccountSet checks
 * the operator and asks the user. It then holds the set exclusively and runs ClearAccountData,
 * releasing the lock before it reports. ClearAccountData works inside one transaction: for each
 * level it reads that level's table names from S_Tables and deletes every row. It then inserts the
 * default rows (only when basic data goes too), zeroes the balances, and commits.
 */
#include "ClearAccountData.h"

#include "BasicQueries.h"
#include "Connection.h"
#include "Messages.h"
#include "WorkingState.h"

#include <QRegularExpression>

namespace jxc {

namespace {

const QStringList kDefaultRows = {
    QStringLiteral("INSERT INTO B_Operator (OperatorId, Code, Name, Password, SysManager) "
                   "VALUES (1, '01', '系统管理员', '', 1)"),
    QStringLiteral("INSERT INTO B_SIOType (TypeId, Code, Name, IsIn) VALUES (1, '001', '借进', 1)"),
    QStringLiteral("INSERT INTO B_SIOType (TypeId, Code, Name, IsIn) VALUES (2, '002', '借进还回', 0)"),
    QStringLiteral("INSERT INTO B_SIOType (TypeId, Code, Name, IsIn) VALUES (3, '003', '借出', 0)"),
    QStringLiteral("INSERT INTO B_SIOType (TypeId, Code, Name, IsIn) VALUES (4, '004', '借出还回', 1)"),
};

const QStringList kZeroBalances = {
    QStringLiteral("UPDATE B_Client SET FirstReceive = 0, PreReceive = 0, Receive = 0"),
    QStringLiteral("UPDATE B_Supplier SET FirstPay = 0, PrePay = 0, Payable = 0"),
};

// Stops at the first statement that fails. That statement's reason stays in the connection's
// error, and the statements after it are not run.
bool runAll(Connection& conn, const QStringList& statements) {
    for (const QString& sql : statements)
        if (!conn.exec(sql)) return false;
    return true;
}

} // namespace

bool ClearAccountData(Connection& conn, bool keepBasic, const ProgressFn& progress) {
    static const QRegularExpression tableName(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    const QString tablesSql =
        keepBasic ? QStringLiteral("SELECT TableName FROM S_Tables WHERE RLevel = :RLevel AND TableType < 1")
                  : QStringLiteral("SELECT TableName FROM S_Tables WHERE RLevel = :RLevel AND TableType < 2 "
                                   "AND TableName <> 'B_PayType'");
    // The deletes can run long, so the command timeout is lifted for the whole clear. Because the
    // scope counts nesting, only the outermost scope restores the configured timeout.
    Connection::NoTimeoutScope noTimeout(conn);
    Transaction tx(conn);
    if (!tx.isActive()) return false;
    // Levels run from 8 down to 0. Progress is (9 - level) * 10, so level 8 reports 10 and level 0
    // reports 90, which leaves 100 for ClearAccountSet to report.
    for (int level = 8; level >= 0; --level) {
        auto q = conn.query(tablesSql, {{QStringLiteral("RLevel"), level}});
        if (!q) return false;
        QStringList tables;
        while (q->next())
            tables << q->value(0).toString().trimmed();
        for (const QString& table : std::as_const(tables)) {
            // Names from the set's own system table, still never spliced unchecked.
            if (!tableName.match(table).hasMatch()) {
                conn.setError(ErrorKind::Other, QStringLiteral("S_Tables中的表名“%1”不合法").arg(table));
                return false;
            }
            if (!conn.exec(QStringLiteral("DELETE FROM ") + table)) return false;
        }
        reportProgress(progress, (9 - level) * 10);
    }
    // The default operator and the four in/out types are inserted only when basic data was deleted
    // as well. This way the cleared set still has a system manager who can log in.
    if (!keepBasic && !runAll(conn, kDefaultRows)) return false;
    return runAll(conn, kZeroBalances) && tx.commit();
}

bool ClearAccountSet(Connection& conn, bool keepBasic, const ProgressFn& progress) {
    const WorkingState& ws = workingState();
    if (!IsSystemManager(conn, ws.operatorCode)) {
        ShowMsg(QStringLiteral("只有系统管理员才能使用该功能！ "));
        return false;
    }
    if (!Ask(QStringLiteral("帐套清空将删除该帐套的所有数据。您真的要清空帐套吗？"))) return false;
    if (!conn.lockSetExclusive(ws.dbName)) {
        ShowMsg(QStringLiteral("清除数据失败！原因：可能有人在使用该帐套。"));
        return false;
    }
    const bool ok = ClearAccountData(conn, keepBasic, progress);
    // The reason is copied before unlocking, so the message shows the clearing's own error rather
    // than anything the unlock leaves behind.
    const QString reason = conn.lastError().description;
    conn.unlockSetExclusive(ws.dbName);
    if (!ok) {
        ShowMsg(QStringLiteral("清除数据失败！原因：") + reason);
        return false;
    }
    reportProgress(progress, 100);
    ShowMsg(QStringLiteral("清除数据成功！"));
    return true;
}

} // namespace jxc
