/*
 * Describes the card top-up bill once for the bill engine: a head-only bill whose amount is
 * rounded before saving, refused when it comes to 0 cents, and applied to the card's balance by
 * the engine's sign.
 */
#include "VIPSavingKind.h"

#include "BalanceEffects.h"
#include "BillKind.h"
#include "KindSupport.h"
#include "MoneyRounding.h"

#include "db/Messages.h"

namespace jxc {

namespace {

BillKind makeVIPSaving() {
    BillKind k;
    k.numberKind = QStringLiteral("VIPSaving");
    k.moduleCode = QStringLiteral("frmVIPSaving");
    k.headTable = QStringLiteral("PosVIPSaving");
    // BAmount is the card's balance as it stands, shown beside the amount.
    k.headSql = QStringLiteral("select a.*,c.CardNo,c.Amount as BAmount,e.Name as EmployName "
                               "from PosVIPSaving a left join B_VIPCards c on c.CardId=a.CardId "
                               "left join B_Employ e on e.EmployID=a.EmployID");
    k.headKeyColumn = QStringLiteral("a.BillNo");
    // No goods lines, and the amount is entered on the head rather than summed from lines.
    k.goodsLines = false;
    k.amountFromLines = false;
    k.required = {{QStringLiteral("BillDate"), QStringLiteral("开单日期不能为空！"), {}},
                  {QStringLiteral("BillNo"), QStringLiteral("单号不能为空！"), {}},
                  {QStringLiteral("CardId"), QStringLiteral("会员卡号不能为空！ "), {}}};
    // The amount is kept in cents, so the bill and the card's balance hold the same figure.
    k.prepareSave = [](BillDocument& doc) {
        Field& amount = doc.head().FieldByName(QStringLiteral("Amount"));
        if (!amount.IsNull()) amount.setValue(roundMoney(amount.AsFloat()));
    };
    k.validate = [](BillDocument& doc) {
        if (moneyCents(kinds::num(doc.head(), "Amount")) != 0) return true;
        ShowMsg(QStringLiteral("充值金额不能为0！ "));
        return false;
    };
    // The lines are unused; the engine's sign, +1 or -1, is passed with the head's amount to the
    // card's balance.
    k.effects = [](EffectContext& ctx, DataSet& head, DataSet&, int sign) {
        return UpdateCardAmount(ctx, kinds::headInt(head, "CardId"), sign, kinds::num(head, "Amount"));
    };
    return k;
}

} // namespace

// Built on the first call as a function-local static and the same object returned after, so a form
// may keep its address.
const BillKind& vipSavingKind() {
    static const BillKind k = makeVIPSaving();
    return k;
}

} // namespace jxc
