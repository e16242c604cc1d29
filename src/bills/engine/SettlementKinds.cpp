#include "SettlementKinds.h"

#include "BalanceEffects.h"
#include "BillDocument.h"
#include "BillKind.h"
#include "EffectContext.h"
#include "FigureRecorder.h"
#include "GoodsQueries.h"
#include "LineIteration.h"
#include "MoneyRounding.h"

#include "db/Connection.h"
#include "db/Messages.h"

#include <QSet>
#include <QSqlQuery>

#include <algorithm>

namespace jxc {

namespace {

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

double fromCents(long long cents) {
    return double(cents) / 100.0;
}

// After the lines were read: a stored line's TakeAmount becomes what the other bills settled on its
// bill, and the open amount what this bill may still settle on it (in cents, as the list shows it).
// The allocation's own check hooks the Amount field; an amount typed there ends an automatic
// allocation.
void settlementLinesOpened(const SettlementTerms& t, BillDocument& doc) {
    DataSet& lines = doc.lines();
    forEachLine(lines, [&](DataSet& ds) {
        if (!doc.isBillLine(ds) || !ds.Edit()) return true;
        const long long others =
            moneyCents(num(ds, QStringLiteral("TakeAmount"))) - moneyCents(num(ds, QStringLiteral("Amount")));
        ds.FieldByName(QStringLiteral("TakeAmount")).setValue(fromCents(others));
        ds.FieldByName(t.openColumn)
            .setValue(fromCents(moneyCents(num(ds, QStringLiteral("TotalAmount"))) - others -
                                moneyCents(num(ds, QStringLiteral("ReturnAmount")))));
        return ds.Post();
    });
    lines.CommitUpdates();
    Field* amount = lines.FindField(QStringLiteral("Amount"));
    if (!amount) return;
    amount->OnValidate.clear(); // a data set keeps its fields when opened again
    amount->OnValidate.attach([&doc, &t](Field& f) {
        if (!doc.isEditing()) return;
        const QVariant before = f.OldValue();
        if (raisesAboveOpen(f.AsFloat(), num(doc.lines(), t.openColumn), before.isNull() ? 0.0 : before.toDouble())) {
            ShowMsg(t.overOpen, MsgKind::Error);
            f.refuse(t.overOpen);
            return;
        }
        doc.setAutoAllocation(AutoAllocation::Off);
    });
}

// Inside the save's transaction the partner is taken first: every payment or receipt of the partner
// (and every bill moving its balance) waits here for the one before to commit, and the open amounts
// read next are the ones the effects will see. SQLite's immediate transaction holds the database.
bool lockPartner(Connection& conn, const SettlementTerms& t, int partner) {
    if (conn.driver() != Driver::PostgreSQL) return true;
    return conn.readQuery(QStringLiteral("select %1 from %2 where %1=:P for update").arg(t.partnerId, t.partnerTable),
                          {{QStringLiteral("P"), partner}}, [](QSqlQuery& q) {
                              while (q.next()) {
                              }
                              return true;
                          });
}

// The lines become the partner's open bills as they are now.
bool takeOpenBills(EffectContext& ctx, BillDocument& doc, const SettlementTerms& t, int partner) {
    DataSet& lines = doc.lines();
    while (!lines.IsEmpty() && lines.First() && lines.Delete()) {
    }
    DataSet open;
    open.setLockType(ltReadOnly);
    if (!open.open(ctx.conn, openBillsSql(t, {}), {{QStringLiteral("Partner"), partner}})) return false;
    int item = 0;
    return forEachLine(open, [&](DataSet& row) {
        if (!appendSettledBill(doc, row, QStringLiteral("TotalAmount"))) return false;
        // Numbered afresh each time the transaction runs.
        return lines.Edit() && lines.FieldByName(QStringLiteral("ItemNo")).setValue(++item) && lines.Post();
    });
}

// The open amount of each line's bill as it is now (the stored version of a modified bill already
// taken back).
bool refreshOpenAmounts(EffectContext& ctx, BillDocument& doc, const SettlementTerms& t) {
    return forEachLine(doc.lines(), [&](DataSet& ds) {
        if (!doc.isBillLine(ds)) return true;
        QVariant open;
        if (!ctx.conn.readQuery(QStringLiteral("select %1 from %2 a where a.BillNo=:BillNo").arg(openAmountSql(), t.sourceTable),
                                {{QStringLiteral("BillNo"), ds.FieldByName(QStringLiteral("RBillNo")).AsString().trimmed()}},
                                [&](QSqlQuery& q) {
                                    if (q.next()) open = q.value(0);
                                    return true;
                                }))
            return false;
        return ds.Edit() && ds.FieldByName(t.openColumn).setValue(open.isValid() ? open.toDouble() : 0.0) && ds.Post();
    });
}

// The automatic allocation made again inside the transaction, once the partner is held: over every open
// bill of the partner, or over the lines' bills with their open amounts as they are now. An amount typed
// into the head since the allocation was made leaves the lines as they are (the checks then judge them).
bool allocateInTransaction(const SettlementTerms& t, EffectContext& ctx, BillDocument& doc) {
    const AutoAllocation mode = doc.autoAllocation();
    if (mode == AutoAllocation::Off) return true;
    DataSet& head = doc.head();
    const double amount = num(head, QStringLiteral("Amount"));
    if (moneyCents(amount) != moneyCents(doc.autoAllocatedAmount()) || !styleSettlesBills(styleOf(t, head)))
        return true;
    const int partner = headInt(head, t.partnerId);
    if (!lockPartner(ctx.conn, t, partner)) return false;
    if (!(mode == AutoAllocation::OverOpenBills ? takeOpenBills(ctx, doc, t, partner)
                                                : refreshOpenAmounts(ctx, doc, t)))
        return false;
    spreadAmount(doc, amount);
    doc.setAutoAllocation(mode, amount); // the spread wrote the amounts: it stays automatic for a retry
    return true;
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
    long long total = 0;
    bool twice = false;
    forEachLine(doc.lines(), [&](DataSet& ds) {
        const QString bill = ds.FieldByName(QStringLiteral("RBillNo")).AsString().trimmed();
        twice = bills.contains(bill);
        bills.insert(bill);
        total += moneyCents(num(ds, QStringLiteral("Amount")));
        return !twice;
    });
    if (twice) {
        ShowMsg(t.allocatedTwice);
        return false;
    }
    if (total != moneyCents(num(head, QStringLiteral("Amount")))) {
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
    // Reversing a reversal settles its bills again: no more than is still open on them. Reversing a
    // payment or receipt only lowers what was settled, however far returns have settled its bills since.
    k.redRefusal = [&t](BillDocument& doc) {
        bool over = false;
        forEachLine(doc.lines(), [&](DataSet& ds) {
            over = doc.isBillLine(ds) && raisesAboveOpen(-num(ds, QStringLiteral("Amount")), num(ds, t.openColumn), 0);
            return !over;
        });
        return over ? t.overOpen : QString();
    };
    k.chooseInTransaction = [&t](EffectContext& ctx, BillDocument& doc) { return allocateInTransaction(t, ctx, doc); };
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
        t.openWord = QStringLiteral("未付金额");
        t.settlingBills = QStringLiteral("付款单或退货单");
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
        t.openWord = QStringLiteral("未收金额");
        t.settlingBills = QStringLiteral("收款单或退货单");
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
    // The bill's row is held from the check to the update: a deletion or modification of it waits.
    const QString lock = ctx.conn.driver() == Driver::PostgreSQL ? QStringLiteral(" for update") : QString();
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
            if (!ctx.conn.readQuery(QStringLiteral("select a.%1,%2 from %3 a where a.BillNo=:BillNo%4")
                                        .arg(terms.partnerId, openAmountSql(), terms.sourceTable, lock),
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
            // A stored line keeps, as its original value, what it settled before this save took it back.
            const QVariant before = ds.FieldByName(QStringLiteral("Amount")).OldValue();
            if (raisesAboveOpen(amount, open, before.isNull() ? 0.0 : before.toDouble()))
                return ctx.fail(QStringLiteral("%1“%2”已被其他%3结算，现在的%4为%5。\r\n%6")
                                    .arg(terms.sourceCaption, bill, terms.settlingBills, terms.openWord,
                                         QString::number(open, 'f', 2), terms.overOpen));
        }
        if (ctx.recorder) {
            ctx.recorder->add(terms.sourceTable, QStringLiteral("TakeAmount"), key, sign * amount);
            return true;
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

QString openAmountSql() {
    return QStringLiteral("RoundTo(RoundTo(COALESCE(a.Amount,0),2)-RoundTo(COALESCE(a.TakeAmount,0),2)-"
                          "RoundTo(COALESCE(a.ReturnAmount,0),2),2)");
}

QString openBillsSql(const SettlementTerms& t, const QString& extraCondition) {
    // The operator column only lends its text type to the check mark.
    return QStringLiteral("select a.BillNo,a.BillDate,a.Amount as TotalAmount,COALESCE(a.TakeAmount,0) as TakeAmount,"
                          "COALESCE(a.ReturnAmount,0) as ReturnAmount,%3 as %4,a.Operator as IsSelected "
                          "from %1 a where a.%2=:Partner and %3>0%5 order by a.BillDate,a.BillNo")
        .arg(t.sourceTable, t.partnerId, openAmountSql(), t.openColumn,
             extraCondition.isEmpty() ? QString() : QStringLiteral(" and ") + extraCondition);
}

bool appendSettledBill(BillDocument& doc, const DataSet& row, const QString& totalColumn) {
    const SettlementTerms& t = *settlementTerms(doc.kind());
    DataSet& lines = doc.lines();
    if (!doc.appendLine()) return false;
    lines.FieldByName(QStringLiteral("RBillNo")).setValue(row.FieldByName(QStringLiteral("BillNo")).Value());
    for (const char* c : {"BillDate", "TakeAmount", "ReturnAmount"})
        lines.FieldByName(QLatin1String(c)).setValue(row.FieldByName(QLatin1String(c)).Value());
    lines.FieldByName(QStringLiteral("TotalAmount")).setValue(row.FieldByName(totalColumn).Value());
    lines.FieldByName(t.openColumn).setValue(row.FieldByName(t.openColumn).Value());
    return lines.Post();
}

long long spreadAmount(BillDocument& doc, double amount) {
    const SettlementTerms& t = *settlementTerms(doc.kind());
    long long left = moneyCents(amount);
    forEachLine(doc.lines(), [&](DataSet& ds) {
        if (!doc.isBillLine(ds)) return true;
        long long share = 0;
        if (left != 0) {
            // A bill settled beyond its total meanwhile takes nothing.
            const long long open = std::max(0LL, moneyCents(num(ds, t.openColumn)));
            share = left < open ? left : open;
            left -= share;
        }
        return ds.Edit() && ds.FieldByName(QStringLiteral("Amount")).setValue(fromCents(share)) && ds.Post();
    });
    return left;
}

bool settledInFull(const DataSet& head) {
    return moneyCents(num(head, QStringLiteral("Amount"))) - moneyCents(num(head, QStringLiteral("ReturnAmount"))) <=
           moneyCents(num(head, QStringLiteral("TakeAmount")));
}

bool hasOpenAmount(Connection& conn, const SettlementTerms& terms, const QString& billNo) {
    const QVariant open = conn.scalar(
        QStringLiteral("select a.BillNo from %1 a where a.BillNo=:BillNo and %2>0").arg(terms.sourceTable, openAmountSql()),
        {{QStringLiteral("BillNo"), billNo}});
    return open.isValid() && !open.isNull();
}

bool raisesAboveOpen(double amount, double open, double before) {
    const long long cents = moneyCents(amount);
    return cents > 0 && cents > moneyCents(open) && cents > moneyCents(before);
}

} // namespace jxc
