/*
 * Keeps the open set's S_AccountInfo row and the working state in step. LoadAccountParams creates
 * a missing row, then copies the set's registry row and its parameter flags into the working
 * state. OpenAccountParams and SaveAccountParams serve the parameter dialog through a
 * batch-updated buffer, and saving reloads the working state. The one-POS-set rule is checked when
 * the box is ticked and again on save.
 */
#include "AccountParams.h"

#include "AccountRegistry.h"
#include "Connection.h"
#include "DataSet.h"
#include "Messages.h"
#include "WorkingState.h"

namespace jxc {

namespace {

const QString kParamsSql = QStringLiteral("SELECT * FROM S_AccountInfo WHERE AccountId = :id");
const QString kNotFound = QStringLiteral("初始化帐套参数错误！原因：未找到指定帐套。");
const QString kSaveFailed = QStringLiteral("保存数据失败！ ");

// An invalid count means the query failed, and the caller shows the connection's error. A count of
// zero inserts a row with Status 1.
bool ensureParamsRow(Connection& conn, int accSetId) {
    const QVariant found =
        conn.scalar(QStringLiteral("SELECT count(*) FROM S_AccountInfo WHERE AccountId = :id"),
                    {{QStringLiteral("id"), accSetId}});
    if (!found.isValid()) return false;
    if (found.toInt() > 0) return true;
    return conn.exec(QStringLiteral("INSERT INTO S_AccountInfo (AccountId, Status) VALUES (:id, 1)"),
                     {{QStringLiteral("id"), accSetId}});
}

} // namespace

bool LoadAccountParams(Connection& conn, int accSetId) {
    // Every set made by this program has the table (it is part of the schema's first step).
    if (!conn.tableExists(QStringLiteral("S_AccountInfo"))) {
        ShowMsg(QStringLiteral("初始化帐套参数错误！原因：帐套缺少参数表S_AccountInfo。"));
        return false;
    }
    if (!ensureParamsRow(conn, accSetId)) {
        ShowMsg(QStringLiteral("初始化帐套参数错误！原因：") + conn.lastError().description);
        return false;
    }
    WorkingState& ws = workingState();
    const auto set = AccountRegistry(conn).findById(accSetId);
    // A missing registry row is reported, but the parameters are still read into the working
    // state; the result at the end is still false.
    if (!set) {
        ShowMsg(kNotFound);
    } else {
        ws.accSetId = set->accSetId;
        ws.accSetName = set->accSetName;
        ws.dbName = set->dbName;
        ws.sqlPath = set->sqlPath;
        ws.isPos = set->isPos;
    }
    auto q =
        conn.query(QStringLiteral("SELECT Status, PreView, GetPrice, NegStock, SeleStore FROM S_AccountInfo "
                                  "WHERE AccountId = :id"),
                   {{QStringLiteral("id"), accSetId}});
    if (!q || !q->next()) {
        ShowMsg(kNotFound);
        return false;
    }
    ws.accStatus = q->value(0).toInt();
    // Stored as integers: any nonzero value turns the flag on, while GetPrice keeps its number.
    ws.preview = q->value(1).toInt() != 0;
    ws.getPrice = q->value(2).toInt();
    ws.negStock = q->value(3).toInt() != 0;
    ws.seleStore = q->value(4).toInt() != 0;
    return set.has_value();
}

bool OpenAccountParams(Connection& conn, int accSetId, DataSet& params, bool* isPos) {
    params.setLockType(ltBatchOptimistic);
    params.setUpdateTable(QStringLiteral("S_AccountInfo"));
    params.setKeyFields({QStringLiteral("AccountId")});
    if (!params.open(conn, kParamsSql, {{QStringLiteral("id"), accSetId}})) return false;
    const auto set = AccountRegistry(conn).findById(accSetId);
    if (isPos) *isPos = set && set->isPos;
    // A registry row that is missing without any query error still succeeds, with *isPos false.
    return set.has_value() || !conn.lastError().isError();
}

bool MayBecomePosSet(Connection& conn, int accSetId) {
    // No other POS set means yes, unless that lookup itself failed.
    if (!AccountRegistry(conn).otherPosSet(accSetId)) return !conn.lastError().isError();
    ShowMsg(QStringLiteral("发现已有一个帐套被设置为POS帐套！\n系统只允许一个帐套为POS帐套，如果要想把该帐套"
                           "\n设置为POS帐套，"
                           "请先取消当前的POS帐套。"),
            MsgKind::Error);
    return false;
}

void WarnPosSetCleared() {
    ShowMsg(QStringLiteral("如果前台有POS机正在使用,请不要取消该POS帐套！"), MsgKind::Warning);
}

bool SaveAccountParams(Connection& conn, int accSetId, DataSet& params, bool isPos) {
    // The rule is checked again here because the registry may have changed since the box was
    // ticked.
    if (isPos && !MayBecomePosSet(conn, accSetId)) return false;
    bool ok = false;
    {
        Transaction tx(conn);
        // Short-circuits: the commit happens only when both the buffer and the IsPos update
        // succeed.
        ok = tx.isActive() && params.UpdateBatch() && AccountRegistry(conn).setIsPos(accSetId, isPos) &&
             tx.commit();
    }
    if (!ok) {
        ShowMsg(kSaveFailed);
        return false;
    }
    // The working state is reloaded from the saved row.
    return LoadAccountParams(conn, accSetId);
}

} // namespace jxc
