// POS bills as the front desk writes them (stock, cards, numbers) and the daily close-off: the summary,
// the walk-in client, the one choice of bills inside one transaction, concurrent close-offs and uploads,
// and the cash sales it makes, which move nothing and cannot be changed.
#include "BillFixture.h"
#include "TradeTotalsCheck.h"

#include "bills/engine/BillStore.h"
#include "bills/engine/BillTransaction.h"
#include "bills/engine/EffectContext.h"
#include "bills/engine/SalesKinds.h"
#include "db/BasicQueries.h"
#include "db/DataSet.h"
#include "db/ServerOps.h"
#include "db/SqlFunctions.h"
#include "framework/BillNumbering.h"
#include "pos/PosBillWriter.h"
#include "pos/PosCloseOff.h"

#include <QThread>

#include <atomic>

namespace jxc::test {

namespace {

const QDateTime kCut(QDate(2026, 12, 1), QTime(18, 0));
const QDate kCloseDay(2026, 12, 1);

class PosBillTest : public BillTest {
protected:
    void SetUp() override {
        BillTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        run(QStringLiteral("insert into B_Employ(EmployID,Code,Name,IsExeMan) values(2,'E02','业务员乙',1)"));
        run(QStringLiteral("insert into B_VIPCards(CardId,CardNo,CardType,DiscountType,Amount,Point,TotalAmount) "
                           "values(1,'VIP1','储值卡','会员价消费',100,5,1000),(2,'VIP2','普通卡','会员价消费',0,0,0)"));
        run(QStringLiteral("insert into D_Stock(GoodsId,StoreId,Quantity) values(1,1,50),(2,1,50),(1,2,50)"));
        run(QStringLiteral("update B_Goods set CPrice=7.5 where GoodsId=1"));
    }

    static PosBillData bill(const QDateTime& when, int store, QVariant exeMan, const QList<PosLine>& lines,
                            const QString& billNo = {}) {
        PosBillData b;
        b.billNo = billNo;
        b.billDate = when;
        b.storeId = store;
        b.exeManId = exeMan;
        for (const PosLine& l : lines) b.amount += l.amount;
        b.realAmount = b.amount;
        b.cardAmount1 = b.amount;
        b.lines = lines;
        return b;
    }
    QString write(const PosBillData& b, Connection* conn = nullptr) {
        PosBillWriter w(conn ? *conn : *m_conn);
        const QString no = w.write(b);
        EXPECT_FALSE(no.isEmpty()) << w.error().toStdString();
        return no;
    }
    // The close-off's cash sales: their lines' quantity of a goods item.
    double closedQuantity(int goodsId) {
        return num(QStringLiteral("select COALESCE(sum(d.Quantity),0) from O_Sale2Detail d join O_Sale2 h on "
                                  "h.BillNo=d.BillNo where h.IsPosCloseOff=1 and d.GoodsId=:G"),
                   {{QStringLiteral("G"), goodsId}});
    }
    // The POS bills' lines of a goods item, closed (1) or open (0).
    double posQuantity(int goodsId, bool closed) {
        return num(QStringLiteral("select COALESCE(sum(d.Quantity),0) from PosDetail d join PosBill b on "
                                  "b.BillNo=d.BillNo where d.GoodsId=:G and %1")
                       .arg(closed ? QStringLiteral("b.IsCloseOff=1")
                                   : QStringLiteral("(b.IsCloseOff is null or b.IsCloseOff<>1)")),
                   {{QStringLiteral("G"), goodsId}});
    }
    QString counter(const QString& kind) {
        auto q = m_conn->query(QStringLiteral("select BillDate,Num from B_BillNo where BillID=:K"),
                               {{QStringLiteral("K"), kind}});
        return q && q->next() ? q->value(0).toString() + QLatin1Char('/') + q->value(1).toString() : QString();
    }
};

QDateTime at(int day, int hour) {
    return QDateTime(QDate(2026, 11, day), QTime(hour, 0));
}

// The writer: stock of the bill's store down by each line, card paid from its balance with points and
// spending raised, a PosBill number when none is given; a card payment beyond the balance is refused
// with nothing written and no number taken.
TEST_P(PosBillTest, WriterMovesStockAndCard) {
    PosBillData b = bill(at(20, 9), 1, 1, {{1, 3, 10, 100, 30}, {2, 2, 5.555, 100, 11.11}, {1, 1, 10, 100, 10}});
    b.cardId = 1;
    b.cardAmount1 = 1.11;
    b.cardAmount3 = 50;
    b.point = 51;
    const QString no = write(b);
    EXPECT_TRUE(no.startsWith(QStringLiteral("POS"))) << no.toStdString();
    EXPECT_DOUBLE_EQ(stock(1), 46);
    EXPECT_DOUBLE_EQ(stock(2), 48);
    EXPECT_DOUBLE_EQ(stock(1, 2), 50);
    EXPECT_DOUBLE_EQ(num(QStringLiteral("select Amount from B_VIPCards where CardId=1")), 50);
    EXPECT_DOUBLE_EQ(num(QStringLiteral("select Point from B_VIPCards where CardId=1")), 56);
    EXPECT_DOUBLE_EQ(num(QStringLiteral("select TotalAmount from B_VIPCards where CardId=1")), 1051.11);
    EXPECT_EQ(count(QStringLiteral("select count(*) from PosDetail where BillNo=:B"), {{QStringLiteral("B"), no}}), 3);
    EXPECT_DOUBLE_EQ(headValue(QStringLiteral("PosBill"), no, QStringLiteral("Amount")), 51.11);

    const struct {
        QVariant card;
        double paid;
        const char* refusal;
    } refused[] = {{1, 50.01, "余额50.00不足以支付50.01"}, {2, 1, "不是储值卡"}, {QVariant(), 1, "没有会员卡"}};
    for (const auto& r : refused) {
        SCOPED_TRACE(r.refusal);
        const QString before = counter(QStringLiteral("PosBill"));
        PosBillData c = bill(at(20, 10), 1, 1, {{1, 1, 60, 100, 60}});
        c.cardId = r.card;
        c.cardAmount3 = r.paid;
        PosBillWriter w(*m_conn);
        EXPECT_TRUE(w.write(c).isEmpty());
        EXPECT_TRUE(w.error().contains(QString::fromUtf8(r.refusal))) << w.error().toStdString();
        EXPECT_EQ(count(QStringLiteral("select count(*) from PosBill")), 1);
        EXPECT_DOUBLE_EQ(stock(1), 46);
        EXPECT_DOUBLE_EQ(num(QStringLiteral("select Amount from B_VIPCards where CardId=1")), 50);
        EXPECT_EQ(counter(QStringLiteral("PosBill")), before);
    }
    // The kinds without a form of their own in this set number as the others do.
    for (const QString& kind : {QStringLiteral("PosBill"), QStringLiteral("VIPSaving")})
        EXPECT_FALSE(NewBillNo(*m_conn, kind).isEmpty()) << kind.toStdString();
}

// The close-off's summary: two bills of one store and salesman selling the same goods at the same
// price and discount give one line; another price, a null salesman, another store give their own
// lines and bills; a bill dated today before the cut-off is in; one at or after it, and one already
// closed, stay out; a null IsCloseOff counts as open. The cash sales move no stock, are made out to
// the walk-in client and count in the monthly totals.
TEST_P(PosBillTest, CloseOffSummarisesOpenBills) {
    const QString a = write(bill(at(28, 9), 1, 1, {{1, 2, 10, 100, 20}, {2, 1, 5, 100, 5}}));
    const QString b = write(bill(at(29, 9), 1, 1, {{1, 3, 10, 100, 30}, {1, 1, 9, 100, 9}}));
    const QString nullMan = write(bill(at(29, 10), 1, QVariant(), {{1, 4, 10, 100, 40}}));
    const QString otherStore = write(bill(at(29, 11), 2, 2, {{1, 5, 11, 90, 49.5}}));
    const QString today = write(bill(kCut.addSecs(-60), 1, 1, {{2, 2, 5, 100, 10}}));
    const QString atCut = write(bill(kCut, 1, 1, {{2, 7, 5, 100, 35}}));
    const QString closed = write(bill(at(27, 9), 1, 1, {{2, 9, 5, 100, 45}}));
    run(QStringLiteral("update PosBill set IsCloseOff=1 where BillNo=:B"), {{QStringLiteral("B"), closed}});
    run(QStringLiteral("update PosBill set IsCloseOff=NULL where BillNo=:B"), {{QStringLiteral("B"), b}});
    const double stock1 = stock(1), stock2 = stock(2);

    const CloseOffResult r = RunPosCloseOff(*m_conn, kCut, kCloseDay);
    ASSERT_EQ(r.status, CloseOffResult::Done) << r.error.toStdString();
    EXPECT_EQ(r.posBills, 5);
    ASSERT_EQ(r.billNos.size(), 3); // null salesman, E01 in store 01, E02 in store 02
    // Numbered as a cash sale taken today (the server's day), whatever day the bills are dated.
    const QString numberDay = GetServerDateTime(*m_conn).date().toString(QStringLiteral("yyyyMMdd"));
    EXPECT_TRUE(r.billNos.at(0).startsWith(QStringLiteral("XK") + numberDay)) << r.billNos.at(0).toStdString();

    const struct {
        QString posBill;
        int isCloseOff;
    } marks[] = {{a, 1}, {b, 1}, {nullMan, 1}, {otherStore, 1}, {today, 1}, {atCut, 0}, {closed, 1}};
    for (const auto& m : marks)
        EXPECT_EQ(count(QStringLiteral("select COALESCE(IsCloseOff,0) from PosBill where BillNo=:B"),
                        {{QStringLiteral("B"), m.posBill}}),
                  m.isCloseOff)
            << m.posBill.toStdString();

    // Bill by bill: store, salesman (null first), lines as (goods, quantity, price, amount).
    const auto lines = [&](const QString& no) {
        QStringList out;
        m_conn->readQuery(QStringLiteral("select GoodsId,Quantity,Price,Amount,CPrice,Discount from O_Sale2Detail "
                                         "where BillNo=:B order by ItemNo"),
                          {{QStringLiteral("B"), no}}, [&](QSqlQuery& q) {
                              while (q.next())
                                  out << QStringLiteral("%1x%2@%3=%4 c%5 d%6")
                                             .arg(q.value(0).toInt())
                                             .arg(q.value(1).toDouble())
                                             .arg(q.value(2).toDouble())
                                             .arg(q.value(3).toDouble())
                                             .arg(q.value(4).toDouble())
                                             .arg(q.value(5).toDouble());
                              return true;
                          });
        return out;
    };
    EXPECT_EQ(lines(r.billNos.at(0)), QStringList({"1x4@10=40 c7.5 d100"}));
    EXPECT_EQ(lines(r.billNos.at(1)), QStringList({"1x1@9=9 c7.5 d100", "1x5@10=50 c7.5 d100", "2x3@5=15 c0 d100"}));
    EXPECT_EQ(lines(r.billNos.at(2)), QStringList({"1x5@11=49.5 c7.5 d90"}));

    const struct {
        int bill;
        int store;
        QVariant exeMan;
        double amount;
    } heads[] = {{0, 1, QVariant(), 40}, {1, 1, 1, 74}, {2, 2, 2, 49.5}};
    for (const auto& h : heads) {
        SCOPED_TRACE(h.bill);
        auto q = m_conn->query(QStringLiteral("select StoreId,ExeManId,ClientId,Amount,Operator,Memo,BillDate,BankId "
                                              "from O_Sale2 where BillNo=:B"),
                               {{QStringLiteral("B"), r.billNos.at(h.bill)}});
        ASSERT_TRUE(q && q->next());
        EXPECT_EQ(q->value(0).toInt(), h.store);
        EXPECT_EQ(q->value(1).isNull(), h.exeMan.isNull());
        if (!h.exeMan.isNull()) {
            EXPECT_EQ(q->value(1).toInt(), h.exeMan.toInt());
        }
        EXPECT_EQ(q->value(2).toInt(), kWalkInClientId);
        EXPECT_DOUBLE_EQ(q->value(3).toDouble(), h.amount);
        EXPECT_EQ(q->value(4).toString(), QStringLiteral("收银员"));
        EXPECT_EQ(q->value(5).toString(), QStringLiteral("POS日结单"));
        EXPECT_EQ(toDate(q->value(6)), kCloseDay);
        EXPECT_TRUE(q->value(7).isNull());
    }
    EXPECT_EQ(count(QStringLiteral("select count(*) from B_Client where Code='SK9898' and ClientId=0 and Name='散客'")), 1);
    EXPECT_DOUBLE_EQ(stock(1), stock1);
    EXPECT_DOUBLE_EQ(stock(2), stock2);
    expectTradeTotalsKept(*m_conn);

    // Nothing left before the cut-off: the second run writes nothing and takes no number.
    const QString sale2 = counter(QStringLiteral("Sale2"));
    const CloseOffResult again = RunPosCloseOff(*m_conn, kCut, kCloseDay);
    EXPECT_EQ(again.status, CloseOffResult::NothingToClose);
    EXPECT_TRUE(again.billNos.isEmpty());
    EXPECT_EQ(counter(QStringLiteral("Sale2")), sale2);
    EXPECT_EQ(count(QStringLiteral("select count(*) from O_Sale2")), 3);

    // A later close-off takes the bill left at the cut-off and reuses the walk-in client.
    const CloseOffResult later = RunPosCloseOff(*m_conn, kCut.addDays(1), kCloseDay.addDays(1));
    ASSERT_EQ(later.status, CloseOffResult::Done) << later.error.toStdString();
    EXPECT_EQ(lines(later.billNos.value(0)), QStringList({"2x7@5=35 c0 d100"}));
    EXPECT_EQ(count(QStringLiteral("select count(*) from B_Client where Code='SK9898'")), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from PosBill where IsCloseOff is null or IsCloseOff<>1")), 0);
}

// A close-off that fails writes nothing: the POS bills stay open, no cash sale, no walk-in client, and
// the cash-sale counter is where it was (the number it would take already names a bill).
TEST_P(PosBillTest, FailedCloseOffTakesNothing) {
    write(bill(at(28, 9), 1, 1, {{1, 2, 10, 100, 20}}));
    const QString taken = formatBillNo(QStringLiteral("XK"), {}, GetServerDateTime(*m_conn).date(), 1);
    run(QStringLiteral("insert into O_Sale2(BillNo,BillDate,Amount) values(:B,'2026-11-01',0)"),
        {{QStringLiteral("B"), taken}});
    const QString before = counter(QStringLiteral("Sale2"));
    const CloseOffResult r = RunPosCloseOff(*m_conn, kCut, kCloseDay);
    EXPECT_EQ(r.status, CloseOffResult::Failed);
    EXPECT_TRUE(r.billNos.isEmpty());
    EXPECT_EQ(counter(QStringLiteral("Sale2")), before);
    EXPECT_EQ(count(QStringLiteral("select count(*) from B_Client where Code='SK9898'")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from O_Sale2")), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from PosBill where IsCloseOff=1")), 0);
}

// A bill the front desk uploads while a close-off runs (another connection, between the choice of the
// bills and the commit) is either summarised and marked or left open: never marked without being
// summarised. On PostgreSQL the upload commits before the summary is read; on SQLite it waits.
TEST_P(PosBillTest, BillUploadedDuringCloseOff) {
    write(bill(at(28, 9), 1, 1, {{1, 2, 10, 100, 20}}));
    std::atomic<bool> uploaded{false};
    QThread* upload = nullptr;
    const auto duringCloseOff = [&] {
        upload = QThread::create([&] {
            Connection conn;
            if (!conn.open(m_settings) || !UseDatabase(conn, QStringLiteral("t1"))) return;
            PosBillWriter w(conn);
            if (!w.write(bill(at(29, 9), 1, 1, {{1, 5, 10, 100, 50}}, QStringLiteral("UP1"))).isEmpty()) uploaded = true;
        });
        upload->start();
        upload->wait(1500); // done on PostgreSQL; on SQLite it waits for the close-off to commit
    };
    const CloseOffResult r = RunPosCloseOff(*m_conn, kCut, kCloseDay, duringCloseOff);
    upload->wait();
    delete upload;
    ASSERT_EQ(r.status, CloseOffResult::Done) << r.error.toStdString();
    EXPECT_TRUE(uploaded.load());
    EXPECT_EQ(count(QStringLiteral("select count(*) from PosBill where BillNo='UP1'")), 1);
    EXPECT_DOUBLE_EQ(closedQuantity(1), posQuantity(1, true));
    EXPECT_DOUBLE_EQ(closedQuantity(1), 2);
    EXPECT_DOUBLE_EQ(posQuantity(1, false), 5);
    EXPECT_EQ(RunPosCloseOff(*m_conn, kCut, kCloseDay).status, CloseOffResult::Done);
    EXPECT_DOUBLE_EQ(closedQuantity(1), 7);
}

// Four desktops close off at once while two tills keep uploading: every POS bill ends closed exactly
// once (the cash sales hold each bill's lines once), none is marked without being summarised.
TEST_P(PosBillTest, ConcurrentCloseOffsCloseEachBillOnce) {
    for (int i = 0; i < 40; ++i) write(bill(at(1 + i % 28, 8 + i % 10), 1 + i % 2, i % 3 == 0 ? QVariant() : QVariant(1 + i % 2),
                                            {{1, double(1 + i % 4), 10, 100, 10.0 * (1 + i % 4)}, {2, 1, 5, 100, 5}}));
    std::atomic<int> done{0};
    const QStringList failures = runOnDesktops(6, [&](Connection& conn, int t, const auto& fail) {
        if (t >= 4) {
            for (int i = 0; i < 10; ++i) {
                PosBillWriter w(conn);
                if (w.write(bill(at(10, 12), 1, 1, {{1, 1, 10, 100, 10}})).isEmpty()) fail(w.error());
            }
            return;
        }
        for (int i = 0; i < 3; ++i) {
            const CloseOffResult r = RunPosCloseOff(conn, kCut, kCloseDay);
            if (r.status == CloseOffResult::Failed) fail(r.error);
            if (r.status == CloseOffResult::Done) ++done;
        }
    });
    EXPECT_TRUE(failures.isEmpty()) << failures.join(QStringLiteral(" | ")).toStdString();
    EXPECT_GE(done.load(), 1);
    RunPosCloseOff(*m_conn, kCut, kCloseDay);
    EXPECT_EQ(count(QStringLiteral("select count(*) from PosBill where IsCloseOff is null or IsCloseOff<>1")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from PosBill")), 60);
    for (int goods : {1, 2}) EXPECT_DOUBLE_EQ(closedQuantity(goods), posQuantity(goods, true)) << goods;
    EXPECT_EQ(count(QStringLiteral("select count(*) from B_Client where Code='SK9898'")), 1);
    expectTradeTotalsKept(*m_conn);
}

// A cash sale made by a close-off cannot be modified, deleted or reversed, in the form or through the
// engine's own delete, and its effects move no stock or account: the refusal says why.
TEST_P(PosBillTest, CloseOffCashSaleIsRefusedChanges) {
    write(bill(at(28, 9), 1, 1, {{1, 2, 10, 100, 20}}));
    const CloseOffResult r = RunPosCloseOff(*m_conn, kCut, kCloseDay);
    ASSERT_EQ(r.status, CloseOffResult::Done) << r.error.toStdString();
    const QString no = r.billNos.value(0);
    const QString why = QStringLiteral("POS日结生成的现款销售单");

    auto d = doc(cashSaleKind());
    ASSERT_TRUE(d->open(no) && d->hasBill());
    m_msgs.shown.clear();
    EXPECT_FALSE(d->edit());
    EXPECT_FALSE(d->makeRed());
    EXPECT_FALSE(BillSaver(*d).deleteShown(false));
    ASSERT_EQ(m_msgs.shown.size(), 3);
    for (const auto& m : m_msgs.shown) EXPECT_TRUE(m.text.contains(why)) << m.text.toStdString();
    QString refusal;
    EXPECT_FALSE(DeleteStoredBill(*m_conn, cashSaleKind(), no, &refusal).ok);
    EXPECT_TRUE(refusal.contains(why));
    EXPECT_EQ(count(QStringLiteral("select count(*) from O_Sale2Detail where BillNo=:B"), {{QStringLiteral("B"), no}}), 1);

    // What the bill contributed, as the engine computes it: no stock, no account.
    const double before = stock(1);
    const TransactionOutcome out = runBillTransaction(*m_conn, [&](EffectContext& ctx) {
        cashSaleKind().effects(ctx, d->head(), d->lines(), -1);
        EXPECT_DOUBLE_EQ(stock(1), before);
        EXPECT_EQ(count(QStringLiteral("select count(*) from R_SaleGoodsMonth where Lines<>0")), 0);
        return ctx.fail(QStringLiteral("look only"));
    });
    EXPECT_FALSE(out.ok);
    EXPECT_DOUBLE_EQ(stock(1), before);
}

} // namespace

JXC_INSTANTIATE_BACKENDS(PosBillTest);

} // namespace jxc::test
