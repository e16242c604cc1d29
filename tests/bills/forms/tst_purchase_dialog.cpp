// The purchase dialogs: supplier goods into an order, stock and cost, recent prices.
#include "../../masterdata/MasterDataTest.h"
#include "../../masterdata/forms/ModalDriver.h"

#include "bills/engine/BillDocument.h"
#include "bills/engine/PurchaseKinds.h"
#include "framework/forms/DBGrid.h"
#include "bills/trade/forms/TfrmDispStock.h"
#include "bills/trade/forms/TfrmHistoryPrice.h"
#include "purchase/dialogs/TfrmSupplierGoods.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

using namespace jxc;
using jxc::test::MasterDataTest;
using jxc::test::onModal;

namespace {

// Seeds one store and two suppliers. Goods 1 has 9 in stock and goods 2 has 7. Supplier 1 bought
// both goods at 8 a day ago, supplier 2 bought goods 1 at 6 two days ago, and 30 of goods 1 were
// sold today.
class PurchaseDialogTest : public MasterDataTest {
protected:
    void SetUp() override {
        MasterDataTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // The working date is today at midnight, and the seeded bills are dated relative to today.
        workingState().workDate = QDateTime(QDate::currentDate(), QTime(0, 0));
        addStore(1, "01");
        run("insert into B_Supplier(SupplierId,Code,Name) values(1,'S01','甲'),(2,'S02','乙')");
        addGoods(1, "G01", "螺丝");
        addGoods(2, "G02", "螺母");
        run("update B_Goods set CPrice=1.23456 where GoodsId=1");
        run("insert into D_Stock(GoodsId,StoreId,Quantity) values(1,1,9),(2,1,7)");
        buy("B1", 1, {1, 2}, 8);
        buy("B2", 2, {1}, 6);
        run("insert into O_Sale1(BillNo,BillDate,StoreId,Amount) values('S1',:d,1,0)",
            {{"d", QDate::currentDate()}});
        run("insert into O_Sale1Detail(BillNo,ItemNo,GoodsId,Quantity,Price) values('S1',1,1,30,1)");
    }
    void buy(const QString& no, int supplierId, const QList<int>& goods, double price) {
        // Each bill is dated supplierId days before today. Supplier 1's purchase is therefore one
        // day old and supplier 2's is two, which orders the price history.
        run("insert into I_Buy(BillNo,BillDate,SupplierId,StoreId,Amount) values(:n,:d,:s,1,0)",
            {{"n", no}, {"d", QDate::currentDate().addDays(-supplierId)}, {"s", supplierId}});
        for (int i = 0; i < goods.size(); ++i)
            run("insert into I_BuyDetail(BillNo,ItemNo,GoodsId,Quantity,Price) values(:n,:i,:g,1,:p)",
                {{"n", no}, {"i", i + 1}, {"g", goods[i]}, {"p", price}});
    }
    static QStringList row(QTableWidget* grid, int r) {
        QStringList cells;
        for (int c = 0; c < grid->columnCount(); ++c)
            cells << (grid->item(r, c) ? grid->item(r, c)->text() : QString());
        return cells;
    }
    static QStringList headers(QTableWidget* grid) {
        QStringList titles;
        for (int c = 0; c < grid->columnCount(); ++c)
            titles << grid->horizontalHeaderItem(c)->text();
        return titles;
    }
    static void pressEnter(QWidget* w) {
        // Only a key press is sent, with no release. sendEvent delivers it at once, so its effect
        // is seen on return.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(w, &press);
    }
};
JXC_INSTANTIATE_BACKENDS(PurchaseDialogTest);

// A bad number of days is refused and changes nothing; 全选 and 确定 append every row to the order,
// numbered after its last line, with the suggested quantity.
TEST_P(PurchaseDialogTest, SupplierGoodsAppendsTheSelectedRowsToTheOrder) {
    BillDocument order(*m_conn, purchaseOrderKind());
    ASSERT_TRUE(order.newBill());
    order.head().FieldByName("SupplierId").setValue(1);
    ASSERT_TRUE(order.appendLine()); // a line already there: line 1
    order.lines().FieldByName("Code").setValue("G02");
    ASSERT_TRUE(order.lines().Post());

    onModal<TfrmSupplierGoods>([&](TfrmSupplierGoods& dlg) {
        EXPECT_EQ(dlg.windowTitle(), QString("供应商供货货品列表"));
        EXPECT_EQ(dlg.rows().RecordCount(), 2);
        dlg.edtDays()->setText("1.5");
        // A days value of 1.5 is refused with a message, and the rows keep their earlier
        // quantities.
        EXPECT_FALSE(dlg.edtDaysEnter());
        EXPECT_EQ(m_msgs.lastText(), QString("预备库存天数不是整数！"));
        dlg.edtDays()->setText("30");
        pressEnter(dlg.edtDays());
        ASSERT_TRUE(dlg.rows().Locate("Code", "G01"));
        EXPECT_DOUBLE_EQ(dlg.rows().FieldByName("BuyQty").AsFloat(), 21); // 1 a day for 30 days, 9 in stock
        // Clearing first and then selecting all makes every row chosen, whatever the dialog
        // selects by default.
        dlg.btnClearClick();
        dlg.btnSelectAllClick();
        dlg.btnOKClick();
    });
    // The handler above is registered before run opens the dialog. run returns true when lines
    // were appended.
    EXPECT_TRUE(TfrmSupplierGoods::run(nullptr, *m_conn, order, 1));
    DataSet& lines = order.lines();
    ASSERT_EQ(lines.RecordCount(), 3);
    struct Line {
        int itemNo;
        QString code;
        double quantity;
    };
    // G02 has no sales and 7 in stock, so its suggestion is 0 − 7 = −7.
    const Line expected[] = {{2, "G01", 21}, {3, "G02", -7}};
    for (int r = 0; r < 2; ++r) {
        SCOPED_TRACE(r);
        // Row 0 is the existing line, so the appended lines are rows 1 and 2.
        lines.setCurrentRow(r + 1);
        EXPECT_EQ(lines.FieldByName("ItemNo").AsInteger(), expected[r].itemNo);
        EXPECT_EQ(lines.FieldByName("Code").AsString(), expected[r].code);
        EXPECT_DOUBLE_EQ(lines.FieldByName("Quantity").AsFloat(), expected[r].quantity);
        EXPECT_DOUBLE_EQ(lines.FieldByName("Amount").AsFloat(), expected[r].quantity * 8); // last price 8
    }

    // 取消 and 确定 without a selection add nothing.
    onModal<TfrmSupplierGoods>([](TfrmSupplierGoods& dlg) { dlg.reject(); });
    // A rejected dialog returns false and appends nothing, as does OK with nothing selected.
    EXPECT_FALSE(TfrmSupplierGoods::run(nullptr, *m_conn, order, 1));
    onModal<TfrmSupplierGoods>([](TfrmSupplierGoods& dlg) {
        dlg.btnClearClick();
        dlg.btnOKClick();
    });
    EXPECT_FALSE(TfrmSupplierGoods::run(nullptr, *m_conn, order, 1));
    EXPECT_EQ(lines.RecordCount(), 3);
}

TEST_P(PurchaseDialogTest, StockAndCostHideWhatTheOperatorMayNotSeeAndEnterCloses) {
    TfrmDispStock manager(*m_conn, 1, "螺丝");
    EXPECT_EQ(manager.windowTitle(), QString("显示库存及成本价"));
    EXPECT_EQ(manager.lblGoods()->text(), QString("螺丝"));
    EXPECT_EQ(headers(manager.grid()), (QStringList{"仓库名称", "库存数量", "成本单价"}));
    // The cost 1.23456 is shown to four decimals as 1.2346.
    EXPECT_EQ(row(manager.grid(), 0), (QStringList{"仓库01", "9", "1.2346"}));

    loginAsClerk();
    TfrmDispStock clerk(*m_conn, 1, "螺丝");
    // The clerk gets the same row with quantity and cost masked.
    EXPECT_EQ(row(clerk.grid(), 0), (QStringList{"仓库01", "******", "******"}));
    clerk.show();
    // Enter on the grid accepts and hides the dialog.
    pressEnter(clerk.grid());
    EXPECT_EQ(clerk.result(), int(QDialog::Accepted));
    EXPECT_FALSE(clerk.isVisible());
}

TEST_P(PurchaseDialogTest, HistoryPriceShowsOwnRowFirstWithTheKindsTitles) {
    // A first argument of 1 gives the purchase titles and 2 the sale titles, as the two dialogs
    // show.
    TfrmHistoryPrice prices(*m_conn, 1, 1, 2);
    EXPECT_EQ(prices.windowTitle(), QString("最近进货价"));
    EXPECT_EQ(prices.lblGoods()->text(), QString("螺丝"));
    EXPECT_EQ(headers(prices.grid()), (QStringList{"供应商名称", "进货日期", "进货单价"}));
    const auto daysAgo = [](int n) { return QDate::currentDate().addDays(-n).toString("yyyy-MM-dd"); };
    // Supplier 2's row comes first although it is the older one, with B2's price 6; supplier 1's
    // price 8 follows.
    EXPECT_EQ(row(prices.grid(), 0), (QStringList{"乙", daysAgo(2), "6"}));
    EXPECT_EQ(row(prices.grid(), 1), (QStringList{"甲", daysAgo(1), "8"}));

    TfrmHistoryPrice sales(*m_conn, 2, 1, 1);
    EXPECT_EQ(sales.windowTitle(), QString("最近销售价"));
    EXPECT_EQ(headers(sales.grid()), (QStringList{"客户名称", "销售日期", "销售单价"}));
    // Neither dialog may show a message box.
    EXPECT_TRUE(m_msgs.shown.isEmpty()) << m_msgs.lastText().toStdString();
}

} // namespace
