/*
 * Tests the stock in/out bill against each database backend. A bill's type decides whether its
 * lines raise or lower the stock of the bill's store, and that direction is stored on the bill as
 * IsIn. Deleting, re-saving or red-reversing a bill takes the movement back by its stored
 * direction. Entry and save refuse outgoing quantities that would drive stock negative, and save
 * stops on missing head fields or lines. The fixture's inOut fills the head and lines, saved
 * stores the bill, and remove deletes a stored bill by number.
 */
#include "BillFixture.h"

#include "bills/engine/StockInOutKinds.h"
#include "db/DataSet.h"

namespace jxc::test {

namespace {

// The set's own in/out types: 1 "借进" takes goods in, 3 "借出" takes them out.
constexpr int kIn = 1;
constexpr int kOut = 3;

class StockInOutTest : public BillTest {
protected:
    // Sets the type, store and RSUnit head fields; the bill date is already filled, since clearing
    // it is what produces its message below.
    std::unique_ptr<BillDocument> inOut(int typeId, const std::vector<LineInput>& lines, int storeId = 1) {
        return enter(stockInOutKind(), lines,
                     {{QStringLiteral("TypeID"), typeId},
                      {QStringLiteral("StoreId"), storeId},
                      {QStringLiteral("RSUnit"), QStringLiteral("友邻公司")}});
    }
    QString saved(int typeId, const std::vector<LineInput>& lines) { return save(*inOut(typeId, lines)); }
    bool remove(const QString& billNo) { return DeleteStoredBill(*m_conn, stockInOutKind(), billNo).ok; }
};

TEST_P(StockInOutTest, InRaisesTheStoreAndItsDeletionTakesItBackEvenBelowZero) {
    // In 5 then out 3 leaves 2; deleting the in bill takes its 5 back out, to -3, although
    // negative stock is refused on entry.
    const QString in = saved(kIn, {{"G01", 5}});
    EXPECT_DOUBLE_EQ(stock(1, 1), 5);
    EXPECT_DOUBLE_EQ(stock(1, 2), 0) << "only the bill's store";
    EXPECT_DOUBLE_EQ(num("select IsIn from D_InOut where BillNo=:B", {{"B", in}}), 1);
    saved(kOut, {{"G01", 3}});
    EXPECT_DOUBLE_EQ(stock(1), 2);
    ASSERT_TRUE(remove(in));
    EXPECT_DOUBLE_EQ(stock(1), -3) << "a deletion is not refused for negative stock";
    EXPECT_DOUBLE_EQ(num("select count(*) from D_InOutDetail where BillNo=:B", {{"B", in}}), 0);
}

TEST_P(StockInOutTest, OutBeyondTheStockIsRefusedOnEntryAndAtSave) {
    saved(kIn, {{"G01", 4}});
    auto d = inOut(kOut, {{"G01", 6}});
    // Entry refuses 6 against 4 in stock and resets the line's quantity to 0.
    EXPECT_EQ(m_msgs.lastText(), "输入的数量可能使库存数量变为负数！\r\n输入数量不能大于4");
    EXPECT_DOUBLE_EQ(d->lines().FieldByName("Quantity").AsFloat(), 0) << "the typed quantity goes back";

    // Entered while negative stock was allowed, saved after it was forbidden.
    workingState().negStock = true;
    auto late = inOut(kOut, {{"G01", 6}});
    workingState().negStock = false;
    const SaveResult r = BillSaver(*late).saveBill();
    EXPECT_EQ(r.status, SaveResult::Failed);
    EXPECT_TRUE(r.errorText.contains("螺丝")) << r.errorText.toStdString();
    EXPECT_DOUBLE_EQ(stock(1), 4);
    EXPECT_DOUBLE_EQ(num("select count(*) from D_InOut"), 1) << "the refused bill left nothing";
}

TEST_P(StockInOutTest, RequiredHeadFieldsAndLinesInOrder) {
    struct Case {
        const char* cleared;
        const char* message;
    };
    // Each case clears one head field of an otherwise complete bill, or gives no lines, and
    // expects the save to stop with that check's exact message, spacing included.
    const Case cases[] = {
        {"BillDate", "开单日期不能为空！"},          {"TypeID", "出入库名称不能为空！"},
        {"StoreId", "仓库不能为空！ 请选择仓库。 "}, {"RSUnit", "收发单位不能为空！"},
        {nullptr, "单据明细不能为空！  "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        auto d = c.cleared ? inOut(kIn, {{"G01", 1}}) : inOut(kIn, {});
        if (c.cleared) d->head().FieldByName(c.cleared).Clear();
        EXPECT_EQ(BillSaver(*d).saveBill().status, SaveResult::Stopped);
        EXPECT_EQ(m_msgs.lastText(), c.message);
    }
    EXPECT_DOUBLE_EQ(num("select count(*) from D_InOut"), 0);
    EXPECT_DOUBLE_EQ(stock(1), 0);
}

TEST_P(StockInOutTest, NonStockGoodsAreStoredWithoutEffect) {
    // Goods 4 has IsStock 0, so its out line of 7 is not checked against stock and creates no
    // D_Stock row; the zero-quantity G02 line is stored as well.
    run("insert into B_Goods(GoodsId,Code,Name,Unit1,IsStock) values(4,'G04','安装服务','次',0)");
    const QString no = saved(kOut, {{"G04", 7}, {"G02", 0}});
    EXPECT_DOUBLE_EQ(num("select count(*) from D_InOutDetail where BillNo=:B", {{"B", no}}), 2);
    EXPECT_DOUBLE_EQ(num("select count(*) from D_Stock where GoodsId=4"), 0);
}

// A type's direction can be edited after bills of it were saved: taking such a bill back follows the
// direction it was saved with.
TEST_P(StockInOutTest, TakingBackFollowsTheStoredDirectionNotTheTypesCurrentOne) {
    const QString first = saved(kIn, {{"G01", 5}});
    const QString second = saved(kIn, {{"G02", 5}});
    // Both bills took 5 in; type 1 is now switched to out.
    run("update B_SIOType set IsIn=0 where TypeID=1");

    // Deleting the first bill reverses it as the in it was saved as, taking 5 out, back to 0.
    ASSERT_TRUE(remove(first));
    EXPECT_DOUBLE_EQ(stock(1), 0) << "the stored in bill is taken back out";

    workingState().negStock = true;
    BillDocument d(*m_conn, stockInOutKind());
    ASSERT_TRUE(d.open(second) && d.edit());
    // Re-saving first takes the stored in back (5 to 0), then applies the line as out (0 to -5),
    // which needs negative stock allowed; IsIn is rewritten to 0.
    EXPECT_EQ(save(d), second);
    EXPECT_DOUBLE_EQ(stock(2), -5) << "back out by its stored direction, then out by the type's new one";
    EXPECT_DOUBLE_EQ(num("select IsIn from D_InOut where BillNo=:B", {{"B", second}}), 0);
    ASSERT_TRUE(remove(second));
    // Deleting the second bill now reverses an out, raising -5 back to 0.
    EXPECT_DOUBLE_EQ(stock(2), 0);
}

TEST_P(StockInOutTest, RedReversalTakesTheMovementBack) {
    const QString in = saved(kIn, {{"G01", 5}});
    BillDocument d(*m_conn, stockInOutKind());
    ASSERT_TRUE(d.open(in));
    // The red bill is saved under its own number with the quantity negated to -5, cancelling the 5
    // taken in.
    ASSERT_TRUE(d.makeRed());
    const QString red = save(d);
    EXPECT_NE(red, in);
    EXPECT_DOUBLE_EQ(stock(1), 0);
    EXPECT_DOUBLE_EQ(num("select Quantity from D_InOutDetail where BillNo=:B", {{"B", red}}), -5);
}

TEST_P(StockInOutTest, DirectionOfAType) {
    // A type id with no B_SIOType row gives -1.
    EXPECT_EQ(SIOTypeDirection(*m_conn, kIn), 1);
    EXPECT_EQ(SIOTypeDirection(*m_conn, kOut), 0);
    EXPECT_EQ(SIOTypeDirection(*m_conn, 99), -1);
}

} // namespace

// Runs each test once per database backend.
JXC_INSTANTIATE_BACKENDS(StockInOutTest);

} // namespace jxc::test
