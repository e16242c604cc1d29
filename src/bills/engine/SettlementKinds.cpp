#include "SettlementKinds.h"

#include "BalanceEffects.h"
#include "BillDocument.h"
#include "BillKind.h"
#include "EffectContext.h"
#include "GoodsQueries.h"
#include "LineIteration.h"

#include "db/Connection.h"
#include "db/Messages.h"

#include <QSet>
#include <QSqlQuery>

#include <cmath>

namespace jxc {

namespace {

// Allocations are compared to the open amount and the head's total at the precision money is typed
// in, not at the double's last bit.
constexpr double kCent = 0.005;

double num(const DataSet& ds, const QString& name) {
    const Field* f = ds.FindField(name);
    return f ? f->AsFloat() : 0.0;
}

int headInt(const DataSet& head, const QString& name) {
    return int(head.FieldByName(name).AsInteger());
}

int styleOf(const SettlementTerms& t, const DataSet& head) {
    const Field* f = head.FindField(t.styleColumn);
    return f ? settlementStyle(t, f->AsString()) : -1;
}

// Which balances a style moves, by the sign of the head's amount: the partner's balance (payable or
// receivable), the advance, the settled bills, and the account (in the direction of the terms).
struct StyleEffects {
    int balance;
    int advance;
    bool bills;
    bool money;
};
constexpr StyleEffects kStyleEffects[] = {
    {-1, 0, true, true},    // settles bills
    {0, +1, false, true},   // in advance
    {-1, -1, true, false},  // bills settled out of the advance
    {-1, +1, false, false}, // balance into the advance
    {-1, 0, false, true},   // against the balance directly
};

bool settlementEffects(const SettlementTerms& t, EffectContext& ctx, DataSet& head, DataSet& lines, int sign) {
    const int style = styleOf(t, head);
    if (style < 0) return ctx.fail(t.styleColumn + QStringLiteral(" 无效"));
    const StyleEffects& e = kStyleEffects[style];
    const double amount = num(head, QStringLiteral("Amount"));
    const int partner = headInt(head, t.partnerId);
    if (e.balance != 0 && !t.updateBalance(ctx, partner, sign * e.balance, amount)) return false;
    if (e.advance != 0 && !t.updateAdvance(ctx, partner, sign * e.advance, amount)) return false;
    if (e.bills && !UpdateBillTaken(ctx, t, lines, partner, sign)) return false;
    if (e.money && !UpdateBankAmount(ctx, headInt(head, QStringLiteral("BankId")), sign * t.bankSign, amount))
        return false;
    return true;
}

// After the lines were read: a stored line's TakeAmount becomes what the other bills settled on its
// bill, and the open amount what this bill may still settle on it. The allocation's own check hooks
// the Amount field.
void settlementLinesOpened(const SettlementTerms& t, BillDocument& doc) {
    DataSet& lines = doc.lines();
    forEachLine(lines, [&](DataSet& ds) {
        if (!doc.isBillLine(ds) || !ds.Edit()) return true;
        const double others = num(ds, QStringLiteral("TakeAmount")) - num(ds, QStringLiteral("Amount"));
        ds.FieldByName(QStringLiteral("TakeAmount")).setValue(others);
        ds.FieldByName(t.openColumn)
            .setValue(num(ds, QStringLiteral("TotalAmount")) - others - num(ds, QStringLiteral("ReturnAmount")));
        return ds.Post();
    });
    lines.CommitUpdates();
    Field* amount = lines.FindField(QStringLiteral("Amount"));
    if (!amount) return;
    amount->OnValidate.clear(); // a data set keeps its fields when opened again
    amount->OnValidate.attach([&doc, &t](Field& f) {
        if (!doc.isEditing()) return;
        if (f.AsFloat() > num(doc.lines(), t.openColumn) + kCent) {
            ShowMsg(t.overOpen, MsgKind::Error);
            f.refuse(t.overOpen);
        }
    });
}

bool settlementValidate(const SettlementTerms& t, BillDocument& doc) {
    DataSet& head = doc.head();
    const int style = styleOf(t, head);
    if (style < 0) {
        ShowMsg(t.styleColumn == QLatin1String("PayStyle") ? QStringLiteral("付款类型不能为空！ ")
                                                            : QStringLiteral("收款类型不能为空！ "));
        return false;
    }
    // A settlement of nothing is no settlement: 0 counts as no amount.
    if (num(head, QStringLiteral("Amount")) == 0) {
        ShowMsg(t.noAmount);
        return false;
    }
    if (!styleSettlesBills(style)) return true;
    QSet<QString> bills;
    double total = 0;
    bool twice = false;
    forEachLine(doc.lines(), [&](DataSet& ds) {
        const QString bill = ds.FieldByName(QStringLiteral("RBillNo")).AsString().trimmed();
        twice = bills.contains(bill);
        bills.insert(bill);
        total += num(ds, QStringLiteral("Amount"));
        return !twice;
    });
    if (twice) {
        ShowMsg(t.allocatedTwice);
        return false;
    }
    if (std::abs(total - num(head, QStringLiteral("Amount"))) > kCent / 10) {
        ShowMsg(t.notEqual);
        return false;
    }
    return true;
}

// What may be typed on a line: the amount of a line naming a bill; the memo of a new bill's lines.
bool settlementLineLocked(BillDocument& doc, const Field& field) {
    const QString name = field.FieldName();
    if (name.compare(QLatin1String("Amount"), Qt::CaseInsensitive) == 0) return !doc.isBillLine(doc.lines());
    if (name.compare(QLatin1String("Memo"), Qt::CaseInsensitive) == 0) return !doc.isNewBill();
    return true;
}

BillKind makeKind(const SettlementTerms& t, const QString& kind, const QString& head, const QString& line,
                  const QString& partnerCaption, const QString& moneyWord) {
    BillKind k;
    k.numberKind = kind;
    k.moduleCode = QStringLiteral("frm") + kind;
    k.headTable = head;
    k.lineTable = line;
    k.headSql = QStringLiteral("select a.*,s.Name as %2,p.Name as PayTypeName,b.Name as BankName from %1 a "
                               "left join %3 s on s.%4=a.%4 "
                               "left join B_PayType p on p.PayTypeID=a.PayTypeId "
                               "left join B_Bank b on b.BankID=a.BankId")
                    .arg(head, t.partnerName, t.partnerTable, t.partnerId);
    k.lineSql = QStringLiteral("select a.*,r.BillDate,r.Amount as TotalAmount,r.TakeAmount,r.ReturnAmount,"
                               "r.TakeAmount as %3 from %1 a left join %2 r on r.BillNo=a.RBillNo")
                    .arg(line, t.sourceTable, t.openColumn);
    k.headKeyColumn = QStringLiteral("a.BillNo");
    k.lineKeyColumn = QStringLiteral("a.BillNo");
    k.hasRedReversal = true;
    k.lineMark = QStringLiteral("RBillNo");
    k.goodsLines = false;
    k.amountFromLines = false;
    k.redLineColumn = QStringLiteral("Amount");
    k.redHeadColumns = {QStringLiteral("Amount")};
    k.newDefaults = [&t](BillDocument& doc) { doc.head().FieldByName(t.styleColumn).setValue(t.styles.first()); };
    k.linesOpened = [&t](BillDocument& doc) { settlementLinesOpened(t, doc); };
    k.lineLocked = settlementLineLocked;
    const QString styleColumn = t.styleColumn;
    const QStringList styles = t.styles;
    k.required = {
        {QStringLiteral("BillDate"), QStringLiteral("开单日期不能为空！"), {}},
        {t.partnerId, partnerCaption, {}},
        {t.styleColumn, moneyWord + QStringLiteral("类型不能为空！ "), {}},
        // Every style that moves money names the account (the direct style too: without one the
        // balance would drop while no account moved).
        {QStringLiteral("BankId"), moneyWord + QStringLiteral("帐户不能为空！ "),
         [styleColumn, styles](const DataSet& h) {
             return styleMovesMoney(int(styles.indexOf(h.FieldByName(styleColumn).AsString().trimmed())));
         }},
        {QStringLiteral("Amount"), t.noAmount, {}}};
    // Styles without bills store no lines: allocations left from another style go.
    k.prepareSave = [&t](BillDocument& doc) {
        if (styleSettlesBills(styleOf(t, doc.head()))) return;
        DataSet& lines = doc.lines();
        while (!lines.IsEmpty() && lines.First() && lines.Delete()) {
        }
    };
    k.validate = [&t](BillDocument& doc) { return settlementValidate(t, doc); };
    // Reversing a reversal settles its bills again: no more than is still open on them.
    k.redRefusal = [&t](BillDocument& doc) {
        bool over = false;
        forEachLine(doc.lines(), [&](DataSet& ds) {
            over = doc.isBillLine(ds) && -num(ds, QStringLiteral("Amount")) > num(ds, t.openColumn) + kCent;
            return !over;
        });
        return over ? t.overOpen : QString();
    };
    k.effects = [&t](EffectContext& ctx, DataSet& h, DataSet& l, int sign) {
        return settlementEffects(t, ctx, h, l, sign);
    };
    return k;
}

const SettlementTerms& paymentTerms() {
    static const SettlementTerms t = [] {
        SettlementTerms t;
        t.partnerId = QStringLiteral("SupplierId");
        t.partnerName = QStringLiteral("SupplierName");
        t.partnerTable = QStringLiteral("B_Supplier");
        t.balanceColumn = QStringLiteral("Payable");
        t.advanceColumn = QStringLiteral("PrePay");
        t.sourceTable = QStringLiteral("I_Buy");
        t.openColumn = QStringLiteral("NotPayAmount");
        t.styleColumn = QStringLiteral("PayStyle");
        t.styles = {QStringLiteral("应付款"), QStringLiteral("预付款"), QStringLiteral("预付冲应付"),
                    QStringLiteral("应付转预付"), QStringLiteral("直接付款")};
        t.bankSign = -1;
        t.overOpen = QStringLiteral("本次付款不能大于未付金额！");
        t.noAmount = QStringLiteral("未输入付款金额！ ");
        t.notEqual = QStringLiteral("付款金额必须与付款明细的总金额相等！ ");
        t.allocatedTwice = QStringLiteral("同一张进货单不能在付款明细中出现两次！ ");
        t.notPartners = QStringLiteral("付款明细中的进货单不是该供应商的进货单！ ");
        t.enterAmount = QStringLiteral("请输入付款金额！");
        t.notEditing = QStringLiteral("单据不是在编辑状态，不能选择进货单！");
        t.partnerFirst = QStringLiteral("请先输入供应商！");
        t.sourceCaption = QStringLiteral("进货单");
        t.updateBalance = UpdateSupplierPayable;
        t.updateAdvance = UpdateSupplierPrePay;
        return t;
    }();
    return t;
}

const SettlementTerms& receiptTerms() {
    static const SettlementTerms t = [] {
        SettlementTerms t;
        t.partnerId = QStringLiteral("ClientId");
        t.partnerName = QStringLiteral("ClientName");
        t.partnerTable = QStringLiteral("B_Client");
        t.balanceColumn = QStringLiteral("Receive");
        t.advanceColumn = QStringLiteral("PreReceive");
        t.sourceTable = QStringLiteral("O_Sale1");
        t.openColumn = QStringLiteral("NotChargeAmount");
        t.styleColumn = QStringLiteral("ChargeStyle");
        t.styles = {QStringLiteral("应收款"), QStringLiteral("预收款"), QStringLiteral("预收冲应收"),
                    QStringLiteral("应收转预收"), QStringLiteral("直接收款")};
        t.bankSign = +1;
        t.overOpen = QStringLiteral("本次收款不能大于未收金额！");
        t.noAmount = QStringLiteral("未输入收款金额！ ");
        t.notEqual = QStringLiteral("收款金额必须与收款明细的总金额相等！ ");
        t.allocatedTwice = QStringLiteral("同一张销售单不能在收款明细中出现两次！ ");
        t.notPartners = QStringLiteral("收款明细中的销售单不是该客户的销售单！ ");
        t.enterAmount = QStringLiteral("请输入收款金额！");
        t.notEditing = QStringLiteral("单据不是在编辑状态，不能选择销售单！");
        t.partnerFirst = QStringLiteral("请先输入客户！");
        t.sourceCaption = QStringLiteral("销售单");
        t.updateBalance = UpdateClientReceive;
        t.updateAdvance = UpdateClientPreReceive;
        return t;
    }();
    return t;
}

} // namespace

const BillKind& paymentKind() {
    static const BillKind k = makeKind(paymentTerms(), QStringLiteral("Pay"), QStringLiteral("I_Pay"),
                                       QStringLiteral("I_PayDetail"),
                                       QStringLiteral("供应商不能为空！ 请选择供应商。 "), QStringLiteral("付款"));
    return k;
}

const BillKind& receiptKind() {
    static const BillKind k = makeKind(receiptTerms(), QStringLiteral("Charge"), QStringLiteral("O_Charge"),
                                       QStringLiteral("O_ChargeDetail"), QStringLiteral("客户不能为空！ "),
                                       QStringLiteral("收款"));
    return k;
}

const SettlementTerms* settlementTerms(const BillKind& kind) {
    if (&kind == &paymentKind()) return &paymentTerms();
    if (&kind == &receiptKind()) return &receiptTerms();
    return nullptr;
}

int settlementStyle(const SettlementTerms& terms, const QString& text) {
    return int(terms.styles.indexOf(text.trimmed()));
}

bool styleSettlesBills(int style) {
    return style == SettleBills || style == AdvanceOnBills;
}

bool styleMovesMoney(int style) {
    return style == SettleBills || style == Advance || style == Direct;
}

bool UpdateBillTaken(EffectContext& ctx, const SettlementTerms& terms, DataSet& lines, int partnerId,
                     int sign) {
    return forEachLine(lines, [&](DataSet& ds) {
        const QString bill = ds.FieldByName(QStringLiteral("RBillNo")).AsString().trimmed();
        if (bill.isEmpty()) return true;
        const double amount = num(ds, QStringLiteral("Amount"));
        const Params key{{QStringLiteral("BillNo"), bill}};
        if (sign > 0) {
            // Checked again inside the transaction: another desktop may have settled the bill since the
            // line was entered, or the head's partner changed after the bills were chosen.
            int partner = 0;
            double open = 0;
            bool found = false;
            if (!ctx.conn.readQuery(
                    QStringLiteral("select %1,COALESCE(Amount,0)-COALESCE(TakeAmount,0)-COALESCE(ReturnAmount,0) "
                                   "from %2 where BillNo=:BillNo")
                        .arg(terms.partnerId, terms.sourceTable),
                    key, [&](QSqlQuery& q) {
                        found = q.next();
                        if (found) {
                            partner = q.value(0).toInt();
                            open = q.value(1).toDouble();
                        }
                        return true;
                    }))
                return false;
            if (!found || partner != partnerId) return ctx.fail(terms.notPartners);
            if (amount > 0 && amount > open + kCent) return ctx.fail(terms.overOpen);
        }
        Params p = key;
        p.insert(QStringLiteral("TakeAmount"), sign * amount);
        return ctx.conn.exec(
            // Kept at the 4 decimals of a typed amount: a payment and its reversal leave exactly nothing,
            // where the float sum would leave a residue that reads as paid (or as still open).
            QStringLiteral("update %1 set TakeAmount=RoundTo(COALESCE(TakeAmount,0)+:TakeAmount,4) "
                           "where BillNo=:BillNo")
                .arg(terms.sourceTable),
            p);
    });
}

} // namespace jxc
