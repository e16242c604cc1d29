/*
 * Lists the bill kinds the data cleanup can delete, and deletes a period's bills of one kind, one
 * transaction per bill. Each entry pairs its dialog check box, caption, admin name and tables with
 * the engine kind whose reversal tells what a bill contributed. Till bills get kinds that only
 * name their tables. For each bill, deleteBill gathers the till contributions, records the
 * engine's reversal instead of applying it, negates that into contributions, and stores them all
 * as carried-forward rows inside the same transaction.
 */
#include "BillCleanup.h"

#include "CarriedForward.h"

#include "bills/engine/BillKind.h"
#include "bills/engine/BillStore.h"
#include "bills/engine/CashKinds.h"
#include "bills/engine/EffectContext.h"
#include "bills/engine/FigureRecorder.h"
#include "bills/engine/ProductionKinds.h"
#include "bills/engine/PurchaseKinds.h"
#include "bills/engine/SalesKinds.h"
#include "bills/engine/SettlementKinds.h"
#include "bills/engine/StockInOutKinds.h"
#include "bills/engine/StockMoveKinds.h"
#include "db/Connection.h"
#include "db/DataSet.h"
#include "db/Messages.h"
#include "framework/DayWindow.h"

#include <QSqlQuery>

namespace jxc {

namespace {

// A till's bills as rows only: their figures are their own (CarriedForward.h).
BillKind tillKind(const QString& head, const QString& lines) {
    // Only the number kind and the tables are set, so the engine finds no effects to reverse for
    // these kinds.
    BillKind k;
    k.numberKind = head;
    k.headTable = head;
    k.lineTable = lines;
    return k;
}

const BillKind& tillBillKind() {
    // A function-local static, built once, so the address kept in the list's entry stays valid for
    // the program's life.
    static const BillKind k = tillKind(QStringLiteral("PosBill"), QStringLiteral("PosDetail"));
    return k;
}

const BillKind& cardSavingKind() {
    // The line table is empty because a card top-up is a head alone.
    static const BillKind k = tillKind(QStringLiteral("PosVIPSaving"), {});
    return k;
}

// The kind is kept by address, so callers must pass kinds that outlive the list. The progress step
// defaults to 5.
CleanupKind entry(const char* box, const char* caption, const char* name, const BillKind& kind, int step = 5) {
    return {QString::fromLatin1(box), QString::fromUtf8(caption), QString::fromLatin1(name), kind.headTable,
            kind.lineTable, step, &kind};
}

} // namespace

const QList<CleanupKind>& cleanupKinds() {
    // Built on first use and never changed, so findCleanupKind can hand out pointers into it.
    static const QList<CleanupKind> list{
        entry("chkBOrder", "进货订单", "BOrder", purchaseOrderKind()),
        entry("chkBuy", "进货单", "Buy", purchaseKind()),
        entry("chkBReturn", "进货退货单", "BReturn", purchaseReturnKind()),
        entry("chkPay", "付款单", "Pay", paymentKind()),
        entry("chkVIPSaving", "会员卡充值单", "VIPSaving", cardSavingKind()),
        entry("chkSOrder", "销售订单", "SOrder", salesOrderKind()),
        entry("chkSale1", "销售单", "Sale1", creditSaleKind(), 10),
        entry("chkSale2", "现款销售单", "Sale2", cashSaleKind(), 10),
        entry("chkSReturn", "销售退货单", "SReturn", salesReturnKind()),
        entry("chkCharge", "收款单", "Charge", receiptKind()),
        entry("chkCheck", "盘点单", "Check", checkBillKind()),
        entry("chkMove", "仓库调拨单", "Move", stockMoveKind()),
        // Assembly and disassembly share the table; the effects read IsCombine from the stored head.
        entry("chkCombine", "组装/拆卸单", "Combine", assemblyKind()),
        entry("chkStockInOut", "其它出入库单", "StockInOut", stockInOutKind()),
        entry("chkDrawItem", "领料单", "DrawItem", materialDrawKind()),
        entry("chkExpense", "费用单", "Expense", expenseKind()),
        entry("chkIncome", "其它收入单", "Income", incomeKind()),
        entry("chkBankInOut", "银行存取款单", "BankInOut", bankInOutKind()),
        entry("chkPosBill", "POS单", "PosBill", tillBillKind()),
    };
    return list;
}

const CleanupKind* findCleanupKind(const QString& name) {
    for (const CleanupKind& k : cleanupKinds())
        if (k.name.compare(name, Qt::CaseInsensitive) == 0) return &k;
    return nullptr;
}

bool BillCleanup::deleteBills(const CleanupKind& kind, const QDate& start, const QDate& end,
                              CleanupOutcome& outcome) {
    QStringList numbers;
    // Every number in the window is collected first, sorted by BillNo, before the first delete
    // runs, so the deletes never interleave with the read.
    const bool read = m_conn.readQuery(QStringLiteral("select BillNo from %1 where %2 order by BillNo")
                                           .arg(kind.headTable, dayWindowSql(m_conn, QStringLiteral("BillDate"), start, end)),
                                       {}, [&](QSqlQuery& q) {
                                           while (q.next())
                                               numbers << q.value(0).toString();
                                           return true;
                                       });
    if (!read) return false;
    for (const QString& billNo : numbers) {
        // A failed bill is counted in failed and named in an error message, and the loop moves on
        // to the next number.
        if (deleteBill(kind, billNo).ok) {
            ++outcome.deleted;
            continue;
        }
        outcome.failed << billNo;
        ShowMsg(QStringLiteral("删除单号为“%1”的单据失败！").arg(billNo), MsgKind::Error);
    }
    return true;
}

TransactionOutcome BillCleanup::deleteBill(const CleanupKind& kind, const QString& billNo) {
    return runBillTransaction(m_conn, [&](EffectContext& ctx) {
        QList<FigureChange> contributed;
        // Till contributions are read before the reversal, while the bill's head and lines are
        // still there to query.
        if (!tillBillContributions(m_conn, kind.headTable, billNo, contributed)) return false;
        // The engine's own reversal, recorded instead of applied: what it would take away is what the
        // bill had added. Only the monthly totals really lose the bill's lines.
        FigureRecorder reversal;
        ctx.recorder = &reversal;
        // The negative-stock check is off because the reversal is only recorded, so stock never
        // really moves.
        ctx.checkNegStock = false;
        DataSet head;
        DataSet lines;
        if (!ReverseStoredBill(ctx, *kind.kind, billNo, head, lines)) return false;
        // Each recorded change is negated. For example, a reversal taking 5 off a D_Stock quantity
        // means the bill had added 5.
        for (FigureChange c : reversal.changes()) {
            c.value = -c.value;
            contributed << c;
        }
        // The bill date comes from the head that the reversal loaded. A false result from here
        // ends the transaction as failed.
        return storeCarriedForward(m_conn, kind.name, billNo, head.FieldByName(QStringLiteral("BillDate")).Value(),
                                   contributed);
    });
}

} // namespace jxc
