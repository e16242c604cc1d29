#include "SettlementFixture.h"

#include "bills/engine/LineIteration.h"
#include "bills/engine/SalesKinds.h"
#include "db/DataSet.h"
#include "settlement/SettlementRules.h"

namespace jxc::test {

namespace {

std::vector<double> lineAmounts(BillDocument& d) {
    std::vector<double> out;
    forEachLine(d.lines(), [&](DataSet& ds) {
        if (d.isBillLine(ds)) out.push_back(ds.FieldByName(QStringLiteral("Amount")).AsFloat());
        return true;
    });
    return out;
}

// Each style moves the partner's balance, the advance, the account and the settled bills as its row
// says (a payment takes money out of the account, a receipt puts it in); deleting the bill puts every
// figure back. Lines are stored only by the styles that settle bills: allocations entered under any
// other style are dropped, and the bills stay unsettled.
TEST_P(SettlementTest, EachStyleMovesItsBalancesAndDeletionRestoresThem) {
    const struct {
        int style;
        double amount;
        bool allocate; // 200 and 100 over two open bills
        double balance, advance, money;
    } rows[] = {
        {SettleBills, 300, true, -300, 0, 300},     {Advance, 80, false, 0, 80, 80},
        {AdvanceOnBills, 300, true, -300, -300, 0}, {BalanceToAdvance, 50, false, -50, 50, 0},
        {Direct, 120, false, -120, 0, 120},         {Direct, 300, true, -300, 0, 300},
    };
    for (const SettlementSide& s : kSettlementSides) {
        for (const auto& r : rows) {
            SCOPED_TRACE(testing::Message() << s.name << " style " << r.style << " amount " << r.amount);
            const QString b1 = openBill(s, 200);
            const QString b2 = openBill(s, 100);
            const double balance0 = balance(s), advance0 = advance(s), bank0 = bank();
            auto d = settlement(s, r.style, r.amount);
            if (r.allocate) {
                ASSERT_TRUE(allocate(*d, b1, 200));
                ASSERT_TRUE(allocate(*d, b2, 100));
            }
            const QString no = save(*d);
            ASSERT_FALSE(no.isEmpty());
            const bool settles = styleSettlesBills(r.style);
            EXPECT_DOUBLE_EQ(balance(s) - balance0, r.balance);
            EXPECT_DOUBLE_EQ(advance(s) - advance0, r.advance);
            EXPECT_DOUBLE_EQ(bank() - bank0, terms(s).bankSign * r.money);
            EXPECT_DOUBLE_EQ(taken(s, b1), settles && r.allocate ? 200 : 0);
            EXPECT_DOUBLE_EQ(taken(s, b2), settles && r.allocate ? 100 : 0);
            EXPECT_EQ(storedLines(s, no), settles && r.allocate ? 2 : 0);

            ASSERT_TRUE(d->open(no));
            ASSERT_TRUE(BillSaver(*d).deleteShown(false));
            EXPECT_DOUBLE_EQ(balance(s), balance0);
            EXPECT_DOUBLE_EQ(advance(s), advance0);
            EXPECT_DOUBLE_EQ(bank(), bank0);
            EXPECT_DOUBLE_EQ(taken(s, b1), 0);
            EXPECT_DOUBLE_EQ(taken(s, b2), 0);
            EXPECT_EQ(count(QStringLiteral("select count(*) from %1 where BillNo=:B").arg(s.kind().headTable),
                            {{QStringLiteral("B"), no}}),
                      0);
            EXPECT_EQ(storedLines(s, no), 0);
            // Leaves the bills settled so the next row's list starts from its own.
            run(QStringLiteral("update %1 set TakeAmount=Amount").arg(terms(s).sourceTable));
        }
    }
}

// The typed amount is spread over the lines in their order, each up to its open amount; what cannot
// be placed stays unallocated and the save refuses the difference, writing nothing.
TEST_P(SettlementTest, AutomaticAllocationFillsBillsInOrder) {
    const struct {
        double amount;
        std::vector<double> open, shares;
        bool saves;
    } rows[] = {
        {250, {100, 200, 50}, {100, 150, 0}, true},
        {400, {100, 200}, {100, 200}, false},
        {0, {100}, {0}, false},
    };
    for (const SettlementSide& s : kSettlementSides) {
        for (const auto& r : rows) {
            SCOPED_TRACE(testing::Message() << s.name << " amount " << r.amount);
            auto d = settlement(s, SettleBills, r.amount);
            for (double open : r.open)
                ASSERT_TRUE(allocate(*d, openBill(s, open)));
            const int msgs = int(m_msgs.shown.size());
            EXPECT_EQ(AutoAllocate(*d), r.amount != 0);
            if (r.amount == 0) {
                EXPECT_EQ(int(m_msgs.shown.size()), msgs + 1);
                EXPECT_EQ(m_msgs.lastText(), terms(s).enterAmount);
            }
            EXPECT_EQ(lineAmounts(*d), r.shares);
            const int heads = count(QStringLiteral("select count(*) from %1").arg(s.kind().headTable));
            const double balance0 = balance(s), bank0 = bank();
            const SaveResult saved = BillSaver(*d).saveBill();
            EXPECT_EQ(saved.status, r.saves ? SaveResult::Saved : SaveResult::Stopped);
            if (!r.saves) {
                EXPECT_EQ(m_msgs.lastText(), r.amount != 0 ? terms(s).notEqual : terms(s).noAmount);
                EXPECT_EQ(count(QStringLiteral("select count(*) from %1").arg(s.kind().headTable)), heads);
                EXPECT_DOUBLE_EQ(balance(s), balance0);
                EXPECT_DOUBLE_EQ(bank(), bank0);
            }
            run(QStringLiteral("update %1 set TakeAmount=Amount").arg(terms(s).sourceTable));
        }
    }
}

// A red reversal stores the bill again with its amount and allocations negated: the balances go back
// by the reversed amount (a prepayment of 80: advance -80, the account gets the 80 back).
TEST_P(SettlementTest, RedReversalStoresTheNegatedBill) {
    const struct {
        int style;
        double amount;
        bool allocate;
    } rows[] = {{Advance, 80, false}, {SettleBills, 300, true}};
    for (const SettlementSide& s : kSettlementSides) {
        for (const auto& r : rows) {
            SCOPED_TRACE(testing::Message() << s.name << " style " << r.style);
            const QString b1 = openBill(s, 200), b2 = openBill(s, 100);
            auto d = settlement(s, r.style, r.amount);
            if (r.allocate) {
                ASSERT_TRUE(allocate(*d, b1, 200));
                ASSERT_TRUE(allocate(*d, b2, 100));
            }
            const QString no = save(*d);
            const double balance0 = balance(s), advance0 = advance(s), bank0 = bank();
            ASSERT_TRUE(d->open(no));
            ASSERT_TRUE(d->makeRed());
            EXPECT_TRUE(d->head().FieldByName(QStringLiteral("BillNo")).IsNull());
            EXPECT_DOUBLE_EQ(d->head().FieldByName(QStringLiteral("Amount")).AsFloat(), -r.amount);
            if (r.allocate) EXPECT_EQ(lineAmounts(*d), (std::vector<double>{-200, -100}));
            const QString red = save(*d);
            ASSERT_NE(red, no);
            EXPECT_DOUBLE_EQ(num(QStringLiteral("select Amount from %1 where BillNo=:B").arg(s.kind().headTable),
                                 {{QStringLiteral("B"), red}}),
                             -r.amount);
            const int advanceSign = r.style == Advance ? 1 : 0;
            const int balanceSign = r.style == Advance ? 0 : -1;
            EXPECT_DOUBLE_EQ(advance(s) - advance0, -advanceSign * r.amount);
            EXPECT_DOUBLE_EQ(balance(s) - balance0, -balanceSign * r.amount);
            EXPECT_DOUBLE_EQ(bank() - bank0, -terms(s).bankSign * r.amount);
            EXPECT_DOUBLE_EQ(taken(s, b1), 0);
            EXPECT_DOUBLE_EQ(taken(s, b2), 0);
            run(QStringLiteral("update %1 set TakeAmount=Amount").arg(terms(s).sourceTable));
        }
    }
}

// The open bills of the partner, by date then number, with what is still open on each; settled bills,
// the other partner's and those already on a line are not offered.
TEST_P(SettlementTest, OpenBillsAreThePartnersInDateOrder) {
    for (const SettlementSide& s : kSettlementSides) {
        SCOPED_TRACE(s.name);
        const QString late = openBill(s, 70, QStringLiteral("2026-11-03"));
        const QString early1 = openBill(s, 100, QStringLiteral("2026-11-01"));
        const QString early2 = openBill(s, 40.5, QStringLiteral("2026-11-01"));
        const QString settled = openBill(s, 30, QStringLiteral("2026-10-01"));
        openBill(s, 55, QStringLiteral("2026-10-01"), 2);
        const QString table = terms(s).sourceTable;
        run(QStringLiteral("update %1 set TakeAmount=10,ReturnAmount=20.25 where BillNo=:B").arg(table),
            {{QStringLiteral("B"), early1}});
        run(QStringLiteral("update %1 set TakeAmount=20,ReturnAmount=10 where BillNo=:B").arg(table),
            {{QStringLiteral("B"), settled}});

        auto d = settlement(s, SettleBills, 0);
        DataSet open;
        ASSERT_TRUE(OpenBills(*d, 1, open)) << error();
        QStringList order;
        std::vector<double> openAmounts;
        forEachLine(open, [&](DataSet& ds) {
            order << ds.FieldByName(QStringLiteral("BillNo")).AsString();
            openAmounts.push_back(ds.FieldByName(terms(s).openColumn).AsFloat());
            EXPECT_TRUE(ds.FieldByName(QStringLiteral("IsSelected")).IsNull());
            return true;
        });
        EXPECT_EQ(order, (QStringList{early1, early2, late}));
        EXPECT_EQ(openAmounts, (std::vector<double>{69.75, 40.5, 70}));

        ASSERT_TRUE(allocate(*d, early2));
        EXPECT_FALSE(allocate(*d, early2)) << "already on a line";
        EXPECT_FALSE(allocate(*d, settled)) << "settled";
        ASSERT_TRUE(OpenBills(*d, 1, open));
        EXPECT_EQ(open.RecordCount(), 2);
        EXPECT_FALSE(open.Locate(QStringLiteral("BillNo"), early2));
        run(QStringLiteral("update %1 set TakeAmount=Amount").arg(table));
    }
}

// An allocation above what is open on its bill is refused as it is typed; the same bill twice, a bill
// of another partner, a style moving money without an account, and a bill settled meanwhile by
// another desktop stop the save with nothing written.
TEST_P(SettlementTest, AllocationsAreCheckedAtEntryAndAtSave) {
    for (const SettlementSide& s : kSettlementSides) {
        SCOPED_TRACE(s.name);
        const SettlementTerms& t = terms(s);
        const QString b = openBill(s, 100);
        const int heads0 = count(QStringLiteral("select count(*) from %1").arg(s.kind().headTable));

        auto d = settlement(s, SettleBills, 100);
        ASSERT_TRUE(allocate(*d, b, 60));
        EXPECT_FALSE(allocate(*d, b));
        DataSet& l = d->lines();
        l.Edit();
        EXPECT_FALSE(l.FieldByName(QStringLiteral("Amount")).setValue(100.01));
        EXPECT_EQ(m_msgs.lastText(), t.overOpen);
        EXPECT_DOUBLE_EQ(l.FieldByName(QStringLiteral("Amount")).AsFloat(), 60);
        EXPECT_TRUE(l.FieldByName(QStringLiteral("Amount")).setValue(100));
        l.Post();

        // The same bill entered on a second line by hand.
        auto twice = settlement(s, SettleBills, 100);
        ASSERT_TRUE(allocate(*twice, b, 50));
        ASSERT_TRUE(twice->appendLine());
        twice->lines().FieldByName(QStringLiteral("RBillNo")).setValue(b);
        twice->lines().FieldByName(t.openColumn).setValue(100);
        twice->lines().FieldByName(QStringLiteral("Amount")).setValue(50);
        twice->lines().Post();
        EXPECT_EQ(BillSaver(*twice).saveBill().status, SaveResult::Stopped);
        EXPECT_EQ(m_msgs.lastText(), t.allocatedTwice);

        // The partner changed after the bill was chosen.
        auto other = settlement(s, SettleBills, 30);
        ASSERT_TRUE(allocate(*other, b, 30));
        other->head().FieldByName(t.partnerId).setValue(2);
        SaveResult r = BillSaver(*other).saveBill();
        EXPECT_EQ(r.status, SaveResult::Failed);
        EXPECT_EQ(r.errorText, t.notPartners);

        // Money through no account.
        for (int style : {SettleBills, Advance, Direct}) {
            auto noBank = settlement(s, style, 10, 0);
            EXPECT_EQ(BillSaver(*noBank).saveBill().status, SaveResult::Stopped) << style;
            EXPECT_EQ(m_msgs.lastText(), s.receipt ? QStringLiteral("收款帐户不能为空！ ")
                                                    : QStringLiteral("付款帐户不能为空！ "));
        }

        // A second desktop settles 50 of the bill before this one saves its 100.
        auto first = settlement(s, SettleBills, 50);
        ASSERT_TRUE(allocate(*first, b, 50));
        save(*first);
        const double balance0 = balance(s), bank0 = bank();
        r = BillSaver(*d).saveBill();
        EXPECT_EQ(r.status, SaveResult::Failed);
        EXPECT_TRUE(r.errorText.contains(b) && r.errorText.contains(QStringLiteral("已被其他")) &&
                    r.errorText.endsWith(t.overOpen))
            << r.errorText.toStdString();
        EXPECT_TRUE(d->isEditing()) << "what was typed stays";
        EXPECT_DOUBLE_EQ(d->lines().FieldByName(QStringLiteral("Amount")).AsFloat(), 100);
        EXPECT_EQ(count(QStringLiteral("select count(*) from %1").arg(s.kind().headTable)), heads0 + 1);
        EXPECT_DOUBLE_EQ(taken(s, b), 50);
        EXPECT_DOUBLE_EQ(balance(s), balance0);
        EXPECT_DOUBLE_EQ(bank(), bank0);
    }
}

// A stored bill shows, per line, what the other bills settled and what this one may still take; a
// modification moves the settled amounts by the difference only.
TEST_P(SettlementTest, ModificationKeepsTheOpenAmountsOfItsLines) {
    for (const SettlementSide& s : kSettlementSides) {
        SCOPED_TRACE(s.name);
        const SettlementTerms& t = terms(s);
        const QString b = openBill(s, 100);
        auto other = settlement(s, SettleBills, 30);
        ASSERT_TRUE(allocate(*other, b, 30));
        save(*other);
        auto d = settlement(s, SettleBills, 50);
        ASSERT_TRUE(allocate(*d, b, 50));
        const QString no = save(*d);

        ASSERT_TRUE(d->open(no));
        DataSet& l = d->lines();
        EXPECT_DOUBLE_EQ(l.FieldByName(QStringLiteral("TakeAmount")).AsFloat(), 30);
        EXPECT_DOUBLE_EQ(l.FieldByName(t.openColumn).AsFloat(), 70);
        EXPECT_DOUBLE_EQ(l.FieldByName(QStringLiteral("TotalAmount")).AsFloat(), 100);
        ASSERT_TRUE(d->edit());
        l.Edit();
        EXPECT_FALSE(l.FieldByName(QStringLiteral("Amount")).setValue(71));
        EXPECT_TRUE(l.FieldByName(QStringLiteral("Amount")).setValue(70));
        l.Post();
        d->head().FieldByName(QStringLiteral("Amount")).setValue(70);
        const double balance0 = balance(s);
        save(*d);
        EXPECT_DOUBLE_EQ(taken(s, b), 100);
        EXPECT_DOUBLE_EQ(balance(s) - balance0, -20);
        run(QStringLiteral("update %1 set TakeAmount=Amount").arg(t.sourceTable));
    }
}

// Entry from the bill's own form: a new settlement of that bill's partner with its one line and the
// amount still open on it.
TEST_P(SettlementTest, PresetBillStartsWithItsOpenAmount) {
    for (const SettlementSide& s : kSettlementSides) {
        SCOPED_TRACE(s.name);
        const SettlementTerms& t = terms(s);
        const QString b = openBill(s, 120, {}, 2);
        run(QStringLiteral("update %1 set TakeAmount=20,ReturnAmount=10 where BillNo=:B").arg(t.sourceTable),
            {{QStringLiteral("B"), b}});
        auto d = doc(s.kind());
        ASSERT_TRUE(d->newBill());
        d->padBlankLines(5);
        ASSERT_TRUE(PresetBill(*d, b));
        EXPECT_FALSE(PresetBill(*d, QStringLiteral("NONE")));
        EXPECT_EQ(d->head().FieldByName(t.partnerId).AsInteger(), 2);
        EXPECT_EQ(d->head().FieldByName(t.partnerName).AsString(),
                  s.receipt ? QStringLiteral("客户乙") : QStringLiteral("供应商乙"));
        EXPECT_EQ(d->head().FieldByName(t.styleColumn).AsString(), t.styles.first());
        ASSERT_EQ(d->lines().RecordCount(), 1);
        EXPECT_EQ(d->lines().FieldByName(QStringLiteral("RBillNo")).AsString(), b);
        EXPECT_DOUBLE_EQ(d->lines().FieldByName(t.openColumn).AsFloat(), 90);
        d->head().FieldByName(QStringLiteral("Amount")).setValue(90);
        d->head().FieldByName(QStringLiteral("BankId")).setValue(1);
        EXPECT_TRUE(AutoAllocate(*d));
        save(*d);
        EXPECT_DOUBLE_EQ(taken(s, b), 110);
    }
}

// What is open on a bill counts the whole cents of its figures, as the list shows it: a bill ending in
// half a cent lists that cent, and settling exactly what the list shows, typed or allocated, goes
// through and leaves the bill settled.
TEST_P(SettlementTest, OpenAmountsAreWholeCents) {
    const struct {
        double amount, taken, listed;
        bool automatic;
    } rows[] = {
        {1.005, 0, 1.01, false},
        {1.005, 0, 1.01, true},
        {312.425, 312.42, 0.01, false},
        {0.005, 0, 0.01, true},
    };
    for (const SettlementSide& s : kSettlementSides) {
        for (const auto& r : rows) {
            SCOPED_TRACE(testing::Message() << s.name << " " << r.amount << " settled " << r.taken
                                            << (r.automatic ? " allocated" : " typed"));
            const SettlementTerms& t = terms(s);
            const QString b = openBill(s, r.amount);
            run(QStringLiteral("update %1 set TakeAmount=:T where BillNo=:B").arg(t.sourceTable),
                {{QStringLiteral("T"), r.taken}, {QStringLiteral("B"), b}});
            auto d = settlement(s, SettleBills, r.listed);
            DataSet open;
            ASSERT_TRUE(OpenBills(*d, 1, open)) << error();
            ASSERT_TRUE(open.Locate(QStringLiteral("BillNo"), b));
            EXPECT_DOUBLE_EQ(open.FieldByName(t.openColumn).AsFloat(), r.listed);
            ASSERT_TRUE(allocate(*d, b, r.automatic ? QVariant() : QVariant(r.listed)));
            if (r.automatic) EXPECT_TRUE(AutoAllocate(*d));
            EXPECT_FALSE(save(*d).isEmpty());
            ASSERT_TRUE(OpenBills(*d, 1, open));
            EXPECT_FALSE(open.Locate(QStringLiteral("BillNo"), b)) << "settled";
            run(QStringLiteral("update %1 set TakeAmount=Amount").arg(t.sourceTable));
        }
    }
}

// A bill settled to the cent the list showed stays modifiable: its total is compared with what was
// settled in cents (10.475 settled by 10.48).
TEST_P(SettlementTest, BillSettledToTheListedCentCanBeModified) {
    run(QStringLiteral("insert into D_Stock(GoodsId,StoreId,Quantity) values(1,1,100)"));
    for (const SettlementSide& s : kSettlementSides) {
        SCOPED_TRACE(s.name);
        const BillKind& kind = s.receipt ? creditSaleKind() : purchaseKind();
        auto bill = enter(kind, {{QStringLiteral("G01"), 1, 10.475}},
                          {{s.receipt ? QStringLiteral("ClientId") : QStringLiteral("SupplierId"), 1},
                           {QStringLiteral("StoreId"), 1}});
        const QString b = save(*bill);
        auto d = settlement(s, SettleBills, 10.48);
        ASSERT_TRUE(allocate(*d, b, 10.48));
        save(*d);
        ASSERT_TRUE(bill->open(b));
        ASSERT_TRUE(bill->edit());
        bill->head().FieldByName(QStringLiteral("Memo")).setValue(QStringLiteral("改"));
        EXPECT_EQ(BillSaver(*bill).saveBill().status, SaveResult::Saved) << m_msgs.lastText().toStdString();
        EXPECT_DOUBLE_EQ(taken(s, b), 10.48);
    }
}

// Reversing a payment or receipt, or lowering one, only lowers what was settled: it goes through even
// after a return offset against the balance settled the bill beyond its total; raising one above what
// is open is still refused as it is typed.
TEST_P(SettlementTest, LoweringWhatWasSettledIsNeverRefused) {
    for (const SettlementSide& s : kSettlementSides) {
        SCOPED_TRACE(s.name);
        const SettlementTerms& t = terms(s);
        const QString b = openBill(s, 100);
        const auto settle = [&](double amount) {
            auto d = settlement(s, SettleBills, amount);
            EXPECT_TRUE(allocate(*d, b, amount));
            return save(*d);
        };
        const QString first = settle(90);
        const QString second = settle(10);
        // A return of half the goods, offset against the balance.
        run(QStringLiteral("update %1 set ReturnAmount=50 where BillNo=:B").arg(t.sourceTable), {{QStringLiteral("B"), b}});

        auto d = doc(s.kind());
        ASSERT_TRUE(d->open(second));
        ASSERT_TRUE(d->makeRed()) << m_msgs.lastText().toStdString();
        EXPECT_FALSE(save(*d).isEmpty());
        EXPECT_DOUBLE_EQ(taken(s, b), 90);

        ASSERT_TRUE(d->open(first));
        ASSERT_TRUE(d->edit());
        Field& amount = d->lines().FieldByName(QStringLiteral("Amount"));
        d->lines().Edit();
        EXPECT_TRUE(amount.setValue(80)) << m_msgs.lastText().toStdString();
        EXPECT_FALSE(amount.setValue(90.01)) << "above what it settled and what is open";
        EXPECT_EQ(m_msgs.lastText(), t.overOpen);
        d->lines().Post();
        d->head().FieldByName(QStringLiteral("Amount")).setValue(80);
        EXPECT_FALSE(save(*d).isEmpty());
        EXPECT_DOUBLE_EQ(taken(s, b), 80);
        run(QStringLiteral("update %1 set TakeAmount=Amount").arg(t.sourceTable));
    }
}

// The automatic allocation is made again inside the save, from the open amounts as they are once the
// partner is held: a bill another desktop settled meanwhile takes what is left on it and the rest goes
// on (over the lines' bills, or over every open bill of the partner, a later one included). A line
// typed by hand stays as typed and is refused, saying why, when its bill was settled meanwhile.
TEST_P(SettlementTest, AutomaticAllocationIsChosenInsideTheSave) {
    enum Mode { OverOpenBills, OverLines, Typed };
    for (const SettlementSide& s : kSettlementSides) {
        for (Mode mode : {OverOpenBills, OverLines, Typed}) {
            SCOPED_TRACE(testing::Message() << s.name << " mode " << mode);
            const SettlementTerms& t = terms(s);
            const QString b1 = openBill(s, 15);
            const QString b2 = mode == OverLines ? openBill(s, 15) : QString();
            auto d = settlement(s, SettleBills, 10);
            if (mode == OverOpenBills) {
                DataSet open;
                ASSERT_TRUE(OpenBills(*d, 1, open));
                AppendChosenBills(*d, open);
                EXPECT_TRUE(AutoAllocate(*d, AutoAllocation::OverOpenBills));
            } else {
                ASSERT_TRUE(allocate(*d, b1));
                if (!b2.isEmpty()) ASSERT_TRUE(allocate(*d, b2));
                EXPECT_TRUE(AutoAllocate(*d));
            }
            if (mode == Typed) {
                // Typed over the allocation by hand: it is no longer automatic.
                d->lines().First();
                d->lines().Edit();
                d->lines().FieldByName(QStringLiteral("Amount")).setValue(9.5);
                d->lines().FieldByName(QStringLiteral("Amount")).setValue(10);
                d->lines().Post();
                EXPECT_EQ(d->autoAllocation(), AutoAllocation::Off);
            }
            // Another desktop collects 10 of the first bill; a new bill follows.
            auto other = settlement(s, SettleBills, 10);
            ASSERT_TRUE(allocate(*other, b1, 10));
            save(*other);
            const QString b3 = mode == OverOpenBills ? openBill(s, 15) : QString();

            const SaveResult r = BillSaver(*d).saveBill();
            if (mode == Typed) {
                EXPECT_EQ(r.status, SaveResult::Failed);
                EXPECT_TRUE(r.errorText.contains(b1) && r.errorText.endsWith(t.overOpen)) << r.errorText.toStdString();
                EXPECT_DOUBLE_EQ(taken(s, b1), 10);
            } else {
                EXPECT_EQ(r.status, SaveResult::Saved) << r.errorText.toStdString() << " / "
                                                       << m_msgs.lastText().toStdString();
                EXPECT_DOUBLE_EQ(taken(s, b1), 15);
                EXPECT_DOUBLE_EQ(taken(s, mode == OverLines ? b2 : b3), 5);
            }
            run(QStringLiteral("update %1 set TakeAmount=Amount").arg(t.sourceTable));
        }
    }
}

} // namespace

JXC_INSTANTIATE_BACKENDS(SettlementTest);

} // namespace jxc::test
