// Goods: the whole save in one transaction, the "24" barcode rule, used goods, cost masking, delete and
// grid entry.
#include "MasterDataTest.h"

#include "db/DataSet.h"
#include "masterdata/GoodsDetail.h"
#include "masterdata/GoodsRules.h"

using namespace jxc;
using jxc::test::MasterDataTest;

TEST(GoodsRules, BarcodesBeginningWith24AreReserved) {
    // Leading spaces are ignored (" 24" is reserved). A 24 later in the code, as in 1234524 or
    // 0240, is allowed, and so are "2" and "".
    const QList<QPair<QString, bool>> cases = {{"2412345", true}, {" 24", true}, {"1234524", false},
                                               {"2", false},      {"", false},   {"0240", false}};
    for (const auto& [barcode, reserved] : cases)
        EXPECT_EQ(BarcodeIsReserved(barcode), reserved) << barcode.toStdString();
}

TEST(GoodsRules, CostPriceTextIsMaskedWithoutTheRight) {
    // Without the right, the text is masked whether or not there is a value.
    EXPECT_EQ(CostPriceText(12.5, false), QString("******"));
    EXPECT_EQ(CostPriceText(QVariant(), false), QString("******"));
    EXPECT_EQ(CostPriceText(12.5, true), QString("12.5"));
    // With the right, six significant digits are kept (3.1234567 gives 3.12346), trailing zeros
    // are dropped (7.0 gives 7), and null gives an empty string.
    EXPECT_EQ(CostPriceText(3.1234567, true), QString("3.12346"));
    EXPECT_EQ(CostPriceText(7.0, true), QString("7"));
    EXPECT_EQ(CostPriceText(QVariant(), true), QString());
}

// A goods dialog works on four shared data sets: the goods row, its barcode list, one stock row
// per store, and the component list.
class GoodsTest : public MasterDataTest {
protected:
    void SetUp() override {
        MasterDataTest::SetUp();
        // Returns early when the base setup was skipped or failed, so no stores are added on an
        // unusable connection.
        if (IsSkipped() || HasFatalFailure()) return;
        // Two stores are added, so every stock list below has two rows.
        addStore(1, "01");
        addStore(2, "02");
    }
    std::unique_ptr<GoodsDetail> dialog(const QVariant& key = {}) {
        auto d = std::make_unique<GoodsDetail>(*m_conn, m_goods, m_barcodes, m_stock, m_parts);
        const EditMode mode = key.isNull() ? EditMode::emNew : EditMode::emEdit;
        EXPECT_TRUE(d->open("select * from B_Goods where 1=1", key, mode)) << error();
        if (mode == EditMode::emNew) EXPECT_TRUE(d->newGoods());
        return d;
    }
    void set(const QString& field, const QVariant& value) {
        if (m_goods.State() == DataSetState::Browse) m_goods.Edit();
        m_goods.FieldByName(field).setValue(value);
    }
    void stockOf(const QString& storeCode, const QVariant& qty) {
        // The store must already be in the stock list; Locate finds its row by the store code.
        ASSERT_TRUE(m_stock.Locate("Code", storeCode));
        m_stock.Edit();
        m_stock.FieldByName("Quantity").setValue(qty);
        ASSERT_TRUE(m_stock.Post());
    }
    bool addBarcode(const QString& code) {
        m_barcodes.Append();
        m_barcodes.FieldByName("BarCode").setValue(code);
        if (m_barcodes.Post()) return true;
        // A refused Post leaves an appended row pending, and Cancel drops it so the next barcode
        // starts clean.
        m_barcodes.Cancel();
        return false;
    }
    double stock(int goods, int store) {
        return real("SELECT Quantity FROM D_Stock WHERE GoodsId = :g AND StoreId = :s",
                    {{"g", goods}, {"s", store}});
    }

    DataSet m_goods, m_barcodes, m_stock, m_parts;
};
JXC_INSTANTIATE_BACKENDS(GoodsTest);

TEST_P(GoodsTest, NewGoodsGetsCodeStockOfEnteredStoresAndBarcodes) {
    auto d = dialog();
    // A new goods row starts with IsStock set to 1, and the stock list offers both stores.
    EXPECT_EQ(m_goods.FieldByName("IsStock").AsInteger(), 1);
    EXPECT_EQ(m_stock.RecordCount(), 2);
    EXPECT_TRUE(d->stockEditable());
    set("Name", "可乐");
    stockOf("01", 10.0);
    ASSERT_TRUE(addBarcode("6901234"));
    // A barcode starting with 24 is refused at Post in the barcode list, with a message that has
    // no final period.
    EXPECT_FALSE(addBarcode("2400001"));
    EXPECT_EQ(m_msgs.lastText(), QString("条形码不能以24打头编码,因本系统电子秤是采用24打头的条形码"));
    ASSERT_TRUE(d->save().ok()) << m_msgs.lastText().toStdString();
    EXPECT_EQ(m_msgs.shown.last().text, QString("保存数据成功!"));

    EXPECT_EQ(count("SELECT GoodsId FROM B_Goods WHERE Code = '000001' AND Name = '可乐'"), 1);
    EXPECT_DOUBLE_EQ(stock(1, 1), 10.0);
    // Only store 01, which has a figure, gets a D_Stock row; store 02, left blank, gets none.
    EXPECT_EQ(count("SELECT COUNT(*) FROM D_Stock"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM B_BarCode WHERE GoodsId = 1 AND BarCode = '6901234'"), 1);
    // Ready for the next goods item: empty lists, every store without a figure.
    EXPECT_EQ(m_goods.State(), DataSetState::Insert);
    EXPECT_TRUE(m_barcodes.IsEmpty());
    // After the save, a new goods row is pending with no barcodes and no stock figures.
    EXPECT_TRUE(m_stock.FieldByName("Quantity").IsNull());
}

TEST_P(GoodsTest, StockEnteredReplacesTheStoresFigureAndChangesNothingElse) {
    addGoods(5, "000005", "雪碧");
    run("INSERT INTO D_Stock (GoodsId, StoreId, Quantity) VALUES (5, 1, 5), (5, 2, 3)");
    auto d = dialog(5);
    // Stock of 5 and 3 makes the goods count as used.
    EXPECT_TRUE(d->isUsed());                                 // stock other than 0
    run("UPDATE D_Stock SET Quantity = 4 WHERE StoreId = 2"); // a bill meanwhile
    stockOf("01", 8.0);
    ASSERT_TRUE(d->save().ok()) << m_msgs.lastText().toStdString();
    EXPECT_DOUBLE_EQ(stock(5, 1), 8.0);
    // Store 01 takes the typed 8. Store 02 keeps the 4 written by the bill, not the 3 loaded into
    // the dialog.
    EXPECT_DOUBLE_EQ(stock(5, 2), 4.0);
}

TEST_P(GoodsTest, AFailedSaveLeavesNoPartialRows) {
    addGoods(1, "000001", "甲");
    {
        // A duplicate code: nothing written.
        auto d = dialog();
        set("Code", "000001");
        set("Name", "乙");
        stockOf("02", 6.0);
        addBarcode("111");
        // The duplicate code makes the save Failed, and no stock or barcode rows are written with
        // it.
        EXPECT_EQ(d->save().outcome, SaveResult::Failed);
        EXPECT_EQ(m_msgs.lastText(), QString("保存数据失败! 已存在相同的代码。"));
        EXPECT_EQ(count("SELECT COUNT(*) FROM B_Goods"), 1);
        EXPECT_EQ(count("SELECT COUNT(*) FROM D_Stock") + count("SELECT COUNT(*) FROM B_BarCode"), 0);
        // Corrected, the same dialog saves everything.
        EXPECT_EQ(m_goods.State(), DataSetState::Insert);
        set("Code", "000002");
        // The same dialog, still in Insert with its lists, saves the goods as GoodsId 2 with stock
        // 6 in store 02 and one barcode.
        ASSERT_TRUE(d->save().ok()) << m_msgs.lastText().toStdString();
        EXPECT_DOUBLE_EQ(stock(2, 2), 6.0);
        EXPECT_EQ(count("SELECT COUNT(*) FROM B_BarCode WHERE GoodsId = 2"), 1);
    }
    // A failure after the goods row was written (a component that does not exist) undoes the row too.
    auto d = dialog();
    set("Name", "丙");
    stockOf("01", 1.0);
    m_parts.Append();
    // Component goods 999 does not exist, so the save fails after the goods row was written.
    m_parts.FieldByName("CGoodsId").setValue(999);
    m_parts.FieldByName("Quantity").setValue(2.0);
    ASSERT_TRUE(m_parts.Post());
    EXPECT_EQ(d->save().outcome, SaveResult::Failed);
    // The goods row, its stock and its component rows are all rolled back, and the typed row stays
    // pending.
    EXPECT_EQ(count("SELECT COUNT(*) FROM B_Goods"), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM D_Stock WHERE StoreId = 1"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM B_GoodsCombine"), 0);
    EXPECT_EQ(m_goods.State(), DataSetState::Insert);
    EXPECT_EQ(m_goods.FieldByName("Name").AsString(), QString("丙"));
}

TEST_P(GoodsTest, MainBarcodeBeginningWith24IsRefused) {
    auto d = dialog();
    set("Name", "称重猪肉");
    set("BarCode", "2400012");
    const SaveResult r = d->save();
    EXPECT_EQ(r.outcome, SaveResult::Invalid);
    EXPECT_EQ(r.focusField, QString("BarCode"));
    // On the main BarCode field, the refusal is Invalid with focus on BarCode and a message that
    // ends with a period.
    EXPECT_EQ(m_msgs.lastText(), QString("条形码不能以24打头编码,因本系统电子秤是采用24打头的条形码。"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM B_Goods"), 0);
    set("BarCode", "1200024");
    EXPECT_TRUE(d->save().ok());
}

TEST_P(GoodsTest, UsedGoodsKeepUnitRateAndStockFlag) {
    addGoods(1, "000001", "甲");
    run("UPDATE B_Goods SET UnitRate = 12, IsStock = 1 WHERE GoodsId = 1");
    // With no bill lines yet, the goods are not used.
    EXPECT_EQ(GoodsIsUsed(*m_conn, 1), std::optional<bool>(false));
    run("INSERT INTO O_Sale1 (BillNo, BillDate) VALUES ('XS1', '2026-01-02')");
    run("INSERT INTO O_Sale1Detail (BillNo, ItemNo, GoodsId, Quantity) VALUES ('XS1', 1, 1, 2)");
    auto d = dialog(1);
    ASSERT_TRUE(d->isUsed());
    set("UnitRate", 24.0);
    set("IsStock", 0);
    set("Model", "500ml");
    ASSERT_TRUE(d->save().ok());
    // Once a sale line references the goods, the UnitRate and IsStock edits are dropped while
    // Model is saved.
    EXPECT_EQ(count("SELECT COUNT(*) FROM B_Goods WHERE UnitRate = 12 AND IsStock = 1 AND Model = '500ml'"),
              1);
}

TEST_P(GoodsTest, OnlyManagersSetStockFromTheStockPage) {
    loginAsClerk();
    auto d = dialog();
    // When logged in as a clerk, the stock page is not editable. Any figures entered are ignored
    // and no D_Stock rows are written.
    EXPECT_FALSE(d->stockEditable());
    set("Name", "可乐");
    stockOf("01", 10.0);
    ASSERT_TRUE(d->save().ok());
    EXPECT_EQ(count("SELECT COUNT(*) FROM B_Goods"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM D_Stock"), 0);
}

TEST_P(GoodsTest, CostPricesOnlyWithTheRight) {
    // The fixture's default login sees cost prices; a clerk does not.
    EXPECT_TRUE(CanSeeCostPrice(*m_conn));
    loginAsClerk();
    EXPECT_FALSE(CanSeeCostPrice(*m_conn));
    // A CPrice right row for user code 02 makes cost prices visible again.
    run("INSERT INTO S_UserRight (UserCode, ModuleCode, RightCode) VALUES ('02', 'CPrice', '001')");
    EXPECT_TRUE(CanSeeCostPrice(*m_conn));
}

TEST_P(GoodsTest, DeleteRemovesZeroStockRowsAndRefusesRealStock) {
    addGoods(1, "000001", "甲");
    addGoods(2, "000002", "乙");
    run("INSERT INTO D_Stock (GoodsId, StoreId, Quantity) VALUES (1, 1, 0), (1, 2, 0), (2, 1, 0), (2, 2, 3)");
    m_msgs.answer(true);
    // Goods 1 has only zero stock, so it is deleted together with its zero stock rows.
    EXPECT_EQ(DeleteGoods(*m_conn, 1, "货品资料"), DeleteOutcome::Deleted);
    EXPECT_EQ(count("SELECT COUNT(*) FROM B_Goods WHERE GoodsId = 1") +
                  count("SELECT COUNT(*) FROM D_Stock WHERE GoodsId = 1"),
              0);
    m_msgs.answer(true);
    // Goods 2 holds 3 in store 02, so it is refused and both of its stock rows stay.
    EXPECT_EQ(DeleteGoods(*m_conn, 2, "货品资料"), DeleteOutcome::Refused);
    EXPECT_EQ(m_msgs.lastText(), QString("该资料已发生了业务关系,不能删除。"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM D_Stock WHERE GoodsId = 2"), 2); // the zero row stays too
}

TEST_P(GoodsTest, GridEntryInheritsThePreviousRowWithTheNextCode) {
    run("INSERT INTO B_GoodsType (Code, Name) VALUES ('001', '饮料')");
    DataSet grid;
    grid.setUpdateTable("B_Goods");
    grid.setKeyFields({"GoodsId"});
    ASSERT_TRUE(grid.open(*m_conn, "select * from B_Goods order by Code")) << grid.errorText().toStdString();
    GoodsGridEntry entry(*m_conn);
    // The entry helper is attached to the grid before any Append, so new rows get their defaults
    // from it.
    entry.attach(grid);

    grid.Append();
    EXPECT_TRUE(grid.FieldByName("Code").IsNull()); // nothing to inherit yet
    grid.FieldByName("Code").setValue("00099");
    grid.FieldByName("Name").setValue("橙汁");
    grid.FieldByName("TypeCode").setValue("001");
    grid.FieldByName("Unit1").setValue("瓶");
    grid.FieldByName("SPrice1").setValue(3.5);
    ASSERT_TRUE(grid.Post()) << grid.errorText().toStdString();

    grid.Append();
    // A numeric code is incremented with its width kept (00099 gives 00100), and the unit, type
    // and price are copied from the posted row.
    EXPECT_EQ(grid.FieldByName("Code").AsString(), QString("00100"));
    EXPECT_EQ(grid.FieldByName("Unit1").AsString(), QString("瓶"));
    EXPECT_EQ(grid.FieldByName("TypeCode").AsString(), QString("001"));
    EXPECT_DOUBLE_EQ(grid.FieldByName("SPrice1").AsFloat(), 3.5);
    grid.FieldByName("Code").setValue("A1");
    grid.FieldByName("BarCode").setValue("2401");
    // The grid refuses a barcode starting with 24 at Post. Changing it to 1240 lets the same row
    // post.
    EXPECT_FALSE(grid.Post());
    EXPECT_EQ(m_msgs.lastText(), QString("条形码不能以24打头编码,因本系统电子秤是采用24打头的条形码。"));
    grid.FieldByName("BarCode").setValue("1240");
    ASSERT_TRUE(grid.Post()) << grid.errorText().toStdString();
    EXPECT_EQ(count("SELECT COUNT(*) FROM B_Goods WHERE Code IN ('00099', 'A1') AND Unit1 = '瓶'"), 2);
    // count is used to read the GoodsId of A1, which is 2.
    EXPECT_EQ(count("SELECT GoodsId FROM B_Goods WHERE Code = 'A1'"), 2);

    grid.Append();
    // A code containing letters is copied unchanged, so Post refuses it as a duplicate until it is
    // edited; Cancel leaves two rows.
    EXPECT_EQ(grid.FieldByName("Code").AsString(), QString("A1"));
    EXPECT_FALSE(grid.Post()); // a duplicate unless changed
    EXPECT_EQ(m_msgs.lastText(), QString("已存在相同的代码！"));
    grid.Cancel();
    EXPECT_EQ(count("SELECT COUNT(*) FROM B_Goods"), 2);
}
