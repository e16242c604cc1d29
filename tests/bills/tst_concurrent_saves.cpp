#include "SettlementFixture.h"

#include "bills/engine/SalesKinds.h"
#include "db/DataSet.h"
#include "settlement/SettlementRules.h"

#include <atomic>
#include <functional>
#include <map>
#include <mutex>

namespace jxc::test {

namespace {

class ConcurrentSaveTest : public BillTest {};
class ConcurrentReceiptTest : public SettlementTest {};

struct Move {
    bool purchase;
    double q1, p1, q2, p2;
};

// Eight desktops, each with its own connection, save purchases and returns of the same two goods at
// once. Every movement keeps stock value = quantity x cost as long as stock stays positive, so a serial
// run in any order ends at the same stock and cost; a stale read shows as a different figure.
TEST_P(ConcurrentSaveTest, EightDesktopsLoseNoIncrement) {
    constexpr int kThreads = 8;
    constexpr int kBillsEach = 6;
    // Opening stock 100 of each at cost 10.
    run(QStringLiteral("update B_Goods set CPrice=10 where GoodsId in (1,2)"));
    run(QStringLiteral("insert into D_Stock(GoodsId,StoreId,Quantity) values(1,1,100),(2,1,100)"));
    std::vector<std::vector<Move>> plans(kThreads);
    double qty1 = 100, value1 = 1000, qty2 = 100, value2 = 1000, payable = 0;
    for (int t = 0; t < kThreads; ++t) {
        for (int i = 0; i < kBillsEach; ++i) {
            const bool purchase = (t + i) % 3 != 2;
            const Move m{purchase, double(1 + (t + i) % 5), 8.0 + t + i * 0.5, double(2 + i % 3),
                         12.0 - t * 0.25};
            plans[t].push_back(m);
            const int sign = purchase ? 1 : -1;
            qty1 += sign * m.q1;
            value1 += sign * m.q1 * m.p1;
            qty2 += sign * m.q2;
            value2 += sign * m.q2 * m.p2;
            payable += sign * (m.q1 * m.p1 + m.q2 * m.p2);
        }
    }

    std::atomic<int> saved{0};
    std::atomic<int> retried{0};
    const QStringList failures = runOnDesktops(kThreads, [&](Connection& conn, int t, const auto& fail) {
        for (const Move& m : plans[t]) {
            BillDocument d(conn, m.purchase ? purchaseKind() : purchaseReturnKind());
            d.newBill();
            DataSet& h = d.head();
            h.FieldByName(QStringLiteral("SupplierId")).setValue(1);
            h.FieldByName(QStringLiteral("StoreId")).setValue(1);
            if (Field* f = h.FindField(QStringLiteral("IsRCash"))) f->setValue(0);
            // Lines in either order of goods: the locks still come in key order.
            const bool reversed = t % 2 == 1;
            for (int k = 0; k < 2; ++k) {
                const bool first = (k == 0) != reversed;
                d.appendLine();
                DataSet& l = d.lines();
                l.FieldByName(QStringLiteral("Code")).setValue(first ? QStringLiteral("G01") : QStringLiteral("G02"));
                l.FieldByName(QStringLiteral("Quantity")).setValue(first ? m.q1 : m.q2);
                l.FieldByName(QStringLiteral("Price")).setValue(first ? m.p1 : m.p2);
                l.Post();
            }
            const SaveResult r = BillSaver(d).saveBill();
            if (r.status != SaveResult::Saved) {
                fail(r.errorText);
                continue;
            }
            ++saved;
            if (r.attempts > 1) ++retried;
        }
    });
    EXPECT_TRUE(failures.isEmpty()) << failures.join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(saved.load(), kThreads * kBillsEach);
    EXPECT_EQ(count(QStringLiteral("select count(*) from I_Buy")) +
                  count(QStringLiteral("select count(*) from I_BReturn")),
              kThreads * kBillsEach);
    EXPECT_NEAR(stock(1), qty1, 1e-9);
    EXPECT_NEAR(stock(2), qty2, 1e-9);
    EXPECT_NEAR(cost(1), value1 / qty1, 1e-9);
    EXPECT_NEAR(cost(2), value2 / qty2, 1e-9);
    EXPECT_NEAR(this->payable(), payable, 1e-6);
    RecordProperty("retried", retried.load());
}

// Eight desktops collect from the same client at once, in every receipt style, settling the same
// credit sales in small parts: every receipt is stored and the receivable, the advance, the account and
// each sale's collected amount are the sums of them all.
TEST_P(ConcurrentReceiptTest, EightDesktopsCollectFromOneClient) {
    constexpr int kThreads = 8;
    constexpr int kEach = 5;
    std::vector<QString> sales;
    for (int i = 0; i < 4; ++i)
        sales.push_back(creditSale(1, 1000));
    const SettlementSide& side = kSettlementSides[1];
    const double receive0 = balance(side), bank0 = bank();
    double receive = receive0, preReceive = 0, money = 0;
    std::map<QString, double> collected;
    for (int th = 0; th < kThreads; ++th)
        for (int i = 0; i < kEach; ++i) {
            const int style = (th + i) % 5;
            const double a = styleSettlesBills(style) ? 2 * (5 + th) : 10 + th + i;
            if (style != Advance) receive -= a;
            preReceive += style == Advance || style == BalanceToAdvance ? a : style == AdvanceOnBills ? -a : 0;
            if (styleMovesMoney(style)) money += a;
            if (styleSettlesBills(style))
                for (int k : {th % 4, (th + 1) % 4})
                    collected[sales[k]] += a / 2;
        }

    std::atomic<int> saved{0};
    const QStringList failures = runOnDesktops(kThreads, [&](Connection& conn, int th, const auto& fail) {
        for (int i = 0; i < kEach; ++i) {
            const int style = (th + i) % 5;
            const bool bills = styleSettlesBills(style);
            const double a = bills ? 2 * (5 + th) : 10 + th + i;
            BillDocument d(conn, receiptKind());
            newSettlement(d, 1, style, a);
            if (bills) {
                // Two sales in either order: the first desktops' lines cross the later ones'.
                for (int k : {th % 4, (th + 1) % 4}) {
                    AppendOpenBill(d, sales[k]);
                    d.lines().Edit();
                    d.lines().FieldByName(QStringLiteral("Amount")).setValue(a / 2);
                    d.lines().Post();
                }
            }
            const SaveResult r = BillSaver(d).saveBill();
            if (r.status == SaveResult::Saved)
                ++saved;
            else
                fail(QStringLiteral("%1: %2").arg(r.status).arg(r.errorText));
        }
    });
    EXPECT_TRUE(failures.isEmpty()) << failures.join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(saved.load(), kThreads * kEach);
    EXPECT_EQ(count(QStringLiteral("select count(*) from O_Charge")), kThreads * kEach);
    EXPECT_NEAR(balance(side), receive, 1e-6);
    EXPECT_NEAR(advance(side), preReceive, 1e-6);
    EXPECT_NEAR(bank() - bank0, money, 1e-6);
    for (const QString& sale : sales)
        EXPECT_NEAR(taken(side, sale), collected[sale], 1e-6) << sale.toStdString();
}

// Eight desktops each sell 15 on credit to one client and then collect 10 from it with the automatic
// allocation over all its open bills, over and over. The client always owes at least 10, so every
// receipt must be stored (none refused because another desktop collected the same bills first), and
// no sale is ever settled above its amount.
TEST_P(ConcurrentReceiptTest, EightDesktopsAllocateReceiptsAutomatically) {
    constexpr int kThreads = 8;
    constexpr int kEach = 10;
    run(QStringLiteral("insert into D_Stock(GoodsId,StoreId,Quantity) values(1,1,1000)"));
    const SettlementSide& side = kSettlementSides[1];
    const double receive0 = balance(side);
    std::atomic<int> received{0};
    const QStringList failures = runOnDesktops(kThreads, [&](Connection& conn, int, const auto& fail) {
        for (int i = 0; i < kEach; ++i) {
            BillDocument sale(conn, creditSaleKind());
            sale.newBill();
            sale.head().FieldByName(QStringLiteral("ClientId")).setValue(1);
            sale.head().FieldByName(QStringLiteral("StoreId")).setValue(1);
            sale.appendLine();
            sale.lines().FieldByName(QStringLiteral("Code")).setValue(QStringLiteral("G01"));
            sale.lines().FieldByName(QStringLiteral("Quantity")).setValue(1);
            sale.lines().FieldByName(QStringLiteral("Price")).setValue(15);
            sale.lines().Post();
            SaveResult r = BillSaver(sale).saveBill();
            if (r.status != SaveResult::Saved) {
                fail(QStringLiteral("sale: %1").arg(r.errorText));
                continue;
            }
            BillDocument d(conn, receiptKind());
            newSettlement(d, 1, SettleBills, 10);
            DataSet open;
            if (!OpenBills(d, 1, open)) {
                fail(conn.lastError().description);
                continue;
            }
            AppendChosenBills(d, open);
            AutoAllocate(d, AutoAllocation::OverOpenBills);
            r = BillSaver(d).saveBill();
            if (r.status == SaveResult::Saved)
                ++received;
            else
                fail(QStringLiteral("receipt: %1 %2").arg(r.status).arg(r.errorText));
        }
    });
    EXPECT_TRUE(failures.isEmpty()) << failures.size() << " failed: " << failures.join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(received.load(), kThreads * kEach);
    EXPECT_EQ(count(QStringLiteral("select count(*) from O_Sale1 where TakeAmount>Amount")), 0);
    EXPECT_NEAR(num(QStringLiteral("select sum(TakeAmount) from O_Sale1")), 10.0 * received.load(), 1e-6);
    EXPECT_NEAR(num(QStringLiteral("select sum(Amount) from O_ChargeDetail")), 10.0 * received.load(), 1e-6);
    EXPECT_NEAR(balance(side), receive0 + 15.0 * kThreads * kEach - 10.0 * received.load(), 1e-6);
}

} // namespace

JXC_INSTANTIATE_BACKENDS(ConcurrentSaveTest);
JXC_INSTANTIATE_BACKENDS(ConcurrentReceiptTest);

} // namespace jxc::test
