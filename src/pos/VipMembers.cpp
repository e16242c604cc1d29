/*
 * Holds the VIP card and spending-band rules that the add/edit dialogs attach to their records:
 * the fixed choice lists, which editors open for a row, the defaults of a new card and the checks
 * run before a save. The editability predicates compare the row's stored text against the same
 * constants the choice lists return. A type text changed here therefore changes both what the
 * combo offers and what the checks accept. The attach functions install lambdas on the record that
 * capture the record's own address.
 */
#include "VipMembers.h"

#include "PosMembers.h"

#include "db/DataSet.h"
#include "db/Messages.h"

#include <QDate>

namespace jxc {

namespace {

const QString kStoredValue = QStringLiteral("储值卡");
const QString kOwnRate = QStringLiteral("自定义折扣");

// A rate typed is greater than 0 (an empty one passes: it is required only where the caller says).
bool RatePositive(DataSet& row, SaveResult& result) {
    const Field& rate = row.FieldByName(QStringLiteral("Discount"));
    if (rate.AsString().trimmed().isEmpty() || rate.AsFloat() > 0) return true;
    ShowMsgCaption(QStringLiteral("折扣率必须大于0！"), QStringLiteral("提示"), MsgKind::Info);
    result.focusField = QStringLiteral("Discount");
    return false;
}

// Only rows in Edit or Insert state may be written to; a row being browsed is left as it is.
bool editing(const DataSet& row) {
    return row.State() == DataSetState::Edit || row.State() == DataSetState::Insert;
}

} // namespace

QStringList vipCardTypes() {
    return {QStringLiteral("普通卡"), kStoredValue};
}

QStringList vipDiscountTypes() {
    return {QStringLiteral("会员价消费"), QStringLiteral("累计消费折扣"), kOwnRate};
}

// Active and non-empty are checked first, so the field is only read on an open data set with a
// current record.
bool VipBalanceEditable(const DataSet& row) {
    return row.Active() && !row.IsEmpty() && row.FieldByName(QStringLiteral("CardType")).AsString() == kStoredValue;
}

bool VipDiscountEditable(const DataSet& row) {
    return row.Active() && !row.IsEmpty() && row.FieldByName(QStringLiteral("DiscountType")).AsString() == kOwnRate;
}

// For example, a row in Edit state whose type is now "累计消费折扣" gets a null Discount. A browsed row
// keeps its rate whatever its type.
void VipDiscountTypeChanged(DataSet& row) {
    if (!VipDiscountEditable(row) && editing(row)) row.FieldByName(QStringLiteral("Discount")).setValue(QVariant());
}

void attachVipCardRules(AddEditRecord& record) {
    record.setCodeField(QStringLiteral("CardNo"));
    record.setNameField(QStringLiteral("CardType"));
    AddEditRecord* rec = &record;
    // Defaults for a freshly added row: today's date, a balance of 0 and the valid state text, the
    // same "有效" that the card-state check box uses.
    record.afterNewRow = [rec] {
        DataSet& row = rec->row();
        row.FieldByName(QStringLiteral("HandOutDate")).setValue(QDate::currentDate());
        row.FieldByName(QStringLiteral("Amount")).setValue(0);
        row.FieldByName(QStringLiteral("CardState")).setValue(QStringLiteral("有效"));
    };
    // The checks run in order, and the first that fails ends the check with false, so a later
    // field is not examined until the earlier ones pass.
    record.precheck = [rec](SaveResult& r) {
        DataSet& row = rec->row();
        if (!RequireText(row, QStringLiteral("CardNo"), QStringLiteral("会员卡号不能为空！"), r) ||
            !RequireText(row, QStringLiteral("CardType"), QStringLiteral("会员卡类型不能为空！"), r) ||
            !RequireText(row, QStringLiteral("DiscountType"), QStringLiteral("优惠方式不能为空！"), r))
            return false;
        // A rate is required only for "自定义折扣". With any other type it may be empty, and
        // RatePositive then passes it.
        if (VipDiscountEditable(row) &&
            !RequireText(row, QStringLiteral("Discount"), QStringLiteral("折扣率不能为空！"), r))
            return false;
        return RatePositive(row, r);
    };
}

void attachAutoDiscountRules(AddEditRecord& record) {
    record.setCodeField(QStringLiteral("DownAmount"));
    record.setNameField(QStringLiteral("UpAmount"));
    AddEditRecord* rec = &record;
    record.precheck = [rec](SaveResult& r) {
        DataSet& row = rec->row();
        if (!RequireText(row, QStringLiteral("DownAmount"), QStringLiteral("消费下限不能为空！"), r) ||
            !RequireText(row, QStringLiteral("UpAmount"), QStringLiteral("消费上限不能为空！"), r) ||
            !RequireText(row, QStringLiteral("Discount"), QStringLiteral("折扣率不能为空！"), r))
            return false;
        return RatePositive(row, r);
    };
}

} // namespace jxc
