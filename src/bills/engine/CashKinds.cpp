/*
 * Describes the three cash bills as BillKinds, each built once and then handed out by reference.
 * Expense and other income share one builder and differ in tables, number kind, bank message and
 * the direction money moves. The bank transfer has a head alone and its own validation. Every
 * effect changes bank balances through UpdateBankAmount, with sign +1 when a bill is applied and
 * -1 when ReverseStoredBill takes it back, so a reversal undoes exactly what the save did.
 */
#include "CashKinds.h"

#include "BalanceEffects.h"
#include "BillDocument.h"
#include "BillKind.h"
#include "EffectContext.h"

#include "db/Messages.h"

namespace jxc {

namespace {

const QString kBillDateEmpty = QStringLiteral("开单日期不能为空！");

// A missing column reads as 0 instead of failing.
int intOf(const DataSet& ds, const char* column) {
    const Field* f = ds.FindField(QLatin1String(column));
    return f ? int(f->AsInteger()) : 0;
}

double amountOf(const DataSet& head) {
    const Field* f = head.FindField(QStringLiteral("Amount"));
    return f ? f->AsFloat() : 0.0;
}

// Expense and other income: the same bill on different tables, with the money going the other way.
// `direction` is +1 for money coming into the account.
BillKind makeTypedLines(const QString& kind, const QString& headTable, const QString& lineTable,
                        const QString& bankEmpty, int direction) {
    BillKind k;
    k.numberKind = kind;
    // The module code is the number kind with a prefix, e.g. "frmExpense".
    k.moduleCode = QStringLiteral("frm") + kind;
    k.headTable = headTable;
    k.lineTable = lineTable;
    // Left joins keep a head whose pay type, bank or employee is unset or unmatched, with a null
    // name.
    k.headSql = QStringLiteral("select a.*,p.Name as PayTypeName,b.Name as BankName,e.Name as EmployName "
                               "from %1 a left join B_PayType p on p.PayTypeID=a.PayTypeID "
                               "left join B_Bank b on b.BankID=a.BankId "
                               "left join B_Employ e on e.EmployID=a.EmployID")
                    .arg(headTable);
    k.lineSql = QStringLiteral(
                    "select a.*,t.Name as IETypeName from %1 a left join B_IEType t on t.Code=a.IETypeCode")
                    .arg(lineTable);
    k.headKeyColumn = QStringLiteral("a.BillNo");
    k.lineKeyColumn = QStringLiteral("a.BillNo");
    // Without goods lines StoredBillGoods returns at once, so these bills lock no goods rows.
    k.goodsLines = false;
    k.lineMark = QStringLiteral("IETypeCode");
    k.required = {{QStringLiteral("BillDate"), kBillDateEmpty, {}},
                  {QStringLiteral("BankId"), bankEmpty, {}}};
    // An expense whose lines all lack a type is stored with amount 0 and no lines.
    k.effects = [direction](EffectContext& ctx, DataSet& head, DataSet&, int sign) {
        // Only the head's Amount moves the bank. For an expense (direction -1), saving takes the
        // amount out of the account and reversing puts it back.
        return UpdateBankAmount(ctx, intOf(head, "BankId"), direction * sign, amountOf(head));
    };
    return k;
}

BillKind makeBankInOut() {
    BillKind k;
    k.numberKind = QStringLiteral("BankInOut");
    k.moduleCode = QStringLiteral("frmBankInOut");
    k.headTable = QStringLiteral("C_BankInOut");
    k.headSql = QStringLiteral("select a.*,o.Name as OutBankName,i.Name as InBankName,e.Name as EmployName "
                               "from C_BankInOut a left join B_Bank o on o.BankID=a.OutBankId "
                               "left join B_Bank i on i.BankID=a.InBankId "
                               "left join B_Employ e on e.EmployID=a.EmployID");
    k.headKeyColumn = QStringLiteral("a.BillNo");
    k.amountFromLines = false;
    k.required = {{QStringLiteral("BillDate"), kBillDateEmpty, {}},
                  {QStringLiteral("InBankId"), QStringLiteral("转入帐户不能为空！ "), {}},
                  {QStringLiteral("OutBankId"), QStringLiteral("转出帐户不能为空！ "), {}}};
    // The same account on both sides is refused first, then a zero amount; each shows its message
    // and stops the save.
    k.validate = [](BillDocument& doc) {
        const DataSet& head = doc.head();
        if (intOf(head, "InBankId") == intOf(head, "OutBankId")) {
            ShowMsg(QStringLiteral("转出帐户与转入帐户不能相同！ "));
            return false;
        }
        if (amountOf(head) == 0) {
            ShowMsg(QStringLiteral("金额不能为0！ "));
            return false;
        }
        return true;
    };
    k.effects = [](EffectContext& ctx, DataSet& head, DataSet&, int sign) {
        const double amount = amountOf(head);
        // A transfer of 500 adds 500 to the incoming account and takes 500 from the outgoing one;
        // a reversal does the opposite. If the first update fails the second never runs.
        return UpdateBankAmount(ctx, intOf(head, "InBankId"), sign, amount) &&
               UpdateBankAmount(ctx, intOf(head, "OutBankId"), -sign, amount);
    };
    return k;
}

} // namespace

const BillKind& expenseKind() {
    // A function-local static is built once, on the first call, and the same object is returned
    // after.
    static const BillKind k =
        makeTypedLines(QStringLiteral("Expense"), QStringLiteral("C_Expense"),
                       QStringLiteral("C_ExpenseDetail"), QStringLiteral("付款帐户口不能为空！ "), -1);
    return k;
}

const BillKind& incomeKind() {
    // Income brings money in, so direction is +1.
    static const BillKind k =
        makeTypedLines(QStringLiteral("Income"), QStringLiteral("C_Income"), QStringLiteral("C_IncomeDetail"),
                       QStringLiteral("付款帐户不能为空！ "), +1);
    return k;
}

const BillKind& bankInOutKind() {
    static const BillKind k = makeBankInOut();
    return k;
}

} // namespace jxc
