// The sales bills through the engine: the credit question, the below-cost refusal, returns against
// credit and cash sales, order pick-up, red reversal, the entry checks and the last sale price.
#include "SalesFixture.h"

#include "bills/engine/GoodsQueries.h"
#include "bills/engine/SalesPickUp.h"
#include "db/DataSet.h"
#include "sales/SpreadTotal.h"


namespace jxc::test {

namespace {

const QString kCreditQuestion = QStringLiteral("客户欠款金额已经超过其信用额度, 是否继续？");

class SalesBillsTest : public SalesTest {
protected:
    std::unique_ptr<BillDocument> openBill(const BillKind& kind, const QString& billNo) {
        auto d = doc(kind);
        EXPECT_TRUE(d->open(billNo)) << error();
        EXPECT_TRUE(d->hasBill()) << billNo.toStdString();
        return d;
    }
    void setLine(BillDocument& d, int row, const char* field, const QVariant& value) {
        DataSet& l = d.lines();
        l.First();
        for (int i = 0; i < row; ++i)
            l.Next();
        l.Edit();
        l.FieldByName(QLatin1String(field)).setValue(value);
        l.Post();
    }
};

// 900 owed against a limit of 1000: a sale of 200 asks, No stops it with nothing written, Yes saves;
// without a limit, or when the sale stays within it, nothing is asked.
TEST_P(SalesBillsTest, CreditQuestionOnlyOverALimit) {
    const struct {
        int client;
        double owed, preReceived, price;
        bool asked, yes, saved;
    } cases[] = {
        {1, 900, 0, 20, true, false, false}, // 900 + 200 > 1000
        {1, 900, 0, 20, true, true, true},
        {1, 900, 100, 20, false, false, true}, // 800 open + 200 = 1000, not above
        {2, 900, 0, 20, false, false, true},   // credit 0: no limit
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "client " << c.client << " yes " << c.yes << " pre " << c.preReceived);
        run(QStringLiteral("update B_Client set Receive=:R,PreReceive=:P where ClientId=:C"),
            {{QStringLiteral("R"), c.owed}, {QStringLiteral("P"), c.preReceived}, {QStringLiteral("C"), c.client}});
        m_msgs.asked.clear();
        if (c.asked) m_msgs.answer(c.yes);
        auto d = enter(creditSaleKind(), {{QStringLiteral("G01"), 10, c.price}}, saleHead(creditSaleKind(), c.client));
        const SaveResult r = BillSaver(*d).saveBill();
        EXPECT_EQ(m_msgs.asked, c.asked ? QStringList{kCreditQuestion} : QStringList{});
        EXPECT_EQ(r.status, c.saved ? SaveResult::Saved : SaveResult::Stopped);
        EXPECT_DOUBLE_EQ(receive(c.client), c.owed + (c.saved ? 200 : 0));
        if (!c.saved) {
            EXPECT_TRUE(d->isEditing());
        }
        run(QStringLiteral("delete from O_Sale1Detail"));
        run(QStringLiteral("delete from O_Sale1"));
        run(QStringLiteral("update D_Stock set Quantity=20 where GoodsId=1 and StoreId=1"));
    }
}

// Entering a price below cost warns on both sales; only the credit sale refuses to save it, and only
// for an operator without "LowPrice".
TEST_P(SalesBillsTest, BelowCostRefusedOnCreditSalesWithoutTheRight) {
    const QString warning = QStringLiteral("请注意：销售单价小于成本价！ ");
    const QString refusal = QStringLiteral("货品“螺母“的销售价低于成本价！,您没有低价销售权，不能销售。");
    const struct {
        const BillKind* kind;
        bool lowPrice, saved;
    } cases[] = {{&creditSaleKind(), false, false},
                 {&creditSaleKind(), true, true},
                 {&cashSaleKind(), false, true},
                 {&cashSaleKind(), true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind->numberKind.toStdString() << " LowPrice " << c.lowPrice);
        run(QStringLiteral("delete from S_UserRight"));
        if (c.lowPrice) grantLowPrice();
        m_msgs.shown.clear();
        // The first line is above cost; the second (G02, cost 4) below it.
        auto d = enter(*c.kind, {{QStringLiteral("G01"), 1, 9}, {QStringLiteral("G02"), 1, 3.5}}, saleHead(*c.kind));
        EXPECT_EQ(m_msgs.lastText(), warning);
        const double stockBefore = stock(2);
        const SaveResult r = BillSaver(*d).saveBill();
        EXPECT_EQ(r.status, c.saved ? SaveResult::Saved : SaveResult::Stopped);
        if (!c.saved) {
            EXPECT_EQ(m_msgs.lastText(), refusal);
        }
        EXPECT_DOUBLE_EQ(stock(2), stockBefore - (c.saved ? 1 : 0));
    }
    EXPECT_EQ(count(QStringLiteral("select count(*) from O_Sale1")), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from O_Sale2")), 2);
}

// Credit sale: stock out, receivable up, the client's terms, the last sale date; cash sale: money into
// the account; deleting each gives everything back.
TEST_P(SalesBillsTest, SalesMoveStockAndBalancesAndDeletionReversesThem) {
    const QString credit = sale(creditSaleKind(), {{QStringLiteral("G01"), 5, 10}, {QStringLiteral("G02"), 2, 6.5}});
    EXPECT_DOUBLE_EQ(stock(1), 15);
    EXPECT_DOUBLE_EQ(stock(2), 28);
    EXPECT_DOUBLE_EQ(receive(), 63);
    EXPECT_DOUBLE_EQ(headValue(QStringLiteral("O_Sale1"), credit, QStringLiteral("TermDays")), 30);
    EXPECT_DOUBLE_EQ(lineValue(QStringLiteral("O_Sale1Detail"), credit, 1, QStringLiteral("CPrice")), 8);
    EXPECT_EQ(m_conn->scalar(QStringLiteral("select EndSale from B_Goods where GoodsId=1")).toDate(),
              QDate(2026, 12, 1));
    const double bankBefore = bank();
    const QString cash = sale(cashSaleKind(), {{QStringLiteral("G01"), 2, 10.25}});
    EXPECT_DOUBLE_EQ(stock(1), 13);
    EXPECT_NEAR(bank(), bankBefore + 20.5, 1e-9);
    EXPECT_DOUBLE_EQ(receive(), 63);

    for (const auto& [kind, no] : {std::pair{&creditSaleKind(), credit}, std::pair{&cashSaleKind(), cash}}) {
        auto d = openBill(*kind, no);
        ASSERT_TRUE(BillSaver(*d).deleteShown(false));
    }
    EXPECT_DOUBLE_EQ(stock(1), 20);
    EXPECT_DOUBLE_EQ(stock(2), 30);
    EXPECT_DOUBLE_EQ(receive(), 0);
    EXPECT_NEAR(bank(), bankBefore, 1e-9);
}

// With 2 left in the store, a stored sale of 5 may become 7 (the 5 come back first) but not 8.
TEST_P(SalesBillsTest, ModifiedSaleGetsItsOwnStockBackFirst) {
    run(QStringLiteral("update D_Stock set Quantity=7 where GoodsId=1 and StoreId=1"));
    const QString no = sale(creditSaleKind(), {{QStringLiteral("G01"), 5, 10}});
    auto d = openBill(creditSaleKind(), no);
    ASSERT_TRUE(d->edit());
    setLine(*d, 0, "Quantity", 8);
    EXPECT_EQ(m_msgs.lastText(),
              QStringLiteral("输入的数量可能使库存数量变为负数！\r\n输入数量不能大于7\r\n\r\n"
                             "如果允许负库存，请在帐套参数中设置。"));
    EXPECT_DOUBLE_EQ(d->lines().FieldByName(QStringLiteral("Quantity")).AsFloat(), 5);
    setLine(*d, 0, "Quantity", 7);
    save(*d);
    EXPECT_DOUBLE_EQ(stock(1), 0);
    EXPECT_DOUBLE_EQ(receive(), 70);
}

// A return against a credit sale offsets the receivable (and counts on the sale) or is refunded; one
// against a cash sale only counts on the cash sale's line. Every kind brings the goods back.
TEST_P(SalesBillsTest, ReturnsAgainstCreditAndCashSales) {
    const QString credit = sale(creditSaleKind(), {{QStringLiteral("G01"), 10, 10}});
    const QString cash = sale(cashSaleKind(), {{QStringLiteral("G02"), 10, 5}});
    const struct {
        const QString* sale;
        int isRCash;
        double receive, bank, creditReturned, creditQty, cashQty;
    } cases[] = {
        {&credit, 0, 100 - 20, 50, 20, 2, 0},
        {&credit, 1, 80, 50 - 20, 20, 4, 0},
        {&cash, 0, 80 - 10, 30, 20, 4, 2},
        {&cash, 1, 70, 30 - 10, 20, 4, 4},
    };
    run(QStringLiteral("update B_Bank set Amount=50 where BankID=1"));
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sale->toStdString() << " IsRCash " << c.isRCash);
        auto r = enter(salesReturnKind(), {},
                       {{QStringLiteral("ClientId"), 1},
                        {QStringLiteral("StoreId"), 1},
                        {QStringLiteral("IsRCash"), c.isRCash},
                        {QStringLiteral("BankId"), 1}});
        ASSERT_TRUE(PickUpSale(*r, *c.sale));
        EXPECT_FALSE(PickUpSale(*r, *c.sale)) << "the same sale twice adds nothing";
        EXPECT_DOUBLE_EQ(r->lines().FieldByName(QStringLiteral("CPrice")).AsFloat(), c.sale == &credit ? 8 : 4);
        setLine(*r, 0, "Quantity", 2);
        save(*r);
        EXPECT_DOUBLE_EQ(receive(), c.receive);
        EXPECT_DOUBLE_EQ(bank(), c.bank);
        EXPECT_DOUBLE_EQ(headValue(QStringLiteral("O_Sale1"), credit, QStringLiteral("ReturnAmount")),
                         c.creditReturned);
        EXPECT_DOUBLE_EQ(lineValue(QStringLiteral("O_Sale1Detail"), credit, 1, QStringLiteral("ReturnQty")),
                         c.creditQty);
        EXPECT_DOUBLE_EQ(lineValue(QStringLiteral("O_Sale2Detail"), cash, 1, QStringLiteral("ReturnQty")),
                         c.cashQty);
    }
    EXPECT_DOUBLE_EQ(stock(1), 14);
    EXPECT_DOUBLE_EQ(stock(2), 24);
    EXPECT_EQ(count(QStringLiteral("select count(*) from O_Sale1 where BillNo=:B"), {{QStringLiteral("B"), cash}}), 0);
}

// A return line may take at most what is left of its sale line; its price stays the sale's; a sale line
// cannot go below what was returned; deleting the return gives the sale its quantity back.
TEST_P(SalesBillsTest, ReturnLimitsAndTheirUndoing) {
    const QString credit = sale(creditSaleKind(), {{QStringLiteral("G01"), 5, 10}});
    auto r1 = enter(salesReturnKind(), {}, {{QStringLiteral("ClientId"), 1}, {QStringLiteral("StoreId"), 1},
                                            {QStringLiteral("IsRCash"), 0}});
    ASSERT_TRUE(PickUpSale(*r1, credit));
    setLine(*r1, 0, "Quantity", 3);
    const QString ret = save(*r1);

    auto r2 = enter(salesReturnKind(), {}, {{QStringLiteral("ClientId"), 1}, {QStringLiteral("StoreId"), 1},
                                            {QStringLiteral("IsRCash"), 0}});
    ASSERT_TRUE(PickUpSale(*r2, credit));
    EXPECT_DOUBLE_EQ(r2->lines().FieldByName(QStringLiteral("Quantity")).AsFloat(), 2);
    EXPECT_TRUE(r2->isCellLocked(r2->lines().FieldByName(QStringLiteral("Price"))));
    setLine(*r2, 0, "Quantity", 4);
    EXPECT_EQ(m_msgs.lastText(), QStringLiteral("退货数量不能大于销售数量！ "));
    EXPECT_DOUBLE_EQ(r2->lines().FieldByName(QStringLiteral("Quantity")).AsFloat(), 2);

    // The stored return may be raised to all 5: its own 3 count as still available to it.
    auto stored = openBill(salesReturnKind(), ret);
    ASSERT_TRUE(stored->edit());
    setLine(*stored, 0, "Quantity", 5);
    EXPECT_DOUBLE_EQ(stored->lines().FieldByName(QStringLiteral("Quantity")).AsFloat(), 5);
    stored->cancel();

    auto s = openBill(creditSaleKind(), credit);
    ASSERT_TRUE(s->edit());
    setLine(*s, 0, "Quantity", 2);
    EXPECT_EQ(m_msgs.lastText(), QStringLiteral("销售数量不能小于已退货数量！ "));
    EXPECT_DOUBLE_EQ(s->lines().FieldByName(QStringLiteral("Quantity")).AsFloat(), 5);
    s->cancel();

    auto del = openBill(salesReturnKind(), ret);
    ASSERT_TRUE(BillSaver(*del).deleteShown(false));
    EXPECT_DOUBLE_EQ(lineValue(QStringLiteral("O_Sale1Detail"), credit, 1, QStringLiteral("ReturnQty")), 0);
    EXPECT_DOUBLE_EQ(headValue(QStringLiteral("O_Sale1"), credit, QStringLiteral("ReturnAmount")), 0);
    EXPECT_DOUBLE_EQ(receive(), 50);
    EXPECT_DOUBLE_EQ(stock(1), 15);
}

// An order of 10 of which 4 were delivered: picking it up adds a line of 6 with the goods' cost and the
// order's salesman; saving finishes the order; deleting the sale opens it again. A delivered order and
// its delivered line cannot be deleted, nor its quantity go below the delivered.
TEST_P(SalesBillsTest, OrderPickUpClosesTheOrder) {
    auto o = enter(salesOrderKind(), {{QStringLiteral("G01"), 10, 12}},
                   {{QStringLiteral("ClientId"), 1}, {QStringLiteral("ExeManId"), 1}});
    const QString order = save(*o);
    EXPECT_DOUBLE_EQ(stock(1), 20) << "an order moves no stock";
    auto first = enter(creditSaleKind(), {}, saleHead(creditSaleKind()));
    ASSERT_TRUE(PickUpSalesOrder(*first, order));
    setLine(*first, 0, "Quantity", 4);
    save(*first);

    auto d = enter(creditSaleKind(), {}, saleHead(creditSaleKind()));
    ASSERT_TRUE(PickUpSalesOrder(*d, order));
    EXPECT_FALSE(PickUpSalesOrder(*d, order));
    ASSERT_EQ(d->lines().RecordCount(), 1);
    EXPECT_DOUBLE_EQ(d->lines().FieldByName(QStringLiteral("Quantity")).AsFloat(), 6);
    EXPECT_DOUBLE_EQ(d->lines().FieldByName(QStringLiteral("Amount")).AsFloat(), 72);
    EXPECT_DOUBLE_EQ(d->lines().FieldByName(QStringLiteral("CPrice")).AsFloat(), 8);
    EXPECT_EQ(d->head().FieldByName(QStringLiteral("ExeManId")).AsInteger(), 1);
    setLine(*d, 0, "Quantity", 11);
    EXPECT_EQ(m_msgs.lastText(), QStringLiteral("销售数量已大于订货数量！ ")) << "a warning only";
    EXPECT_DOUBLE_EQ(d->lines().FieldByName(QStringLiteral("Quantity")).AsFloat(), 11);
    setLine(*d, 0, "Quantity", 6);
    const QString second = save(*d);
    EXPECT_DOUBLE_EQ(lineValue(QStringLiteral("O_SOrderDetail"), order, 1, QStringLiteral("TakeQty")), 10);
    EXPECT_DOUBLE_EQ(headValue(QStringLiteral("O_SOrder"), order, QStringLiteral("IsFinish")), 1);

    auto ord = openBill(salesOrderKind(), order);
    EXPECT_FALSE(BillSaver(*ord).deleteShown(false));
    EXPECT_EQ(m_msgs.lastText(), QStringLiteral("该单已发生了收货业务，不能删除！ "));
    ASSERT_TRUE(ord->edit());
    EXPECT_FALSE(ord->deleteLine());
    EXPECT_EQ(m_msgs.lastText(), QStringLiteral("已发生了收货业务,不能删除！ "));
    setLine(*ord, 0, "Quantity", 9);
    EXPECT_EQ(m_msgs.lastText(), QStringLiteral("订货数量不能小于已收货数量！ "));
    ord->cancel();

    auto shown = openBill(creditSaleKind(), second);
    ASSERT_TRUE(BillSaver(*shown).deleteShown(false));
    EXPECT_DOUBLE_EQ(lineValue(QStringLiteral("O_SOrderDetail"), order, 1, QStringLiteral("TakeQty")), 4);
    EXPECT_DOUBLE_EQ(headValue(QStringLiteral("O_SOrder"), order, QStringLiteral("IsFinish")), 0);
}

// A credit sale with 2 of its 10 returned reverses with the negated quantity and leaves the returned
// figures on the original; one with money received refuses.
TEST_P(SalesBillsTest, RedReversalOfACreditSale) {
    const QString original = sale(creditSaleKind(), {{QStringLiteral("G01"), 10, 10}});
    run(QStringLiteral("update O_Sale1Detail set ReturnQty=2 where BillNo=:B"), {{QStringLiteral("B"), original}});
    auto d = openBill(creditSaleKind(), original);
    ASSERT_TRUE(d->makeRed());
    EXPECT_DOUBLE_EQ(d->lines().FieldByName(QStringLiteral("Quantity")).AsFloat(), -10);
    const QString red = save(*d);
    EXPECT_DOUBLE_EQ(lineValue(QStringLiteral("O_Sale1Detail"), red, 1, QStringLiteral("Quantity")), -10);
    EXPECT_DOUBLE_EQ(lineValue(QStringLiteral("O_Sale1Detail"), red, 1, QStringLiteral("ReturnQty")), 0);
    EXPECT_DOUBLE_EQ(lineValue(QStringLiteral("O_Sale1Detail"), original, 1, QStringLiteral("ReturnQty")), 2);
    EXPECT_DOUBLE_EQ(stock(1), 20);
    EXPECT_DOUBLE_EQ(receive(), 0);

    run(QStringLiteral("update O_Sale1 set TakeAmount=10 where BillNo=:B"), {{QStringLiteral("B"), original}});
    auto charged = openBill(creditSaleKind(), original);
    EXPECT_FALSE(charged->makeRed());
    EXPECT_EQ(m_msgs.lastText(),
              QStringLiteral("该单已发生收款业务，不能冲红！\r\n除非你先删除或冲红相应的收款单。 "));
    // Nor may the sale be lowered below what was received.
    ASSERT_TRUE(charged->edit());
    setLine(*charged, 0, "Price", 0.5);
    EXPECT_EQ(BillSaver(*charged).saveBill().status, SaveResult::Stopped);
    EXPECT_EQ(m_msgs.lastText(), QStringLiteral("单据总金额不能小于已收金额！ "));
}

// 1000 typed over 3 x 100 and 2 x 100 of cost (500): both lines at twice their cost, the first line
// then taking up what is left so the bill comes to exactly 1000. A line of quantity 0 stops it.
TEST_P(SalesBillsTest, SpreadingATypedTotal) {
    run(QStringLiteral("update B_Goods set CPrice=100 where GoodsId in (1,2)"));
    run(QStringLiteral("update D_Stock set Quantity=50"));
    grantLowPrice();
    struct Case {
        double total;
        std::vector<double> prices;
    };
    for (const Case& c : {Case{1000, {200, 200}}, Case{1001, {200 + 1.0 / 3, 200}}, Case{750, {150, 150}}}) {
        SCOPED_TRACE(c.total);
        auto d = enter(creditSaleKind(), {{QStringLiteral("G01"), 3, 1}, {QStringLiteral("G02"), 2, 1}}, saleHead(creditSaleKind(), 2));
        ASSERT_TRUE(SpreadTotal(*d, c.total));
        EXPECT_EQ(d->lines().FieldByName(QStringLiteral("ItemNo")).AsInteger(), 1) << "the first line is current";
        double sum = 0;
        d->lines().First();
        for (double price : c.prices) {
            EXPECT_NEAR(d->lines().FieldByName(QStringLiteral("Price")).AsFloat(), price, 1e-9);
            sum += d->lines().FieldByName(QStringLiteral("Amount")).AsFloat();
            d->lines().Next();
        }
        EXPECT_NEAR(sum, c.total, 1e-9);
    }
    auto zero = enter(creditSaleKind(), {{QStringLiteral("G01"), 3, 1}, {QStringLiteral("G02"), 0, 1}}, saleHead(creditSaleKind(), 2));
    EXPECT_FALSE(SpreadTotal(*zero, 1000));
    EXPECT_EQ(m_msgs.lastText(), QStringLiteral("明细中有数量为0的记录！"));
    zero->lines().First();
    EXPECT_DOUBLE_EQ(zero->lines().FieldByName(QStringLiteral("Price")).AsFloat(), 333) << "repriced before the stop";
}

// The last sale price is the client's newest credit or cash sale line of the goods (by date, then
// number), also when the client's newest bills do not have the goods.
TEST_P(SalesBillsTest, LastSalePriceIsTheNewestOfCreditAndCashSales) {
    EXPECT_DOUBLE_EQ(LastSalePrice(*m_conn, 1, 1), 0);
    auto add = [&](const QString& head, const QString& no, const QString& date, int goods, double price) {
        run(QStringLiteral("insert into %1(BillNo,BillDate,ClientId,StoreId,Amount) values(:B,:D,1,1,0)").arg(head),
            {{QStringLiteral("B"), no}, {QStringLiteral("D"), QDate::fromString(date, Qt::ISODate)}});
        run(QStringLiteral("insert into %1Detail(BillNo,ItemNo,GoodsId,Quantity,Price) values(:B,1,:G,1,:P)").arg(head),
            {{QStringLiteral("B"), no}, {QStringLiteral("G"), goods}, {QStringLiteral("P"), price}});
    };
    add(QStringLiteral("O_Sale1"), QStringLiteral("XS01"), QStringLiteral("2026-01-05"), 1, 11);
    add(QStringLiteral("O_Sale2"), QStringLiteral("XK01"), QStringLiteral("2026-01-04"), 1, 12);
    EXPECT_DOUBLE_EQ(LastSalePrice(*m_conn, 1, 1), 11);
    add(QStringLiteral("O_Sale2"), QStringLiteral("XK02"), QStringLiteral("2026-01-05"), 1, 13);
    EXPECT_DOUBLE_EQ(LastSalePrice(*m_conn, 1, 1), 11) << "same date: the greater number, XS01";
    add(QStringLiteral("O_Sale2"), QStringLiteral("XK03"), QStringLiteral("2026-01-06"), 1, 14);
    EXPECT_DOUBLE_EQ(LastSalePrice(*m_conn, 1, 1), 14);
    // Many newer credit sales of other goods: the older cash sale still answers, and an old credit sale
    // newer than it wins.
    for (int i = 0; i < 230; ++i)
        add(QStringLiteral("O_Sale1"), QStringLiteral("XS1%1").arg(i, 3, 10, QLatin1Char('0')),
            QStringLiteral("2026-03-01"), 2, 1);
    EXPECT_DOUBLE_EQ(LastSalePrice(*m_conn, 1, 1), 14);
    add(QStringLiteral("O_Sale1"), QStringLiteral("XS02"), QStringLiteral("2026-02-01"), 1, 15);
    EXPECT_DOUBLE_EQ(LastSalePrice(*m_conn, 1, 1), 15);
    EXPECT_DOUBLE_EQ(LastSalePrice(*m_conn, 2, 1), 0) << "another client's sales do not count";
}

} // namespace

JXC_INSTANTIATE_BACKENDS(SalesBillsTest);

} // namespace jxc::test
