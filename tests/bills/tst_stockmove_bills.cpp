#include "StockMoveFixture.h"

namespace jxc::test {

namespace {

class StockMoveTest : public StockMoveBillTest {};

const QString kOverOut = QStringLiteral("输入的数量可能使库存数量为负数！\r\n输入数量不能大于%1");

// A quantity beyond the out store's stock is refused as it is typed, unless negative stock is allowed;
// a stored line may take its own quantity again.
TEST_P(StockMoveTest, QuantityIsCheckedAgainstTheOutStoreOnEntry) {
    setStock(1, 1, 10);
    struct Case {
        const char* name;
        bool negStock;
        double typed;
        double kept;
    };
    for (const Case& c : {Case{"beyond the stock", false, 12, 0}, Case{"negative stock allowed", true, 12, 12},
                          Case{"all of it", false, 10, 10}}) {
        SCOPED_TRACE(c.name);
        workingState().negStock = c.negStock;
        m_msgs.shown.clear();
        auto d = enterMove(1, 2, {{QStringLiteral("G01"), c.typed}});
        EXPECT_EQ(d->lines().FieldByName(QStringLiteral("Quantity")).AsFloat(), c.kept);
        EXPECT_EQ(m_msgs.lastText(), c.kept == c.typed ? QString() : kOverOut.arg(10));
        EXPECT_DOUBLE_EQ(d->lines().FieldByName(QStringLiteral("Amount")).AsFloat(), c.kept * 2.5);
    }
    workingState().negStock = false;

    // A stored move of 8 leaves 2: its line may go up to 2 + 8.
    const QString no = move(1, 2, {{QStringLiteral("G01"), 8}});
    ASSERT_DOUBLE_EQ(stock(1, 1), 2);
    auto d = openStored(stockMoveKind(), no);
    ASSERT_TRUE(d->edit());
    m_msgs.shown.clear();
    setLineValue(*d, QStringLiteral("G01"), QStringLiteral("Quantity"), 11);
    EXPECT_EQ(m_msgs.lastText(), kOverOut.arg(10));
    EXPECT_EQ(d->lines().FieldByName(QStringLiteral("Quantity")).AsFloat(), 8) << "back to the stored value";
    m_msgs.shown.clear();
    setLineValue(*d, QStringLiteral("G01"), QStringLiteral("Quantity"), 10);
    EXPECT_TRUE(m_msgs.shown.isEmpty());
    save(*d);
    EXPECT_DOUBLE_EQ(stock(1, 1), 0);
    EXPECT_DOUBLE_EQ(stock(1, 2), 10);
    EXPECT_DOUBLE_EQ(num(QStringLiteral("select Amount from D_Move where BillNo=:B"), {{"B", no}}), 25);
}

TEST_P(StockMoveTest, SaveChecksStopBeforeAnythingIsWritten) {
    setStock(1, 1, 10);
    struct Case {
        const char* name;
        int out;
        int in;
        bool lines;
        QString message;
    };
    const QString before = tables();
    for (const Case& c : {Case{"no out store", 0, 2, true, QStringLiteral("调出仓库不能为空！ ")},
                          Case{"no in store", 1, 0, true, QStringLiteral("调入仓库不能为空！ ")},
                          Case{"same stores", 1, 1, true, QStringLiteral("调出仓库不能与调入仓库相同！ ")},
                          Case{"no goods line", 1, 2, false, QStringLiteral("单据明细不能为空！  ")}}) {
        SCOPED_TRACE(c.name);
        auto d = enterMove(c.out, c.in,
                           c.lines ? std::vector<std::pair<QString, double>>{{QStringLiteral("G01"), 3}}
                                   : std::vector<std::pair<QString, double>>{});
        d->padBlankLines(5); // blank lines are neither checked nor stored
        const SaveResult r = BillSaver(*d).saveBill();
        EXPECT_EQ(r.status, SaveResult::Stopped);
        EXPECT_EQ(m_msgs.lastText(), c.message);
        EXPECT_TRUE(d->isEditing());
        EXPECT_EQ(tables(), before);
    }
}

// Out of one store, into the other; a goods item without stock is stored but moves nothing; blank
// lines are not stored. Deleting gives the stock back even where it goes below zero.
TEST_P(StockMoveTest, SaveMovesOutThenInAndDeleteTakesItBack) {
    setStock(1, 1, 10);
    auto d = enterMove(1, 2, {{QStringLiteral("G01"), 5}, {QStringLiteral("G05"), 2}});
    d->padBlankLines(8);
    const QString no = save(*d);
    EXPECT_DOUBLE_EQ(stock(1, 1), 5);
    EXPECT_DOUBLE_EQ(stock(1, 2), 5);
    EXPECT_EQ(count(QStringLiteral("select count(*) from D_Stock where GoodsId=5")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from D_MoveDetail where BillNo=:B"), {{"B", no}}), 2);

    move(2, 3, {{QStringLiteral("G01"), 2}}); // B holds 3 now
    ASSERT_DOUBLE_EQ(stock(1, 2), 3);
    auto stored = openStored(stockMoveKind(), no);
    ASSERT_TRUE(BillSaver(*stored).deleteShown(false));
    EXPECT_DOUBLE_EQ(stock(1, 1), 10);
    EXPECT_DOUBLE_EQ(stock(1, 2), -2);
    EXPECT_DOUBLE_EQ(stock(1, 3), 2);
    EXPECT_EQ(count(QStringLiteral("select count(*) from D_MoveDetail where BillNo=:B"), {{"B", no}}), 0);
}

// Changing the in store of a stored move from B to C moves the stock back from B and on to C in the
// save's one transaction; a save that fails half way leaves every table as it was.
TEST_P(StockMoveTest, ModificationMovesBackAndForthInOneTransaction) {
    setStock(1, 1, 10);
    const QString no = move(1, 2, {{QStringLiteral("G01"), 5}});
    auto d = openStored(stockMoveKind(), no);
    ASSERT_TRUE(d->edit());
    d->head().Edit();
    d->head().FieldByName(QStringLiteral("InStoreId")).setValue(3);
    save(*d);
    EXPECT_DOUBLE_EQ(stock(1, 1), 5);
    EXPECT_DOUBLE_EQ(stock(1, 2), 0);
    EXPECT_DOUBLE_EQ(stock(1, 3), 5);

    // 10 is allowed on entry (5 in A + the stored 5), but another desktop takes 3 out of A before the
    // save: the stored move is given back, then 10 cannot leave A's 7.
    d = openStored(stockMoveKind(), no);
    ASSERT_TRUE(d->edit());
    setLineValue(*d, QStringLiteral("G01"), QStringLiteral("Quantity"), 10);
    move(1, 2, {{QStringLiteral("G01"), 3}});
    const QString before = tables();
    const SaveResult r = BillSaver(*d).saveBill();
    EXPECT_EQ(r.status, SaveResult::Failed);
    EXPECT_TRUE(r.errorText.contains(QStringLiteral("螺丝"))) << r.errorText.toStdString();
    EXPECT_EQ(tables(), before);
}

} // namespace

JXC_INSTANTIATE_BACKENDS(StockMoveTest);

} // namespace jxc::test
