/*
 * Maintains operators. Each action first refuses rows of system managers. SaveOperator validates
 * the dialog's entries, then writeOperator, in one transaction, inserts or updates the B_Operator
 * row, moves grants to a changed code, sets the password and adds the history-query right. The log
 * entry is written only after the commit. DeleteOperator reads the code before the row is deleted,
 * so the operator's grants in S_UserRight can be deleted by that code with the row.
 */
#include "OperatorAdmin.h"

#include "db/BasicQueries.h"
#include "db/Connection.h"
#include "db/Messages.h"
#include "db/OperatorPassword.h"
#include "framework/Rights.h"
#include "framework/SystemLog.h"

namespace jxc {

namespace {

// The module and right granted to each operator on every save: "QueryHisBill"/"008".
const QString kHistoryModule = QStringLiteral("QueryHisBill");
const QString kHistoryRight = QStringLiteral("008");

// Returns true when the code is not a system manager's. Otherwise it shows the given message and
// returns false.
bool refuseManager(Connection& conn, const QString& code, const QString& message) {
    if (!IsSystemManager(conn, code)) return true;
    ShowMsg(message);
    return false;
}

// Returns an empty string when no row comes back, and writeOperator treats an empty code as an
// operator that no longer exists.
QString operatorCodeOf(Connection& conn, int operatorId) {
    return conn
        .scalar(QStringLiteral("SELECT Code FROM B_Operator WHERE OperatorId = :id"),
                {{QStringLiteral("id"), operatorId}})
        .toString();
}

// Inserts the grant only when the count is zero, so saving twice leaves one row. An invalid count
// means the query failed.
bool grantHistoryRight(Connection& conn, const QString& code) {
    const Params p{{QStringLiteral("UserCode"), code},
                   {QStringLiteral("ModuleCode"), kHistoryModule},
                   {QStringLiteral("RightCode"), kHistoryRight}};
    const QVariant held =
        conn.scalar(QStringLiteral("SELECT count(*) FROM S_UserRight WHERE UserCode = :UserCode "
                                   "AND ModuleCode = :ModuleCode AND RightCode = :RightCode"),
                    p);
    if (!held.isValid()) return false;
    return held.toInt() > 0 ||
           conn.exec(QStringLiteral("insert into S_UserRight(UserCode,ModuleCode,RightCode) "
                                    "values(:UserCode,:ModuleCode,:RightCode)"),
                     p);
}

// operatorId is in and out: 0 on entry makes a new operator, whose number is written back.
bool writeOperator(Connection& conn, int& operatorId, const OperatorInput& in, const QString& code,
                   const QString& name) {
    Transaction tx(conn);
    if (!tx.isActive()) return false;
    if (operatorId == 0) {
        // Numbers a new operator as max + 1: with OperatorIds up to 7 the next is 8, and an empty
        // table gives 1.
        const QVariant next =
            conn.scalar(QStringLiteral("SELECT COALESCE(max(OperatorId), 0) + 1 FROM B_Operator"));
        if (!next.isValid()) return false;
        operatorId = next.toInt();
        if (!conn.exec(QStringLiteral("INSERT INTO B_Operator (OperatorId, Code, Name, Password, SysManager) "
                                      "VALUES (:id, :c, :n, '', 0)"),
                       {{QStringLiteral("id"), operatorId},
                        {QStringLiteral("c"), code},
                        {QStringLiteral("n"), name}}))
            return false;
    } else {
        const QString oldCode = operatorCodeOf(conn, operatorId);
        if (oldCode.isEmpty()) {
            // Sets an error so the caller's message carries a reason even though no query failed.
            conn.setError(ErrorKind::Other, QStringLiteral("操作员已不存在"));
            return false;
        }
        if (!conn.exec(QStringLiteral("UPDATE B_Operator SET Code = :c, Name = :n WHERE OperatorId = :id"),
                       {{QStringLiteral("id"), operatorId},
                        {QStringLiteral("c"), code},
                        {QStringLiteral("n"), name}}))
            return false;
        // Grants are held by code: they follow the operator to the new one.
        if (oldCode != code &&
            !conn.exec(QStringLiteral("UPDATE S_UserRight SET UserCode = :c WHERE UserCode = :old"),
                       {{QStringLiteral("c"), code}, {QStringLiteral("old"), oldCode}}))
            return false;
    }
    // Runs after the row is written and any grants are renamed, so the password and the history
    // right attach to the new code.
    if (in.setPassword && !SetOperatorPassword(conn, code, in.password)) return false;
    if (!grantHistoryRight(conn, code)) return false;
    // Any earlier return leaves the transaction uncommitted.
    return tx.commit();
}

} // namespace

bool RequireOperatorManager(Connection& conn, const QString& operatorCode) {
    if (IsSystemManager(conn, operatorCode)) return true;
    ShowMsg(QStringLiteral("只有系统管理员才能使用该功能！ "));
    return false;
}

bool MayEditOperator(Connection& conn, const QString& code) {
    return refuseManager(conn, code, QStringLiteral("不能修改系统管理员资料！"));
}

bool MayDeleteOperator(Connection& conn, const QString& code) {
    return refuseManager(conn, code, QStringLiteral("不能删除系统管理员！"));
}

bool MayGrantOperator(Connection& conn, const QString& code) {
    return refuseManager(conn, code, QStringLiteral("系统管理员拥有全部权限，不需要给他授权。"));
}

OperatorSaveResult SaveOperator(Connection& conn, int operatorId, const OperatorInput& input) {
    OperatorSaveResult r;
    const QString code = input.code.trimmed();
    const QString name = input.name.trimmed();
    if (code.isEmpty()) {
        ShowMsg(QStringLiteral("操作员代码不能为空！"));
        r.focus = OperatorField::Code;
        return r;
    }
    if (name.isEmpty()) {
        ShowMsg(QStringLiteral("操作员名称不能为空！"));
        r.focus = OperatorField::Name;
        return r;
    }
    // The confirmation is compared only when the password is being set.
    if (input.setPassword && input.password != input.confirm) {
        ShowMsg(QStringLiteral("您输入的密码与确认密码不一致！"));
        r.focus = OperatorField::Password;
        return r;
    }
    // Refuses to edit a system manager. The result then has no focus set.
    if (operatorId != 0 && !MayEditOperator(conn, operatorCodeOf(conn, operatorId))) return r;

    // Works on a copy, so operatorId still tells the log below whether this was a new operator or
    // an edit.
    int id = operatorId;
    if (!writeOperator(conn, id, input, code, name)) {
        const DbError cause = conn.lastError();
        // A duplicate key is reported as a taken code. Any other failure shows the connection's
        // description.
        ShowMsg(cause.kind == ErrorKind::DuplicateKey ? QStringLiteral("保存数据失败！已存在相同的代码！")
                                                      : QStringLiteral("保存数据失败！") + cause.description);
        r.focus = OperatorField::Code;
        return r;
    }
    // The log reads "新增" or "修改", then the module name, then the code in parentheses.
    WriteSystemLog(conn, (operatorId == 0 ? QStringLiteral("新增") : QStringLiteral("修改")) +
                             GetModuleName(conn, kOperatorModule) + QStringLiteral("(") + code +
                             QStringLiteral(")"));
    r.ok = true;
    r.operatorId = id;
    return r;
}

// Reads the code before the row is deleted. The callback then deletes the operator's grants by
// that code.
DeleteOutcome DeleteOperator(Connection& conn, int operatorId) {
    const QString code = operatorCodeOf(conn, operatorId);
    if (!MayDeleteOperator(conn, code)) return DeleteOutcome::Refused;
    return DeleteMasterRow(conn, QStringLiteral("B_Operator"), QStringLiteral("OperatorId"), operatorId,
                           GetModuleName(conn, kOperatorModule), [&] {
                               return conn.exec(QStringLiteral("DELETE FROM S_UserRight WHERE UserCode = :c"),
                                                {{QStringLiteral("c"), code}});
                           });
}

} // namespace jxc
