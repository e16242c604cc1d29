/*
 * Describes the POS back office's add/edit screens and wires their save checks. A fixed table
 * gives each master kind its form, caption, table, key and messages. The attach functions install
 * callbacks on an AddEditRecord that capture a pointer to that record, so the record must outlive
 * them. The cashier rules hand the checked password from precheck to afterWrite through a shared
 * string.
 */
#include "PosMembers.h"

#include "PosPasswords.h"

#include "db/Connection.h"
#include "db/DataSet.h"
#include "db/Messages.h"

#include <array>
#include <memory>

namespace jxc {

namespace {

const QString kSaved = QStringLiteral("保存数据成功！ ");
const QString kFailed = QStringLiteral("保存数据失败！已存在相同的代码！");

// Built once. Each MasterKind appears once, so posMember's search finds at most one entry.
const std::array<DetailMember, 5>& members() {
    static const std::array<DetailMember, 5> list = {{
        {MasterKind::PosMachine, "frmPosMachine", "POS机资料", "PosMachine", "PosMachineId", 2,
         "POS机名称不能为空！", kSaved, kFailed, true},
        {MasterKind::PosClassNo, "frmPosClassNo", "班次资料", "PosClassNo", "ClassId", 2, "班次名称不能为空！",
         kSaved, kFailed, true},
        {MasterKind::PosOperator, "frmPosOperator", "收银员资料", "PosOperator", "OperatorId", 3,
         "收银员名称不能为空！", kSaved, kFailed, true},
        {MasterKind::VIPCard, "frmVIPCards", "会员管理", "B_VIPCards", "CardId", 4, "会员卡类型不能为空！",
         kSaved, kFailed, true},
        {MasterKind::AutoDiscount, "frmAutoDiscount", "会员折扣设置", "B_AutoDiscount", "DiscountId", 2,
         "消费上限不能为空！", kSaved, kFailed, true},
    }};
    return list;
}

// Code and name of a till or shift, each required with its own message.
void attachCodeName(AddEditRecord& record, const QString& code, const QString& name, const QString& codeMessage,
                    const QString& nameMessage) {
    record.setCodeField(code);
    record.setNameField(name);
    AddEditRecord* rec = &record;
    // Code is checked before name, and && stops at the first failure, so only one message shows
    // and focus goes to that field.
    record.precheck = [rec, code, name, codeMessage, nameMessage](SaveResult& r) {
        return RequireText(rec->row(), code, codeMessage, r) && RequireText(rec->row(), name, nameMessage, r);
    };
}

} // namespace

const DetailMember& posMember(MasterKind kind) {
    for (const DetailMember& m : members())
        if (m.kind == kind) return m;
    // A kind not in the table gets the first entry, the POS machine.
    return members().front();
}

bool RequireText(DataSet& row, const QString& field, const QString& message, SaveResult& result) {
    // A value of whitespace alone counts as empty.
    if (!row.FieldByName(field).AsString().trimmed().isEmpty()) return true;
    ShowMsgCaption(message, QStringLiteral("提示"), MsgKind::Info);
    result.focusField = field;
    return false;
}

void attachPosMachineRules(AddEditRecord& record) {
    attachCodeName(record, QStringLiteral("MachineCode"), QStringLiteral("MachineName"),
                   QStringLiteral("POS机代码不能为空！"), QStringLiteral("POS机名称不能为空！"));
}

void attachPosClassRules(AddEditRecord& record) {
    attachCodeName(record, QStringLiteral("ClassCode"), QStringLiteral("ClassName"),
                   QStringLiteral("班次代码不能为空！"), QStringLiteral("班次名称不能为空！"));
}

void attachPosOperatorRules(AddEditRecord& record, std::function<TypedPassword()> typed) {
    AddEditRecord* rec = &record;
    // The trimmed password to store, or null to keep the stored one; decided by the checks.
    auto pending = std::make_shared<QString>();
    // pending is reset to null once code and name pass. Only a check that passes with a typed
    // password sets it, and afterWrite writes nothing while it stays null.
    record.precheck = [rec, typed, pending](SaveResult& r) {
        DataSet& row = rec->row();
        if (!RequireText(row, QStringLiteral("Code"), QStringLiteral("收银员代码不能为空！"), r) ||
            !RequireText(row, QStringLiteral("Name"), QStringLiteral("收银员名称不能为空！"), r))
            return false;
        const TypedPassword t = typed();
        const QString password = t.password.trimmed();
        const QString confirm = t.confirm.trimmed();
        *pending = QString();
        // Only an edited cashier with both edits empty and a non-empty stored password skips the
        // password checks. A new cashier, or one stored without a password, falls through and must
        // type one.
        if (rec->editMode() == EditMode::emEdit && password.isEmpty() && confirm.isEmpty()) {
            const QVariant stored = rec->connection().scalar(
                QStringLiteral("SELECT Password FROM PosOperator WHERE OperatorId = :id"),
                {{QStringLiteral("id"), rec->keyValue()}});
            if (!stored.toString().isEmpty()) return true; // not retyped: the stored hash stays
        }
        // Focus goes to the password edit for both refusals below, and moves back to the code
        // field when the check passes.
        r.focusField = QStringLiteral("Password");
        if (password.isEmpty()) {
            ShowMsgCaption(QStringLiteral("收银员密码不能为空！"), QStringLiteral("提示"), MsgKind::Info);
            return false;
        }
        // Both texts are trimmed, so " abc" and "abc " agree.
        if (password != confirm) {
            ShowMsgCaption(QStringLiteral("密码与确认密码不一致！"), QStringLiteral("提示"), MsgKind::Info);
            return false;
        }
        r.focusField = rec->codeField();
        *pending = password;
        return true;
    };
    // A new cashier starts with SysManager 0.
    record.afterNewRow = [rec] { rec->row().FieldByName(QStringLiteral("SysManager")).setValue(0); };
    record.afterWrite = [rec, pending] {
        if (pending->isNull()) return true;
        // Runs after the row is written, so a new cashier's key is known. SetCashierPassword
        // hashes the trimmed text and fails when no row has that key.
        return SetCashierPassword(rec->connection(), rec->keyValue().toInt(), *pending);
    };
}

} // namespace jxc
