/*
 * Hooks the save callbacks of an AddEditRecord with the checks and defaults of its member kind.
 * For stores, CheckPosStore keeps at most one store with IsPos=1.
 */
#include "MemberRules.h"

#include "AddEditRecord.h"
#include "OpeningBalance.h"
#include "db/Connection.h"
#include "db/DataSet.h"
#include "db/Messages.h"

namespace jxc {

bool CheckPosStore(AddEditRecord& record) {
    Field& isPos = record.row().FieldByName(QStringLiteral("IsPos"));
    // A new row has no stored value, so only an edited row can be losing its POS flag; for
    // example, an old value of 1 and a current value of 0 asks the operator.
    const bool wasPos = record.editMode() != EditMode::emNew && isPos.OldValue().toInt() == 1;
    const bool nowPos = isPos.AsInteger() == 1;
    if (wasPos && !nowPos)
        return Ask(QStringLiteral(
            "警告：如果前台有POS机正在使用, 请不要取消该POS仓库！\r\n你真的要取消该POS仓库吗？"));
    if (!nowPos) return true;
    // Compared by key, not by code: the code may be blank yet or just changed in the dialog.
    const QVariant other = record.connection().scalar(
        QStringLiteral("select count(*) from B_Store where IsPos=1 and StoreId<>:StoreId"),
        {{QStringLiteral("StoreId"), record.keyValue().isNull() ? QVariant(0) : record.keyValue()}});
    // A failed query (an invalid result) falls through to the refusal, just as another POS store
    // does.
    if (other.isValid() && other.toInt() == 0) return true;
    ShowMsg(QStringLiteral(
                "发现已有一个仓库被设置为POS仓库！\r\n系统只允许一个仓库为POS仓库，如果要想把该仓库\r\n设"
                "置为POS仓库，请先取消当前的POS仓库。"),
            MsgKind::Error);
    // The tick is undone in the row itself, so the dialog shows the store as not POS.
    isPos.setValue(0);
    return false;
}

void attachMemberRules(AddEditRecord& record) {
    AddEditRecord* rec = &record;
    switch (record.member().kind) {
    case MasterKind::Client:
        attachOpeningBalance(record, QStringLiteral("FirstReceive"), QStringLiteral("Receive"), true);
        break;
    case MasterKind::Supplier:
        attachOpeningBalance(record, QStringLiteral("FirstPay"), QStringLiteral("Payable"), true);
        break;
    case MasterKind::Bank:
        attachOpeningBalance(record, QStringLiteral("FirstAmount"), QStringLiteral("Amount"), false);
        break;
    case MasterKind::Store:
        // The lambdas hold a raw pointer to the record, so they must not outlive it.
        record.precheck = [rec](SaveResult&) { return CheckPosStore(*rec); };
        break;
    case MasterKind::Employ:
        // A new employee starts with IsExeMan set to 0.
        record.afterNewRow = [rec] { rec->row().FieldByName(QStringLiteral("IsExeMan")).setValue(0); };
        break;
    case MasterKind::SIOType:
        record.validate = [rec](SaveResult&) {
            if (!rec->row().FieldByName(QStringLiteral("IsIn")).IsNull()) return true;
            ShowMsg(QStringLiteral("请选择出入库类型！"));
            return false;
        };
        break;
    default:
        break;
    }
}

} // namespace jxc
