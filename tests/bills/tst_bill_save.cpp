/*
 * Tests that saving, modifying, deleting and red-reversing purchase-side bills keep stock,
 * moving-average cost, the supplier payable and the tallies between orders, purchases and returns
 * consistent with each other. Bills are built through the fixture's enter, buy and ret helpers,
 * filled from an earlier bill with PickUpOrder or PickUpBuy, and written with BillSaver, either
 * directly or through the fixture's save. Results are then read back with SQL through the
 * fixture's stock, payable, headValue and lineValue. After a save, expectShowsStored compares the
 * document with a second document opened on the stored bill. Each test runs once for every backend
 * that JXC_INSTANTIATE_BACKENDS sets up.
 */
#include "BillFixture.h"

#include "bills/engine/PurchasePickUp.h"
#include "bills/engine/SalesKinds.h"
#include "bills/engine/SettlementKinds.h"
#include "db/DataSet.h"

#include <QSqlRecord>

namespace jxc::test {

namespace {

// Adds to BillTest the helpers that reopen a stored bill, compare a saved document with it, and
// chain a purchase order into purchases.
class BillSaveTest : public BillTest {
protected:
    // Opens the stored bill in a new document from the fixture's doc.
    std::unique_ptr<BillDocument> openBill(const BillKind& kind, const QString& billNo) {
        auto d = doc(kind);
        // The checks are EXPECT rather than ASSERT, so the document is returned either way and the
        // caller's own checks report what follows.
        EXPECT_TRUE(d->open(billNo)) << error();
        EXPECT_TRUE(d->hasBill()) << billNo.toStdString();
        return d;
    }
    // The document after a save shows exactly what a fresh opening of the stored bill shows.
    void expectShowsStored(BillDocument& d) {
        // The helper only applies after a successful save: the document must be back in Browse and
        // no longer count as a new bill.
        EXPECT_EQ(d.state(), BillState::Browse);
        EXPECT_FALSE(d.isNewBill());
        // A second, independent document on the same bill number gives what a fresh opening shows.
        auto stored = openBill(d.kind(), d.billNo());
        // The head data sets are compared first, then the line data sets, each pair as a
        // shown/read pair of pointers.
        for (auto [shown, read] : {std::pair{&d.head(), &stored->head()}, {&d.lines(), &stored->lines()}}) {
            // A difference in shape ends the helper here, because the row-by-row walk below
            // assumes equal field and row counts.
            ASSERT_EQ(shown->FieldCount(), read->FieldCount());
            ASSERT_EQ(shown->RecordCount(), read->RecordCount());
            // A saved document must hold no cached changes; otherwise its values could differ from
            // the database while still looking equal.
            EXPECT_FALSE(shown->hasPendingUpdates());
            // Both cursors start at the first row and advance together, so lines are matched by
            // position and must come back in the same order.
            shown->First();
            read->First();
            for (int row = 0; row < read->RecordCount(); ++row, shown->Next(), read->Next())
                for (int f = 0; f < read->FieldCount(); ++f)
                    EXPECT_EQ(shown->Fields(f).AsString(), read->Fields(f).AsString())
                        << "row " << row << " " << read->Fields(f).FieldName().toStdString();
        }
        // The item-number counter of the saved document must also equal the one a fresh opening
        // computes.
        EXPECT_EQ(d.lastItemNo(), stored->lastItemNo());
    }
    // A purchase order of one G01 line at price 8 for supplier 1, with ExeManId 1 so that the test
    // on order pick-up can check it is carried over; returns the saved order number.
    QString order(double quantity) {
        auto d = enter(purchaseOrderKind(), {{QStringLiteral("G01"), quantity, 8}},
                       {{QStringLiteral("SupplierId"), 1}, {QStringLiteral("ExeManId"), 1}});
        return save(*d);
    }
    // A purchase picking up the open lines of an order, optionally with another quantity.
    QString buyFromOrder(const QString& orderNo, QVariant quantity = {}) {
        // An empty purchase for supplier 1 into store 1 whose only lines come from the order.
        auto d =
            enter(purchaseKind(), {}, {{QStringLiteral("SupplierId"), 1}, {QStringLiteral("StoreId"), 1}});
        EXPECT_TRUE(PickUpOrder(*d, orderNo));
        // An invalid QVariant, the default, keeps the quantity the pick-up proposed; otherwise the
        // current line is changed, which is the single line of the orders made by order().
        if (quantity.isValid()) {
            d->lines().Edit();
            d->lines().FieldByName(QStringLiteral("Quantity")).setValue(quantity);
            d->lines().Post();
        }
        return save(*d);
    }
};

// Moving-average cost, stock and payable after each bill, in order.
TEST_P(BillSaveTest, CostStockAndPayableFollowTheBills) {
    EXPECT_FALSE(buy({{QStringLiteral("G01"), 10, 8}}).isEmpty());
    EXPECT_DOUBLE_EQ(cost(1), 8);
    EXPECT_DOUBLE_EQ(stock(1), 10);
    EXPECT_DOUBLE_EQ(payable(), 80);

    buy({{QStringLiteral("G01"), 10, 10}});
    EXPECT_DOUBLE_EQ(cost(1), 9);
    EXPECT_DOUBLE_EQ(stock(1), 20);
    EXPECT_DOUBLE_EQ(payable(), 180);

    // The return of 5 at 10 takes 50 off the stock value: (180-50)/15 ≈ 8.667, with 15 left in
    // stock and 130 payable.
    ret({{QStringLiteral("G01"), 5, 10}});
    EXPECT_NEAR(cost(1), (-50.0 + 180) / 15, 1e-9);
    EXPECT_DOUBLE_EQ(stock(1), 15);
    EXPECT_DOUBLE_EQ(payable(), 130);

    // The fourth figure of the line is 90 and store 2 is given: the cost becomes 90/10 = 9, and
    // the payable grows by 90 to 220.
    buy({{QStringLiteral("G02"), 10, 10, 90}}, 2);
    EXPECT_DOUBLE_EQ(cost(2), 9);
    EXPECT_DOUBLE_EQ(stock(2, 2), 10);
    EXPECT_DOUBLE_EQ(payable(), 220);
    EXPECT_EQ(m_conn->scalar(QStringLiteral("select EndBuy from B_Goods where GoodsId=2")).toDate(),
              QDate(2026, 12, 1));
}

TEST_P(BillSaveTest, ModifiedReturnGivesItsStockBackFirst) {
    // Buying 7 and returning 5 leaves 2 in stock.
    buy({{QStringLiteral("G01"), 7, 1}});
    const QString r = ret({{QStringLiteral("G01"), 5, 1}});
    ASSERT_DOUBLE_EQ(stock(1), 2);

    auto d = openBill(purchaseReturnKind(), r);
    ASSERT_TRUE(d->edit());
    d->lines().First();
    d->lines().Edit();
    d->lines().FieldByName(QStringLiteral("Quantity")).setValue(8);
    // The limit offered is 7, the 2 in stock plus the 5 this return gives back while it is
    // modified, so 8 is refused and the line keeps 5.
    EXPECT_EQ(m_msgs.lastText(),
              QStringLiteral("输入的数量可能使库存数量变为负数！\r\n输入数量不能大于7\r\n\r\n"
                             "如果允许负库存，请在帐套参数中设置。"));
    EXPECT_EQ(d->lines().FieldByName(QStringLiteral("Quantity")).AsFloat(), 5);
    d->lines().FieldByName(QStringLiteral("Quantity")).setValue(7);
    d->lines().Post();
    save(*d);
    // Returning 7 of the 7 bought at price 1 clears both the stock and the payable.
    EXPECT_DOUBLE_EQ(stock(1), 0);
    EXPECT_DOUBLE_EQ(payable(), 0);
    // The modified return still has one stored line, so modifying replaces the lines rather than
    // adding to them.
    EXPECT_EQ(count(QStringLiteral("select count(*) from I_BReturnDetail")), 1);
}

TEST_P(BillSaveTest, NegativeStockAtSaveRollsEverythingBack) {
    buy({{QStringLiteral("G01"), 2, 1}});
    // Entered, not saved: while it waits, another return of 1 is saved, leaving only 1 in stock
    // for its 2.
    auto late = enter(
        purchaseReturnKind(), {{QStringLiteral("G01"), 2, 1}},
        {{QStringLiteral("SupplierId"), 1}, {QStringLiteral("StoreId"), 1}, {QStringLiteral("IsRCash"), 0}});
    ret({{QStringLiteral("G01"), 1, 1}}); // saved first, from elsewhere
    const double payableBefore = payable();

    // The save reaches the database and the stock check fails there, so the whole transaction must
    // roll back.
    const SaveResult r = BillSaver(*late).save();
    EXPECT_EQ(r.status, SaveResult::Failed);
    EXPECT_EQ(m_msgs.lastText(),
              QStringLiteral("单据保存失败！失败原因：货品\"螺丝\" 的出库数量可能使库存变为负数！"
                             "\r\n\r\n如果允许负库存，请在帐套参数中设置。"));
    // The document stays in editing, so the user can correct it and save again.
    EXPECT_TRUE(late->isEditing());
    EXPECT_DOUBLE_EQ(stock(1), 1);
    EXPECT_DOUBLE_EQ(payable(), payableBefore);
    // Only the return saved first exists, and one error entry is logged for the failed new bill.
    EXPECT_EQ(count(QStringLiteral("select count(*) from I_BReturn")), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from M_SystemLog where ExPlain like :T"),
                    {{QStringLiteral("T"), QStringLiteral("新增单据发生错误(%")}}),
              1);
}

// New with blank and deleted lines, modified after a return changed its tallies, and red-reversed.
TEST_P(BillSaveTest, ASavedBillShowsWhatWasStored) {
    auto d = enter(purchaseKind(), {{QStringLiteral("G01"), 10, 8}},
                   {{QStringLiteral("SupplierId"), 1}, {QStringLiteral("StoreId"), 1}});
    // Four blank lines are padded in and the new lines are entered after them; after the save only
    // the G01 and G02 lines remain, so blanks and the deleted G03 line are not stored.
    d->padBlankLines(4);
    d->lines().Last();
    enterLine(*d, {QStringLiteral("G02"), 5, 2.5});
    enterLine(*d, {QStringLiteral("G03"), 1, 3});
    ASSERT_TRUE(d->deleteLine()); // the G03 line
    const QString b = save(*d);
    // SCOPED_TRACE labels stack up within the test, so a later failure shows every stage reached
    // so far.
    SCOPED_TRACE("new");
    expectShowsStored(*d);
    EXPECT_EQ(d->lines().RecordCount(), 2);

    auto r = enter(
        purchaseReturnKind(), {},
        {{QStringLiteral("SupplierId"), 1}, {QStringLiteral("StoreId"), 1}, {QStringLiteral("IsRCash"), 0}});
    // The return picks up every line of the purchase, 80 + 12.5 = 92.5, which becomes the
    // purchase's ReturnAmount.
    ASSERT_TRUE(PickUpBuy(*r, b));
    save(*r);
    SCOPED_TRACE("picked up");
    expectShowsStored(*r);
    ASSERT_TRUE(d->edit());
    d->lines().Last();
    // The modification adds a line after the return, yet the head keeps the 92.5 tally recorded by
    // the return.
    enterLine(*d, {QStringLiteral("G03"), 2, 4});
    save(*d);
    SCOPED_TRACE("modified");
    expectShowsStored(*d);
    EXPECT_DOUBLE_EQ(d->head().FieldByName(QStringLiteral("ReturnAmount")).AsFloat(), 92.5);

    auto red = openBill(purchaseKind(), b);
    // The return rows are removed directly, so the red reversal starts from a purchase with
    // nothing returned against it.
    run(QStringLiteral("delete from I_BReturnDetail"));
    run(QStringLiteral("delete from I_BReturn"));
    ASSERT_TRUE(red->makeRed());
    save(*red);
    SCOPED_TRACE("red");
    expectShowsStored(*red);
}

TEST_P(BillSaveTest, RedReversalUndoesStockAndPayableAndStartsWithoutTallies) {
    const QString original = buy({{QStringLiteral("G01"), 10, 8}});
    // Tallies are put in by hand: 2 returned, worth 2 × 8 = 16.
    run(QStringLiteral("update I_BuyDetail set ReturnQty=2 where BillNo=:B"),
        {{QStringLiteral("B"), original}});
    run(QStringLiteral("update I_Buy set ReturnAmount=16 where BillNo=:B"),
        {{QStringLiteral("B"), original}});

    auto d = openBill(purchaseKind(), original);
    ASSERT_TRUE(d->makeRed());
    EXPECT_EQ(d->state(), BillState::Red);
    // A red bill has no number until it is saved, and its amounts are negated: 10 × 8 becomes -80.
    EXPECT_TRUE(d->billNo().isEmpty());
    EXPECT_DOUBLE_EQ(d->lines().FieldByName(QStringLiteral("Amount")).AsFloat(), -80);
    const SaveResult r = BillSaver(*d).save();
    ASSERT_EQ(r.status, SaveResult::Saved) << r.errorText.toStdString();
    EXPECT_NE(r.billNo, original);

    EXPECT_DOUBLE_EQ(stock(1), 0);
    EXPECT_DOUBLE_EQ(payable(), 0);
    EXPECT_DOUBLE_EQ(headValue(QStringLiteral("I_Buy"), r.billNo, QStringLiteral("Amount")), -80);
    EXPECT_DOUBLE_EQ(lineValue(QStringLiteral("I_BuyDetail"), r.billNo, 1, QStringLiteral("Quantity")), -10);
    // The red bill starts with zero tallies, while the original keeps its 2.
    EXPECT_DOUBLE_EQ(lineValue(QStringLiteral("I_BuyDetail"), r.billNo, 1, QStringLiteral("ReturnQty")), 0);
    EXPECT_DOUBLE_EQ(headValue(QStringLiteral("I_Buy"), r.billNo, QStringLiteral("ReturnAmount")), 0);
    EXPECT_DOUBLE_EQ(lineValue(QStringLiteral("I_BuyDetail"), original, 1, QStringLiteral("ReturnQty")), 2);
    EXPECT_EQ(count(QStringLiteral("select count(*) from M_SystemLog where ExPlain=:T"),
                    {{QStringLiteral("T"), QStringLiteral("新增单据(进货开单) (%1)").arg(r.billNo)}}),
              1);

    // A paid purchase refuses.
    run(QStringLiteral("update I_Buy set TakeAmount=10 where BillNo=:B"), {{QStringLiteral("B"), original}});
    auto paid = openBill(purchaseKind(), original);
    EXPECT_FALSE(paid->makeRed());
    EXPECT_EQ(m_msgs.lastText(),
              QStringLiteral("该单已发生付款业务，不能冲红！\r\n除非你先删除或冲红相应的付款单。 "));
}

TEST_P(BillSaveTest, DuplicateNumberIsReportedAndNothingIsWritten) {
    const QString first = buy({{QStringLiteral("G01"), 1, 8}});
    // The BillNo of the first purchase is typed into the head, so the insert hits the unique key.
    auto d = enter(purchaseKind(), {{QStringLiteral("G01"), 5, 8}},
                   {{QStringLiteral("SupplierId"), 1},
                    {QStringLiteral("StoreId"), 1},
                    {QStringLiteral("BillNo"), first}});
    const SaveResult r = BillSaver(*d).save();
    EXPECT_EQ(r.status, SaveResult::Failed);
    EXPECT_EQ(r.dbError.kind, ErrorKind::DuplicateKey);
    // A duplicate key is reported after one attempt and is not retried.
    EXPECT_EQ(r.attempts, 1);
    EXPECT_EQ(m_msgs.lastText(),
              QStringLiteral("单据保存失败！失败原因：单号不允许重复，而您输入的单号已经存在。"));
    EXPECT_TRUE(d->isEditing());
    // Stock and payable are those of the first purchase alone: 1 in stock and 1 × 8 payable.
    EXPECT_DOUBLE_EQ(stock(1), 1);
    EXPECT_DOUBLE_EQ(payable(), 8);
}

TEST_P(BillSaveTest, ModificationKeepsTheTalliesTheDatabaseHolds) {
    const QString b = buy({{QStringLiteral("G01"), 10, 8}});
    // Opened for editing before the return exists, so its loaded tallies are zero.
    auto editing = openBill(purchaseKind(), b);
    ASSERT_TRUE(editing->edit());
    // Meanwhile a return against the purchase is saved.
    auto r = enter(
        purchaseReturnKind(), {},
        {{QStringLiteral("SupplierId"), 1}, {QStringLiteral("StoreId"), 1}, {QStringLiteral("IsRCash"), 0}});
    ASSERT_TRUE(PickUpBuy(*r, b));
    r->lines().Edit();
    r->lines().FieldByName(QStringLiteral("Quantity")).setValue(3);
    r->lines().Post();
    save(*r);
    ASSERT_DOUBLE_EQ(lineValue(QStringLiteral("I_BuyDetail"), b, 1, QStringLiteral("ReturnQty")), 3);

    editing->lines().First();
    editing->lines().Edit();
    editing->lines().FieldByName(QStringLiteral("Price")).setValue(9);
    editing->lines().Post();
    // The save keeps ReturnQty 3 and ReturnAmount 3 × 8 = 24 from the database, not the zeros the
    // editing document loaded.
    save(*editing);
    EXPECT_DOUBLE_EQ(lineValue(QStringLiteral("I_BuyDetail"), b, 1, QStringLiteral("ReturnQty")), 3);
    EXPECT_DOUBLE_EQ(headValue(QStringLiteral("I_Buy"), b, QStringLiteral("ReturnAmount")), 24);
    EXPECT_DOUBLE_EQ(headValue(QStringLiteral("I_Buy"), b, QStringLiteral("Amount")), 90);
    // 10 bought less 3 returned leaves 7 in stock; the payable is the new amount 10 × 9 = 90 less
    // the 24 returned.
    EXPECT_DOUBLE_EQ(stock(1), 7);
    EXPECT_DOUBLE_EQ(payable(), 90 - 24);
}

// A payment saved while the purchase is being modified counts at save: the modified bill may not
// fall below what is paid by then.
TEST_P(BillSaveTest, ModificationIsCheckedAgainstTheTalliesAtSave) {
    const QString b = buy({{QStringLiteral("G01"), 10, 8}});
    auto editing = openBill(purchaseKind(), b);
    ASSERT_TRUE(editing->edit());
    editing->lines().First();
    editing->lines().Edit();
    editing->lines().FieldByName(QStringLiteral("Quantity")).setValue(1);
    editing->lines().Post();
    // The payment lands after editing began; the new amount, 1 × 8 = 8, is below the 50 paid.
    run(QStringLiteral("update I_Buy set TakeAmount=50 where BillNo=:B"), {{QStringLiteral("B"), b}});

    const SaveResult r = BillSaver(*editing).save();
    // Stopped, unlike Failed, is the outcome here: the check refuses the bill, the document stays
    // in editing and nothing is written.
    EXPECT_EQ(r.status, SaveResult::Stopped);
    EXPECT_EQ(m_msgs.lastText(), QStringLiteral("单据总金额不能小于已付金额！  "));
    EXPECT_TRUE(editing->isEditing());
    EXPECT_DOUBLE_EQ(headValue(QStringLiteral("I_Buy"), b, QStringLiteral("Amount")), 80);
    EXPECT_DOUBLE_EQ(headValue(QStringLiteral("I_Buy"), b, QStringLiteral("TakeAmount")), 50);
    EXPECT_DOUBLE_EQ(stock(1), 10);
    EXPECT_DOUBLE_EQ(payable(), 80);
}

TEST_P(BillSaveTest, OrderPickUpTalliesAndFinishes) {
    const QString o = order(10);
    // 4 of the 10 taken: the order line tallies 4 and the order is not finished.
    const QString first = buyFromOrder(o, 4);
    EXPECT_DOUBLE_EQ(lineValue(QStringLiteral("I_BOrderDetail"), o, 1, QStringLiteral("TakeQty")), 4);
    EXPECT_DOUBLE_EQ(headValue(QStringLiteral("I_BOrder"), o, QStringLiteral("IsFinish")), 0);

    auto d = enter(purchaseKind(), {}, {{QStringLiteral("SupplierId"), 1}, {QStringLiteral("StoreId"), 1}});
    ASSERT_TRUE(PickUpOrder(*d, o));
    // Picking up the same order a second time adds no lines, and the single line offers the 6
    // still open, 6 × 8 = 48.
    EXPECT_FALSE(PickUpOrder(*d, o)) << "the same order twice adds nothing";
    EXPECT_EQ(d->lines().RecordCount(), 1);
    EXPECT_DOUBLE_EQ(d->lines().FieldByName(QStringLiteral("Quantity")).AsFloat(), 6);
    EXPECT_DOUBLE_EQ(d->lines().FieldByName(QStringLiteral("Amount")).AsFloat(), 48);
    // The executor comes over from the order head.
    EXPECT_EQ(d->head().FieldByName(QStringLiteral("ExeManId")).AsInteger(), 1);
    const QString second = save(*d);
    // With the 10 fully taken, the order is marked finished.
    EXPECT_DOUBLE_EQ(lineValue(QStringLiteral("I_BOrderDetail"), o, 1, QStringLiteral("TakeQty")), 10);
    EXPECT_DOUBLE_EQ(headValue(QStringLiteral("I_BOrder"), o, QStringLiteral("IsFinish")), 1);

    auto shown = openBill(purchaseKind(), second);
    // Answers the delete confirmation with yes.
    m_msgs.answer(true);
    EXPECT_TRUE(BillSaver(*shown).deleteShown());
    // Deleting the second purchase gives back its 6: TakeQty 4 and unfinished again, with 4 in
    // stock and 4 × 8 = 32 payable.
    EXPECT_DOUBLE_EQ(lineValue(QStringLiteral("I_BOrderDetail"), o, 1, QStringLiteral("TakeQty")), 4);
    EXPECT_DOUBLE_EQ(headValue(QStringLiteral("I_BOrder"), o, QStringLiteral("IsFinish")), 0);
    EXPECT_DOUBLE_EQ(stock(1), 4);
    EXPECT_DOUBLE_EQ(payable(), 32);
    EXPECT_EQ(
        count(QStringLiteral("select count(*) from I_Buy where BillNo=:B"), {{QStringLiteral("B"), second}}),
        0);

    // A red reversal of the first keeps its order link: the order gets its 4 back.
    auto red = openBill(purchaseKind(), first);
    ASSERT_TRUE(red->makeRed());
    save(*red);
    // The red bill's -4 brings the order's TakeQty to 0.
    EXPECT_DOUBLE_EQ(lineValue(QStringLiteral("I_BOrderDetail"), o, 1, QStringLiteral("TakeQty")), 0);
}

TEST_P(BillSaveTest, TakenAndReturnedQuantitiesLockLines) {
    const QString o = order(10);
    const QString b = buyFromOrder(o, 3);

    auto ord = openBill(purchaseOrderKind(), o);
    // An order with goods received can be neither deleted nor have that line deleted.
    EXPECT_FALSE(BillSaver(*ord).deleteShown());
    EXPECT_EQ(m_msgs.lastText(), QStringLiteral("该单已发生了收货业务，不能删除！ "));
    ASSERT_TRUE(ord->edit());
    ord->lines().First();
    EXPECT_FALSE(ord->deleteLine());
    EXPECT_EQ(m_msgs.lastText(), QStringLiteral("已发生了收货业务,不能删除！ "));
    ord->lines().Edit();
    ord->lines().FieldByName(QStringLiteral("Quantity")).setValue(2);
    // Lowering the order quantity to 2, below the 3 received, is refused and the line keeps 10.
    EXPECT_EQ(m_msgs.lastText(), QStringLiteral("订货数量不能小于已收货数量！ "));
    EXPECT_DOUBLE_EQ(ord->lines().FieldByName(QStringLiteral("Quantity")).AsFloat(), 10);

    auto pur = openBill(purchaseKind(), b);
    ASSERT_TRUE(pur->edit());
    pur->lines().First();
    pur->lines().Edit();
    // 11 is more than the order's 10, so the line keeps 3; cancel drops the edit so the bill can
    // be reopened later.
    pur->lines().FieldByName(QStringLiteral("Quantity")).setValue(11);
    EXPECT_EQ(m_msgs.lastText(), QStringLiteral("进货数量不能大于订货数量！ "));
    EXPECT_DOUBLE_EQ(pur->lines().FieldByName(QStringLiteral("Quantity")).AsFloat(), 3);
    pur->cancel();

    // Return 1 of the 3, then a second return may take at most the 2 left.
    auto r1 = enter(
        purchaseReturnKind(), {},
        {{QStringLiteral("SupplierId"), 1}, {QStringLiteral("StoreId"), 1}, {QStringLiteral("BankId"), 1}});
    ASSERT_TRUE(PickUpBuy(*r1, b));
    r1->lines().Edit();
    r1->lines().FieldByName(QStringLiteral("Quantity")).setValue(1);
    r1->lines().Post();
    save(*r1);
    // A separate purchase adds stock, so the remaining 2 on the purchase line is the only limit on
    // the second return.
    buy({{QStringLiteral("G01"), 10, 8}}); // enough stock: the purchase line is what limits the return
    auto r2 = enter(
        purchaseReturnKind(), {},
        {{QStringLiteral("SupplierId"), 1}, {QStringLiteral("StoreId"), 1}, {QStringLiteral("BankId"), 1}});
    ASSERT_TRUE(PickUpBuy(*r2, b));
    EXPECT_DOUBLE_EQ(r2->lines().FieldByName(QStringLiteral("Quantity")).AsFloat(), 2);
    // A picked-up return line has its price locked to the purchase price.
    EXPECT_TRUE(r2->isCellLocked(r2->lines().FieldByName(QStringLiteral("Price"))));
    r2->lines().Edit();
    r2->lines().FieldByName(QStringLiteral("Quantity")).setValue(5);
    EXPECT_EQ(m_msgs.lastText(), QStringLiteral("退货数量不能大于进货数量！ "));
    EXPECT_DOUBLE_EQ(r2->lines().FieldByName(QStringLiteral("Quantity")).AsFloat(), 2);

    // The purchase cannot go below what was returned.
    pur->open(b);
    ASSERT_TRUE(pur->edit());
    pur->lines().First();
    pur->lines().Edit();
    pur->lines().FieldByName(QStringLiteral("Quantity")).setValue(0.5);
    EXPECT_EQ(m_msgs.lastText(), QStringLiteral("进货数量不能小于已退货数量！ "));
    EXPECT_DOUBLE_EQ(pur->lines().FieldByName(QStringLiteral("Quantity")).AsFloat(), 3);
}

TEST_P(BillSaveTest, ReturnKindsMoveBankOrPayable) {
    // 10 at 10 makes 100 payable; each case returns 2, worth 20.
    const QString b = buy({{QStringLiteral("G01"), 10, 10}});
    const double bank = num(QStringLiteral("select Amount from B_Bank where BankID=1"));
    const struct {
        int isRCash;
        double bank, payable, returnAmount;
    } cases[] = {{1, 20.0, 100, 0}, {0, 20.0, 80, 20}};
    double returned = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.isRCash);
        auto r = enter(purchaseReturnKind(), {},
                       {{QStringLiteral("SupplierId"), 1},
                        {QStringLiteral("StoreId"), 1},
                        {QStringLiteral("IsRCash"), c.isRCash},
                        {QStringLiteral("BankId"), 1}});
        ASSERT_TRUE(PickUpBuy(*r, b));
        r->lines().Edit();
        r->lines().FieldByName(QStringLiteral("Quantity")).setValue(2);
        r->lines().Post();
        save(*r);
        returned += 2;
        EXPECT_DOUBLE_EQ(num(QStringLiteral("select Amount from B_Bank where BankID=1")), bank + c.bank);
        EXPECT_DOUBLE_EQ(payable(), c.payable);
        EXPECT_DOUBLE_EQ(headValue(QStringLiteral("I_Buy"), b, QStringLiteral("ReturnAmount")),
                         c.returnAmount);
        // ReturnQty counts both kinds of return: 2, then 4.
        EXPECT_DOUBLE_EQ(lineValue(QStringLiteral("I_BuyDetail"), b, 1, QStringLiteral("ReturnQty")),
                         returned);
    }
}

TEST_P(BillSaveTest, PickUpTakesEveryOpenLineOfTheSource) {
    auto o = enter(
        purchaseOrderKind(),
        {{QStringLiteral("G01"), 5, 8}, {QStringLiteral("G02"), 3, 2, 50}, {QStringLiteral("G03"), 2, 1}},
        {{QStringLiteral("SupplierId"), 1}});
    const QString orderNo = save(*o);
    {
        // The first line fully received by a purchase that keeps only that line.
        auto first =
            enter(purchaseKind(), {}, {{QStringLiteral("SupplierId"), 1}, {QStringLiteral("StoreId"), 1}});
        ASSERT_TRUE(PickUpOrder(*first, orderNo));
        first->lines().Last();
        ASSERT_TRUE(first->deleteLine());
        first->lines().Last();
        ASSERT_TRUE(first->deleteLine());
        save(*first);
    }
    auto d = enter(purchaseKind(), {}, {{QStringLiteral("SupplierId"), 1}, {QStringLiteral("StoreId"), 1}});
    ASSERT_TRUE(PickUpOrder(*d, orderNo));
    DataSet& l = d->lines();
    ASSERT_EQ(l.RecordCount(), 2);
    const struct {
        int goods, item;
        double quantity, amount;
    } expected[] = {{2, 2, 3, 3}, {3, 3, 2, 2}};
    l.First();
    for (const auto& e : expected) {
        EXPECT_EQ(l.FieldByName(QStringLiteral("GoodsId")).AsInteger(), e.goods);
        EXPECT_EQ(l.FieldByName(QStringLiteral("OrderItemNo")).AsInteger(), e.item);
        EXPECT_DOUBLE_EQ(l.FieldByName(QStringLiteral("Quantity")).AsFloat(), e.quantity);
        EXPECT_DOUBLE_EQ(l.FieldByName(QStringLiteral("Amount")).AsFloat(), e.amount);
        l.Next();
    }
}

// Modification stores what the data sets carry, so they must carry every column of the tables.
TEST_P(BillSaveTest, KindStatementsCarryEveryTableColumn) {
    for (const BillKind* kind : {&purchaseOrderKind(), &purchaseKind(), &purchaseReturnKind(), &salesOrderKind(),
                                 &creditSaleKind(), &cashSaleKind(), &salesReturnKind(), &paymentKind(),
                                 &receiptKind()}) {
        SCOPED_TRACE(kind->numberKind.toStdString());
        // The registry lookup by number kind must return this very kind object.
        EXPECT_EQ(findBillKind(kind->numberKind), kind);
        auto d = doc(*kind);
        // An empty bill number still builds the head and line data sets, which is all the column
        // check needs.
        ASSERT_TRUE(d->open(QString())) << error();
        for (const auto& [table, ds] :
             {std::pair{kind->headTable, &d->head()}, std::pair{kind->lineTable, &d->lines()}}) {
            // The condition 1=2 returns no rows, but the record still lists every column of the
            // table.
            auto q = m_conn->query(QStringLiteral("select * from %1 where 1=2").arg(table));
            ASSERT_TRUE(q.has_value()) << error();
            const QSqlRecord rec = q->record();
            for (int i = 0; i < rec.count(); ++i)
                EXPECT_NE(ds->FindField(rec.fieldName(i)), nullptr)
                    << table.toStdString() << "." << rec.fieldName(i).toStdString();
        }
    }
}

} // namespace

// Runs each test above once for every backend the macro sets up.
JXC_INSTANTIATE_BACKENDS(BillSaveTest);

} // namespace jxc::test
