/*
 * Tests the stock count workflow against each database backend. Starting a count snapshots a
 * store's stock into D_TmpStock and stores an in-progress D_Check head. Each counting sitting adds
 * RealQty lines and saves them without touching stock. Finishing writes the difference between
 * counted and book quantity into the stock as it stands at that moment. The fixture's helpers run
 * in that order: start opens the count, counting reopens the open count for editing, countAndSave
 * and finish act on it, and line and lines read back D_CheckDetail. Abort, delete, the
 * one-count-at-a-time guard and the plain check bill sharing D_Check are covered too.
 */
#include "StockMoveFixture.h"

#include "stock/StockCount.h"

namespace jxc::test {

namespace {

// Extends the stock-move fixture with goods types and a cost price, so that type filtering and
// line amounts can be checked.
class StockCountTest : public StockMoveBillTest {
protected:
    void SetUp() override {
        StockMoveBillTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // Goods 1 and 3 get type 001 and goods 2 gets the sub-type 00101, so a count by 001 must
        // leave goods 2 out.
        run(QStringLiteral("update B_Goods set TypeCode='001' where GoodsId in (1,3)"));
        run(QStringLiteral("update B_Goods set TypeCode='00101' where GoodsId=2"));
        // At cost 1.5, goods 2's uncounted line in a full count is worth -4 * 1.5 = -6; the
        // amounts expected for goods 1 imply 2.5 per unit.
        run(QStringLiteral("update B_Goods set CPrice=1.5 where GoodsId=2"));
    }

    // An empty bill number means the start was refused, and the error text is printed with the
    // failed expectation.
    QString start(int store = 1, const QString& type = {}) {
        const CountStart s = StartCount(*m_conn, store, type);
        EXPECT_FALSE(s.billNo.isEmpty()) << s.errorText.toStdString();
        return s.billNo;
    }
    // The count in progress, opened for counting.
    std::unique_ptr<BillDocument> counting() {
        // CountInProgress gives an engaged empty string when no count is open, so both nullopt and
        // empty fail here; value_or keeps openStored callable after a failed expectation.
        const std::optional<QString> no = CountInProgress(*m_conn);
        EXPECT_TRUE(no && !no->isEmpty());
        auto d = openStored(stockCountKind(), no.value_or(QString()));
        EXPECT_TRUE(d->edit());
        return d;
    }
    // Counts the goods on new lines and saves.
    void countAndSave(const std::vector<std::pair<QString, double>>& counted) {
        // Reopening on every call makes each call a separate sitting on the same stored count; an
        // empty list just saves it again.
        auto d = counting();
        for (const auto& [code, qty] : counted)
            enterFigure(*d, code, QStringLiteral("RealQty"), qty);
        save(*d);
    }
    void finish(CountFinish mode) {
        auto d = counting();
        // On failure, the last message shown is printed along with the error text.
        const SaveResult r = FinishCount(*d, mode);
        ASSERT_EQ(r.status, SaveResult::Saved) << r.errorText.toStdString() << m_msgs.lastText().toStdString();
    }
    // The column name is pasted into the SQL text, so only fixed column names are passed.
    double line(const QString& billNo, int goodsId, const char* column) {
        return num(QStringLiteral("select %1 from D_CheckDetail where BillNo=:B and GoodsId=:G").arg(QLatin1String(column)),
                   {{"B", billNo}, {"G", goodsId}});
    }
    int lines(const QString& billNo) {
        return count(QStringLiteral("select count(*) from D_CheckDetail where BillNo=:B"), {{"B", billNo}});
    }
};

// The snapshot holds the store's stock rows of goods of exactly the chosen type (not its sub-types),
// zero quantities included, or every row of the store without a type; the count's head is stored at
// once, in progress.
TEST_P(StockCountTest, StartSnapshotsTheStoreByExactType) {
    // Store 1 holds goods 1, 2 and 3 (goods 3 at zero), and store 2 holds goods 1, which no count
    // of store 1 may pick up.
    setStock(1, 1, 10);
    setStock(2, 1, 4);
    setStock(3, 1, 0);
    setStock(1, 2, 7);
    struct Case {
        const char* type;
        QString rows;
    };
    // Type 001 yields goods 1 and 3 but not the sub-typed goods 2, no type yields all three, and
    // an unused type yields an empty snapshot, each written as goods:quantity in goods order.
    for (const Case& c : {Case{"001", "1:10 3:0"}, Case{"", "1:10 2:4 3:0"}, Case{"009", ""}}) {
        SCOPED_TRACE(c.type);
        const QString no = start(1, QLatin1String(c.type));
        QStringList rows;
        auto q = m_conn->query(QStringLiteral("select GoodsId,StoreId,Quantity from D_TmpStock order by GoodsId"));
        ASSERT_TRUE(q.has_value());
        while (q->next()) {
            EXPECT_EQ(q->value(1).toInt(), 1);
            rows << QStringLiteral("%1:%2").arg(q->value(0).toInt()).arg(q->value(2).toDouble());
        }
        EXPECT_EQ(rows.join(QLatin1Char(' ')), c.rows);
        // IsFinish -1 marks the head as in progress.
        EXPECT_EQ(count(QStringLiteral("select IsFinish from D_Check where BillNo=:B"), {{"B", no}}), -1);
        // Aborting clears the snapshot and the head, so the next case may start a new count.
        ASSERT_TRUE(AbortCount(*m_conn).ok);
    }
}

// Book 10, counted 8: the line shows -2 at cost; saving touches no stock, and finishing adds the -2 to
// the stock as it is then, after 5 went out meanwhile.
TEST_P(StockCountTest, FinishAddsTheDifferenceToTheCurrentStock) {
    setStock(1, 1, 10);
    const QString no = start();
    auto d = counting();
    enterFigure(*d, QStringLiteral("G01"), QStringLiteral("RealQty"), 8);
    DataSet& l = d->lines();
    // AccountQty is the snapshot's book 10, Quantity is counted minus book, 8 - 10 = -2, and
    // Amount is -2 at 2.5 = -5.
    EXPECT_EQ(l.FieldByName(QStringLiteral("AccountQty")).AsFloat(), 10);
    EXPECT_EQ(l.FieldByName(QStringLiteral("Quantity")).AsFloat(), -2);
    EXPECT_DOUBLE_EQ(l.FieldByName(QStringLiteral("Amount")).AsFloat(), -5);
    save(*d);
    EXPECT_DOUBLE_EQ(stock(1, 1), 10) << "saving a count changes no stock";

    // Moving 5 out of store 1 leaves 5 there; finishing then adds -2 to that, giving 3, rather
    // than setting the stock to the counted 8.
    move(1, 2, {{QStringLiteral("G01"), 5}});
    countAndSave({}); // another sitting, nothing counted
    finish(CountFinish::Partial);
    EXPECT_DOUBLE_EQ(stock(1, 1), 3);
    // After finishing, IsFinish is 1, the head keeps the total amount, the snapshot is emptied and
    // CountInProgress returns an empty string rather than nullopt.
    EXPECT_EQ(count(QStringLiteral("select IsFinish from D_Check where BillNo=:B"), {{"B", no}}), 1);
    EXPECT_DOUBLE_EQ(num(QStringLiteral("select Amount from D_Check where BillNo=:B"), {{"B", no}}), -5);
    EXPECT_EQ(count(QStringLiteral("select count(*) from D_TmpStock")), 0);
    EXPECT_EQ(CountInProgress(*m_conn).value_or("?"), QString());

    // A goods item outside the snapshot starts with book and count 0.
    start(2);
    d = counting();
    enterFigure(*d, QStringLiteral("G02"), QStringLiteral("RealQty"), 1);
    // A goods item absent from the snapshot gets a message, but its line is kept with book 0, so
    // its difference is the whole counted 1.
    EXPECT_EQ(m_msgs.lastText(), QStringLiteral("在需要盘点的货品中没有找到该货品！"));
    EXPECT_EQ(d->lines().FieldByName(QStringLiteral("AccountQty")).AsFloat(), 0);
    EXPECT_EQ(d->lines().FieldByName(QStringLiteral("Quantity")).AsFloat(), 1);
}

// The same goods counted twice: add, replace or drop the new line.
TEST_P(StockCountTest, GoodsCountedTwiceKeepOneLine) {
    setStock(1, 1, 10);
    start();
    struct Case {
        CountedTwice choice;
        double counted;
        int lines;
    };
    for (const Case& c : {Case{CountedTwice::Add, 4, 1}, Case{CountedTwice::Replace, 1.5, 1},
                          Case{CountedTwice::Cancel, 2.5, 1}}) {
        SCOPED_TRACE(int(c.choice));
        auto d = counting();
        enterFigure(*d, QStringLiteral("G01"), QStringLiteral("RealQty"), 2.5);
        // With a single G01 line there is nothing to merge yet, and the call succeeds.
        EXPECT_TRUE(MergeCountedTwice(*d, [] { return CountedTwice::Cancel; })) << "nothing to merge yet";
        enterFigure(*d, QStringLiteral("G01"), QStringLiteral("RealQty"), 1.5);
        int asked = 0;
        // The second G01 line makes the callback be asked exactly once: Add sums 2.5 + 1.5 = 4,
        // Replace keeps the new 1.5, and Cancel drops the new line, keeping 2.5.
        MergeCountedTwice(*d, [&] {
            ++asked;
            return c.choice;
        });
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(d->lines().RecordCount(), c.lines);
        d->lines().First();
        EXPECT_DOUBLE_EQ(d->lines().FieldByName(QStringLiteral("RealQty")).AsFloat(), c.counted);
        // The one remaining line recomputes its difference from book 10 and its amount at 2.5 per
        // unit; for example, Add gives 4 - 10 = -6 and -15.
        EXPECT_DOUBLE_EQ(d->lines().FieldByName(QStringLiteral("Quantity")).AsFloat(), c.counted - 10);
        EXPECT_DOUBLE_EQ(d->lines().FieldByName(QStringLiteral("Amount")).AsFloat(), (c.counted - 10) * 2.5);
        // Cancelling discards the unsaved lines, so each case starts again from the empty saved
        // count.
        ASSERT_TRUE(d->cancel());
    }
}

// A full count zeroes what was not counted, a partial one keeps it; unchanged goods are dropped.
TEST_P(StockCountTest, FullAndPartialFinish) {
    struct Case {
        CountFinish mode;
        double g2;
        int lines;
    };
    // A full finish zeroes the uncounted G02 and stores a line for it, giving two lines; a partial
    // finish keeps G02 at 4 and stores only G01's line. G03 matches its book of 6, so its line is
    // dropped either way.
    for (const Case& c : {Case{CountFinish::Full, 0, 2}, Case{CountFinish::Partial, 4, 1}}) {
        SCOPED_TRACE(int(c.mode));
        // Stocks are reset each case because the previous finish changed them; that finish also
        // closed the count, so this start is allowed.
        setStock(1, 1, 10);
        setStock(2, 1, 4);
        setStock(3, 1, 6);
        const QString no = start();
        countAndSave({{QStringLiteral("G01"), 8}});
        countAndSave({{QStringLiteral("G03"), 6}});
        finish(c.mode);
        EXPECT_DOUBLE_EQ(stock(1, 1), 8);
        EXPECT_DOUBLE_EQ(stock(2, 1), c.g2);
        EXPECT_DOUBLE_EQ(stock(3, 1), 6);
        EXPECT_EQ(lines(no), c.lines);
        EXPECT_EQ(count(QStringLiteral("select count(*) from D_CheckDetail where BillNo=:B and GoodsId=3"),
                        {{"B", no}}),
                  0);
        if (c.mode == CountFinish::Full) {
            EXPECT_EQ(line(no, 2, "AccountQty"), 4);
            EXPECT_EQ(line(no, 2, "RealQty"), 0);
            EXPECT_EQ(line(no, 2, "Quantity"), -4);
            // G02's full-count line has book 4, counted 0, difference -4 and amount -4 * 1.5 = -6.
            EXPECT_DOUBLE_EQ(line(no, 2, "Amount"), -6);
        }
    }
}

// Deleting a finished count takes its differences back; aborting leaves nothing behind, acting on the
// count in progress only.
TEST_P(StockCountTest, DeleteAndAbort) {
    setStock(1, 1, 10);
    const QString finished = start();
    countAndSave({{QStringLiteral("G01"), 8}});
    finish(CountFinish::Partial);
    ASSERT_DOUBLE_EQ(stock(1, 1), 8);

    const QString inProgress = start();
    countAndSave({{QStringLiteral("G01"), 3}});
    auto shown = openStored(stockCountKind(), finished);
    // A finished count cannot be deleted while another count is in progress.
    EXPECT_FALSE(DeleteFinishedCount(*shown, false)) << "not while a count is in progress";
    QString aborted;
    // Abort reports, through the out parameter, the bill number of the count it removed.
    ASSERT_TRUE(AbortCount(*m_conn, &aborted).ok);
    EXPECT_EQ(aborted, inProgress);
    EXPECT_EQ(count(QStringLiteral("select count(*) from D_Check where BillNo=:B"), {{"B", inProgress}}), 0);
    EXPECT_EQ(lines(inProgress), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from D_TmpStock")), 0);
    EXPECT_EQ(lines(finished), 1) << "the finished count stays";
    // The aborted count's saved 3 never reached the stock, so the stock stays at the finished
    // count's 8.
    EXPECT_DOUBLE_EQ(stock(1, 1), 8);
    EXPECT_FALSE(AbortCount(*m_conn).ok) << "nothing left to abort";

    // With no count in progress, the delete goes through and takes the -2 back, from 8 to 10,
    // removing the last D_Check row.
    ASSERT_TRUE(DeleteFinishedCount(*shown, false));
    EXPECT_DOUBLE_EQ(stock(1, 1), 10);
    EXPECT_EQ(count(QStringLiteral("select count(*) from D_Check")), 0);
}

// One count at a time, whichever desktop starts it; the unique guard holds even past the check.
TEST_P(StockCountTest, SecondStartIsRefused) {
    setStock(1, 1, 10);
    const QString first = start();
    // A second connection to the same database stands for another desktop.
    auto other = openSecondConnection();
    ASSERT_TRUE(other);
    ASSERT_TRUE(other->useDatabase(m_conn->currentDatabase()));
    for (Connection* conn : {m_conn.get(), other.get()}) {
        const CountStart s = StartCount(*conn, 2, {});
        EXPECT_TRUE(s.billNo.isEmpty());
        EXPECT_TRUE(s.inProgress);
        // Both connections get the same refusal, flagged as in progress and carrying
        // kCountInProgress.
        EXPECT_EQ(s.errorText, kCountInProgress);
    }
    // The database itself rejects a direct insert of a second in-progress head (IsFinish -1), so
    // the guard does not rest on StartCount's check alone.
    EXPECT_FALSE(m_conn->exec(QStringLiteral("insert into D_Check(BillNo,BillDate,StoreId,IsFinish) "
                                             "values('X1','2026-12-01',2,-1)")));
    EXPECT_EQ(CountInProgress(*m_conn).value_or("?"), first);
    // The refused starts for store 2 left the first count's one-row snapshot of store 1 in place.
    EXPECT_EQ(count(QStringLiteral("select count(*) from D_TmpStock where StoreId=1")), 1) << "snapshot kept";
}

// The plain check bill: gains and losses go into the stock at once; a count in progress cannot be
// changed or deleted through it, a finished count can.
TEST_P(StockCountTest, PlainCheckBill) {
    setStock(1, 1, 3);
    auto d = doc(checkBillKind());
    ASSERT_TRUE(d->newBill());
    d->head().FieldByName(QStringLiteral("StoreId")).setValue(1);
    // Taking 4 out of a stock of 3 is refused as it is typed: the message states the largest
    // allowed quantity, and the line's quantity returns to 0.
    enterFigure(*d, QStringLiteral("G01"), QStringLiteral("Quantity"), -4);
    EXPECT_EQ(m_msgs.lastText(), QStringLiteral("输入的数量可能使库存数量变为负数！\r\n输入数量不能大于3"));
    EXPECT_EQ(d->lines().FieldByName(QStringLiteral("Quantity")).AsFloat(), 0);
    setLineValue(*d, QStringLiteral("G01"), QStringLiteral("Quantity"), -3);
    // -3 at 2.5 gives -7.5, and saving takes the stock straight to 0.
    EXPECT_DOUBLE_EQ(d->lines().FieldByName(QStringLiteral("Amount")).AsFloat(), -7.5);
    const QString plain = save(*d);
    EXPECT_DOUBLE_EQ(stock(1, 1), 0);
    // IsFinish 0 marks a plain check bill, apart from counts in progress (-1) and finished counts
    // (1).
    EXPECT_TRUE(num(QStringLiteral("select IsFinish from D_Check where BillNo=:B"), {{"B", plain}}) == 0);

    // Modified: the stored -3 is taken back first, so -3 is allowed again and +2 leaves 5.
    d = openStored(checkBillKind(), plain);
    ASSERT_TRUE(d->edit());
    setLineValue(*d, QStringLiteral("G01"), QStringLiteral("Quantity"), 2);
    save(*d);
    EXPECT_DOUBLE_EQ(stock(1, 1), 5);

    const QString counting = start();
    countAndSave({{QStringLiteral("G01"), 1}});
    // tables() captures the database state, so a refused delete or save can be shown to have
    // changed nothing.
    const QString before = tables();
    d = openStored(checkBillKind(), counting);
    m_msgs.shown.clear();
    // The count in progress, opened as a plain check bill, refuses deletion with a message and
    // refuses to save an edit.
    EXPECT_FALSE(BillSaver(*d).deleteShown(false));
    EXPECT_FALSE(m_msgs.shown.isEmpty());
    ASSERT_TRUE(d->edit());
    setLineValue(*d, QStringLiteral("G01"), QStringLiteral("Quantity"), 7);
    EXPECT_NE(BillSaver(*d).saveBill().status, SaveResult::Saved);
    EXPECT_EQ(tables(), before);

    finish(CountFinish::Partial);
    // Finishing applies 1 - 5 = -4 to the stock of 5, giving 1.
    ASSERT_DOUBLE_EQ(stock(1, 1), 1);
    d = openStored(checkBillKind(), counting);
    // Once the count is finished, the plain check bill may delete it, taking the -4 back so the
    // stock returns to 5.
    ASSERT_TRUE(BillSaver(*d).deleteShown(false));
    EXPECT_DOUBLE_EQ(stock(1, 1), 5);
}

} // namespace

// Runs each test once per database backend.
JXC_INSTANTIATE_BACKENDS(StockCountTest);

} // namespace jxc::test
