// The source-bill selection dialogs: open orders, and purchases or sales within a date range.
#include "../../masterdata/MasterDataTest.h"
#include "../../masterdata/forms/ModalDriver.h"

#include "bills/lists/TfrmBuyList.h"
#include "bills/lists/TfrmOrderList.h"
#include "bills/lists/TfrmSaleList.h"
#include "framework/forms/DBGrid.h"

#include <QDateEdit>

using namespace jxc;
using jxc::test::MasterDataTest;
using jxc::test::onModal;

namespace {

// Adds store 1 plus two suppliers and two clients numbered 1 and 2, so the tests can check that
// only partner 1's bills are offered.
class SourceListTest : public MasterDataTest {
protected:
    void SetUp() override {
        MasterDataTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        addStore(1, "01");
        run("insert into B_Supplier(SupplierId,Code,Name) values(1,'S01','甲'),(2,'S02','乙')");
        run("insert into B_Client(ClientId,Code,Name) values(1,'C01','丙'),(2,'C02','丁')");
    }
    // Bill numbers in the dataset's row order, so comparisons check the order as well as the
    // content.
    static QStringList billNos(DataSet& ds) {
        QStringList numbers;
        for (int r = 0; r < ds.RecordCount(); ++r)
            numbers << ds.valueAt(r, ds.fieldIndex("BillNo")).toString();
        return numbers;
    }
    // Headers of the visible columns only, in model order.
    static QStringList titles(DBGrid* grid) {
        QStringList shown;
        for (int c = 0; c < grid->model()->columnCount(); ++c)
            if (!grid->isColumnHidden(c)) shown << grid->model()->headerData(c, Qt::Horizontal).toString();
        return shown;
    }
};
JXC_INSTANTIATE_BACKENDS(SourceListTest);

// Only the partner's orders that are neither finished nor ended are offered, for both kinds.
TEST_P(SourceListTest, OrderListOffersThePartnersOpenOrders) {
    const QDate d = QDate::currentDate();
    // The same five orders go into both the purchase and the sale order tables; only the partner
    // column differs.
    for (const char* table : {"I_BOrder", "O_SOrder"}) {
        const QString partner = QString(table) == "I_BOrder" ? "SupplierId" : "ClientId";
        // O1 and O5 are open orders of partner 1. O2 is finished, O3 is ended and O4 belongs to
        // partner 2, so only O1 and O5 may be listed.
        for (const auto& [no, who, finished, ended] :
             {std::tuple{"O1", 1, 0, 0}, std::tuple{"O2", 1, 1, 0}, std::tuple{"O3", 1, 0, 1},
              std::tuple{"O4", 2, 0, 0}, std::tuple{"O5", 1, 0, 0}})
            run(QString("insert into %1(BillNo,BillDate,%2,Amount,IsFinish,IsEnd) values(:n,:d,:p,5,:f,:e)")
                    .arg(table, partner),
                {{"n", QString(no)}, {"d", d}, {"p", who}, {"f", finished}, {"e", ended}});
    }
    for (const auto& [kind, caption] : {std::pair{OrderListKind::Purchase, "选择进货订单"},
                                        std::pair{OrderListKind::Sale, "选择销售订单"}}) {
        SCOPED_TRACE(caption);
        // The third argument is the partner whose orders are listed: 1 here.
        TfrmOrderList list(*m_conn, kind, 1);
        EXPECT_EQ(list.windowTitle(), QString(caption));
        EXPECT_EQ(billNos(list.rows()), (QStringList{"O1", "O5"}));
        EXPECT_EQ(titles(list.grid()), (QStringList{"订单号", "单据日期", "总金额", "交货日期"}));

        // The handler acts on the dialog that choose shows next. Row 1, the second row, is O5,
        // which OK must return; the following handler cancels, which must return nothing.
        onModal<TfrmOrderList>([](TfrmOrderList& dlg) {
            dlg.grid()->setCurrentIndex(dlg.grid()->model()->index(1, 0));
            dlg.btnOKClick();
        });
        EXPECT_EQ(TfrmOrderList::choose(nullptr, *m_conn, kind, 1), QString("O5"));
        onModal<TfrmOrderList>([](TfrmOrderList& dlg) { dlg.btnCancelClick(); });
        EXPECT_TRUE(TfrmOrderList::choose(nullptr, *m_conn, kind, 1).isEmpty());
    }
    EXPECT_TRUE(m_msgs.shown.isEmpty()) << m_msgs.lastText().toStdString();
}

// Purchases and sales of the partner from 60 days ago to today, both days included; 查询 re-runs the
// statement with the dates as entered.
TEST_P(SourceListTest, BuyAndSaleListsShowThePartnersBillsOfTheDateRange) {
    const QDate today = QDate::currentDate();
    // X2, exactly 60 days old, lies on the range's first day and must be included. X3, 61 days
    // old, falls outside it, and X4 belongs to partner 2.
    for (const auto& [no, daysAgo, who] :
         {std::tuple{"X1", 0, 1}, std::tuple{"X2", 60, 1}, std::tuple{"X3", 61, 1}, std::tuple{"X4", 1, 2}}) {
        const Params p{{"n", QString(no)}, {"d", today.addDays(-daysAgo)}, {"p", who}};
        run("insert into I_Buy(BillNo,BillDate,SupplierId,StoreId,Amount,Operator) values(:n,:d,:p,1,5,'op')",
            p);
        run("insert into O_Sale2(BillNo,BillDate,ClientId,StoreId,Amount,Operator) values(:n,:d,:p,1,5,'op')",
            p);
    }
    TfrmBuyList buys(*m_conn, 1);
    TfrmSaleList sales(*m_conn, 1);
    for (TfrmDateBillList* list :
         {static_cast<TfrmDateBillList*>(&buys), static_cast<TfrmDateBillList*>(&sales)}) {
        SCOPED_TRACE(list->windowTitle().toStdString());
        // The oldest bill comes first: X2 and then X1.
        EXPECT_EQ(billNos(list->rows()), (QStringList{"X2", "X1"}));
        EXPECT_EQ(titles(list->grid()), (QStringList{"开单日期", "单号", "操作员", "仓库", "总金额"}));
        EXPECT_EQ(list->rows().FieldByName("StoreName").AsString(), QString("仓库01"));
        // The range runs from 61 to 1 days ago, so the query returns X3 and X2. X1 is dropped as
        // today's bill, and X4 as partner 2's.
        list->dbdtStartDate()->setDate(today.addDays(-61));
        list->dbdtEndDate()->setDate(today.addDays(-1));
        ASSERT_TRUE(list->btnQueryClick());
        EXPECT_EQ(billNos(list->rows()), (QStringList{"X3", "X2"}));
    }
    EXPECT_EQ(buys.windowTitle(), QString("选择进货单"));
    EXPECT_EQ(sales.windowTitle(), QString("选择销售单"));

    // OK without moving the current row returns the first row of the default range, X2.
    onModal<TfrmBuyList>([](TfrmBuyList& dlg) { dlg.btnOKClick(); });
    EXPECT_EQ(TfrmBuyList::choose(nullptr, *m_conn, 1), QString("X2"));
    onModal<TfrmSaleList>([](TfrmSaleList& dlg) { dlg.btnCancelClick(); });
    EXPECT_TRUE(TfrmSaleList::choose(nullptr, *m_conn, 1).isEmpty());
}

} // namespace
