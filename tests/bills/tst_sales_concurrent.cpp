#include "SalesFixture.h"

#include "bills/engine/SettlementKinds.h"
#include "db/DataSet.h"

#include <atomic>
#include <tuple>

namespace jxc::test {

namespace {

class SalesConcurrencyTest : public SalesTest {};

// Eight desktops, each with its own connection, save credit sales, cash sales and returns of the same two
// goods to the same client at once, and receipts from that client (collected against the receivable or
// in advance). Every save must go through, and stock, receivable, advance and the account must come out
// as the sum of all the bills (a save that waited for another is simply retried): a lost increment shows
// as a different figure.
TEST_P(SalesConcurrencyTest, EightDesktopsSellTheSameGoodsToTheSameClient) {
    constexpr int kThreads = 8;
    constexpr int kBillsEach = 6;
    run(QStringLiteral("update D_Stock set Quantity=1000 where StoreId=1 and GoodsId in (1,2)"));
    run(QStringLiteral("update B_Bank set Amount=0 where BankID=1"));
    double stock1 = 1000, stock2 = 1000, receive = 0, preReceive = 0, bank = 0;
    struct Plan {
        const BillKind* kind;
        double q1, q2, p1, p2;
    };
    std::vector<std::vector<Plan>> plans(kThreads);
    for (int t = 0; t < kThreads; ++t) {
        for (int i = 0; i < kBillsEach; ++i) {
            const int pick = (t + i) % 4;
            const BillKind* kind = pick == 0   ? &creditSaleKind()
                                   : pick == 1 ? &cashSaleKind()
                                   : pick == 2 ? &salesReturnKind()
                                               : &receiptKind();
            const Plan p{kind, double(1 + (t + i) % 4), double(2 + i % 3), 10.25 + t, 12.5 + i};
            plans[t].push_back(p);
            if (kind == &receiptKind()) {
                // A receipt of p1: collected against the receivable, or in advance.
                if (t % 2 == 0)
                    receive -= p.p1;
                else
                    preReceive += p.p1;
                bank += p.p1;
                continue;
            }
            const double amount = p.q1 * p.p1 + p.q2 * p.p2;
            const int out = kind == &salesReturnKind() ? -1 : 1;
            stock1 -= out * p.q1;
            stock2 -= out * p.q2;
            if (kind == &creditSaleKind()) receive += amount;
            if (kind == &cashSaleKind()) bank += amount;
            if (kind == &salesReturnKind()) receive -= amount;
        }
    }

    std::atomic<int> saved{0};
    const QStringList failures = runOnDesktops(kThreads, [&](Connection& conn, int t, const auto& fail) {
        for (const Plan& p : plans[t]) {
            BillDocument d(conn, *p.kind);
            d.newBill();
            DataSet& h = d.head();
            h.FieldByName(QStringLiteral("ClientId")).setValue(2); // no credit limit: nothing is asked
            if (Field* f = h.FindField(QStringLiteral("BankId"))) f->setValue(1);
            if (p.kind == &receiptKind()) {
                const SettlementTerms& terms = *settlementTerms(receiptKind());
                h.FieldByName(terms.styleColumn).setValue(terms.styles.at(t % 2 == 0 ? Direct : Advance));
                h.FieldByName(QStringLiteral("Amount")).setValue(p.p1);
                const SaveResult r = BillSaver(d).saveBill();
                if (r.status == SaveResult::Saved)
                    ++saved;
                else
                    fail(r.errorText);
                continue;
            }
            h.FieldByName(QStringLiteral("StoreId")).setValue(1);
            if (Field* f = h.FindField(QStringLiteral("IsRCash"))) f->setValue(0);
            // Lines in either order of goods: the locks still come in key order.
            std::vector<std::tuple<const char*, double, double>> lines{{"G01", p.q1, p.p1}, {"G02", p.q2, p.p2}};
            if (t % 2 == 1) std::swap(lines[0], lines[1]);
            for (const auto& [code, qty, price] : lines) {
                d.appendLine();
                DataSet& l = d.lines();
                l.FieldByName(QStringLiteral("Code")).setValue(QString::fromLatin1(code));
                l.FieldByName(QStringLiteral("Quantity")).setValue(qty);
                l.FieldByName(QStringLiteral("Price")).setValue(price);
                l.Post();
            }
            const SaveResult r = BillSaver(d).saveBill();
            if (r.status == SaveResult::Saved)
                ++saved;
            else
                fail(r.errorText);
        }
    });
    EXPECT_TRUE(failures.isEmpty()) << failures.join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(saved.load(), kThreads * kBillsEach);
    EXPECT_EQ(count(QStringLiteral("select count(*) from O_Sale1")) + count(QStringLiteral("select count(*) from O_Sale2")) +
                  count(QStringLiteral("select count(*) from O_SReturn")) +
                  count(QStringLiteral("select count(*) from O_Charge")),
              kThreads * kBillsEach);
    EXPECT_NEAR(stock(1), stock1, 1e-9);
    EXPECT_NEAR(stock(2), stock2, 1e-9);
    EXPECT_NEAR(this->receive(2), receive, 1e-6);
    EXPECT_NEAR(num(QStringLiteral("select PreReceive from B_Client where ClientId=2")), preReceive, 1e-6);
    EXPECT_NEAR(this->bank(), bank, 1e-6);
}

} // namespace

JXC_INSTANTIATE_BACKENDS(SalesConcurrencyTest);

} // namespace jxc::test
