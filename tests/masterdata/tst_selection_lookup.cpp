// Selection filters and the look-ups by code with their fall-back to the selection dialog.
#include "MasterDataTest.h"

#include "db/DataSet.h"
#include "masterdata/Lookup.h"
#include "masterdata/SelectionQuery.h"

using namespace jxc;
using jxc::test::MasterDataTest;

namespace {

// Stands in for the selection dialog: records the request, answers with a code or nothing.
class FakeSelection : public SelectionUi {
public:
    // Records each request in call order and returns the preset answer; an empty answer plays the
    // part of a cancelled dialog.
    std::optional<QString> select(const SelectionRequest& request) override {
        requests.append(request);
        return answer;
    }
    QList<SelectionRequest> requests;
    std::optional<QString> answer;
};

} // namespace

class SelectionTest : public MasterDataTest {
protected:
    // Runs the query's SQL with its bound parameters and returns the Code column in result order.
    // A failed open is reported together with the SQL text.
    QStringList codes(const SelectionQuery& q) {
        DataSet ds;
        EXPECT_TRUE(ds.open(*m_conn, q.sql, q.params)) << ds.errorText().toStdString() << q.sql.toStdString();
        QStringList list;
        // First returns false on an empty result, so the loop reads nothing then.
        for (bool more = ds.First(); more && !ds.Eof(); ds.Next())
            list << ds.FieldByName("Code").AsString();
        return list;
    }
};
JXC_INSTANTIATE_BACKENDS(SelectionTest);

TEST_P(SelectionTest, GoodsFiltersMatchCodeNameOrBarcode) {
    addGoods(1, "A123", "苹果");
    addGoods(2, "B001", "梨123号");
    addGoods(3, "C001", "桃", "6901234");
    addGoods(4, "D001", "杏");
    // The zero makes this row one the IsUsed=1 base SQL below leaves out, so E001 never appears.
    addGoods(5, "E001", "枣", "", 0); // suspended
    addGoods(6, "F1_3", "李");
    // This barcode sits in B_BarCode, not on the goods row, so D001 can match "123" only through
    // this table; C001 matches through its own barcode 6901234.
    run("INSERT INTO B_BarCode (GoodsId, BarCode) VALUES (4, '0001239')");
    const SelectionRequest r = selectionRequest(LookupKind::Goods, "123");
    SelectionSpec goods = r.spec;
    goods.baseSql = "select Code,Name from B_Goods where IsUsed=1";
    goods.goods = true;

    // With "123" in both filters, A123 matches by code, B001 by name, and C001 and D001 by
    // barcode. The combo starts on Name and the hint stays hidden.
    const SelectionQuery first = InitialSelectionQuery(*m_conn, goods, "123", "123");
    EXPECT_EQ(codes(first), QStringList({"A123", "B001", "C001", "D001"}));
    EXPECT_EQ(first.filterField, FilterField::Name);
    EXPECT_FALSE(first.hintVisible);
    // A search on one field does not reach barcodes: the code search returns only A123, and the
    // name search only B001.
    EXPECT_EQ(codes(SearchSelectionQuery(*m_conn, goods, FilterField::Code, "123")), QStringList({"A123"}));
    EXPECT_EQ(codes(SearchSelectionQuery(*m_conn, goods, FilterField::Name, "123")), QStringList({"B001"}));
    // Pattern characters typed are plain text; quotes are data.
    EXPECT_EQ(codes(SearchSelectionQuery(*m_conn, goods, FilterField::Code, "1_3")), QStringList({"F1_3"}));
    EXPECT_TRUE(codes(SearchSelectionQuery(*m_conn, goods, FilterField::Name, "'; delete from B_Goods; --"))
                    .isEmpty());
    // All six goods rows are still there after the quoted search text ran.
    EXPECT_EQ(count("SELECT COUNT(*) FROM B_Goods"), 6);
    // Only a code filter: codes only, the combo on code.
    const SelectionQuery byCode = InitialSelectionQuery(*m_conn, goods, "a12", "");
    EXPECT_EQ(byCode.filterField, FilterField::Code);
    EXPECT_EQ(codes(byCode), QStringList({"A123"}));
}

// 205 clients are inserted, but the unfiltered list stops at 200, beginning with "00001", and
// shows the hint. The search "0020" finds "00020" and "00200" to "00205", which is 7 rows.
TEST_P(SelectionTest, UnfilteredListShowsTheFirst200RowsWithTheHint) {
    for (int i = 1; i <= 205; ++i)
        run("INSERT INTO B_Client (ClientId, Code, Name) VALUES (:i, :c, :n)",
            {{"i", i},
             {"c", QString::number(i).rightJustified(5, '0')},
             {"n", QString("客户" + QString::number(i))}});
    const SelectionRequest r = selectionRequest(LookupKind::Client, "");
    const SelectionQuery q = InitialSelectionQuery(*m_conn, r.spec, "", "");
    EXPECT_TRUE(q.hintVisible);
    const QStringList list = codes(q);
    EXPECT_EQ(list.size(), 200);
    EXPECT_EQ(list.first(), QString("00001"));
    EXPECT_EQ(kSelectionHint, QString("只显示了前200条记录,如要得到更多记录请用查找"));
    EXPECT_EQ(codes(SearchSelectionQuery(*m_conn, r.spec, FilterField::Code, "0020")).size(), 7);
}

// An exact code on a row in use loads it without the dialog. The suspended "00002" opens the
// dialog with the typed text in both filters, and the chosen "00003" loads row 3.
TEST_P(SelectionTest, LookupTakesAnExactMatchAndFallsBackToTheDialogForASuspendedRow) {
    run("INSERT INTO B_Client (ClientId, Code, Name, IsUsed) VALUES (1, '00001', '甲', 1), (2, '00002', "
        "'乙', 0), "
        "(3, '00003', '丙', 1)");
    FakeSelection ui;
    DataSet ds;
    EXPECT_TRUE(LookupClient(*m_conn, "Code", "00001", ds, &ui));
    EXPECT_EQ(ds.FieldByName("ClientId").AsInteger(), 1);
    EXPECT_TRUE(ui.requests.isEmpty());

    ui.answer = "00003";
    EXPECT_TRUE(LookupClient(*m_conn, "Code", "00002", ds, &ui));
    ASSERT_EQ(ui.requests.size(), 1);
    EXPECT_EQ(ui.requests[0].caption, QString("选择客户"));
    EXPECT_EQ(ui.requests[0].codeFilter, QString("00002"));
    EXPECT_EQ(ui.requests[0].nameFilter, QString("00002"));
    EXPECT_EQ(ds.FieldByName("ClientId").AsInteger(), 3);
    // The dialog lists only clients in use.
    SelectionQuery q = InitialSelectionQuery(*m_conn, ui.requests[0].spec, "", "");
    EXPECT_EQ(codes(q), QStringList({"00001", "00003"}));

    // A cancelled dialog returns false and leaves the data set empty.
    ui.answer.reset(); // cancelled
    EXPECT_FALSE(LookupClient(*m_conn, "Name", "乙", ds, &ui));
    EXPECT_TRUE(ds.IsEmpty());
    // A field argument carrying extra SQL is refused, and the table keeps its three rows.
    EXPECT_FALSE(LookupClient(*m_conn, "Code; drop table B_Client", "x", ds, &ui));
    EXPECT_EQ(count("SELECT COUNT(*) FROM B_Client"), 3);
}

// "可" is no exact code, so the dialog opens. Its list for store 2 shows that store's quantity of
// 6, not store 1's 4 or their sum.
TEST_P(SelectionTest, GoodsLookupListsStockOfTheStore) {
    addStore(1, "01");
    addStore(2, "02");
    addGoods(1, "000001", "可乐");
    run("INSERT INTO D_Stock (GoodsId, StoreId, Quantity) VALUES (1, 1, 4), (1, 2, 6)");
    FakeSelection ui;
    ui.answer = "000001";
    DataSet ds;
    EXPECT_TRUE(LookupGoods(*m_conn, "Code", "可", ds, "1=1", 2, &ui));
    EXPECT_EQ(ds.FieldByName("GoodsId").AsInteger(), 1);
    ASSERT_EQ(ui.requests.size(), 1);
    EXPECT_TRUE(ui.requests[0].spec.goods);
    const SelectionQuery q = InitialSelectionQuery(*m_conn, ui.requests[0].spec, "可", "可");
    DataSet list;
    ASSERT_TRUE(list.open(*m_conn, q.sql, q.params)) << list.errorText().toStdString();
    ASSERT_EQ(list.RecordCount(), 1);
    EXPECT_DOUBLE_EQ(list.FieldByName("SQty").AsFloat(), 6.0);
    // Without a store: all stores; the extra condition narrows the exact match too.
    EXPECT_TRUE(LookupGoods(*m_conn, "Code", "000001", ds, "1=1", {}, &ui));
    EXPECT_EQ(ui.requests.size(), 1);
    ui.answer.reset();
    // The extra condition filters the exact match too. With that goods row filtered out and no
    // answer set, the dialog cancels and the lookup fails.
    EXPECT_FALSE(LookupGoods(*m_conn, "Code", "000001", ds, "IsCombine=1", {}, &ui));
    const SelectionQuery all =
        InitialSelectionQuery(*m_conn, selectionRequest(LookupKind::Goods, "").spec, "", "");
    // The hint shows here with a single goods row, so it follows the empty filters rather than the
    // row count.
    EXPECT_TRUE(all.hintVisible);
}

// The employee lookup accepts "00001" directly, but the salesman lookup rejects it because
// IsExeMan is 0. The dialog then offers only "00002".
TEST_P(SelectionTest, SalesmanLookupOffersOnlySalesmen) {
    run("INSERT INTO B_Employ (EmployID, Code, Name, IsExeMan) VALUES (1, '00001', '甲', 0), (2, '00002', "
        "'乙', 1)");
    FakeSelection ui;
    DataSet ds;
    EXPECT_TRUE(LookupEmployee(*m_conn, "Code", "00001", ds, &ui));
    EXPECT_FALSE(LookupSalesman(*m_conn, "Code", "00001", ds, &ui));
    ASSERT_EQ(ui.requests.size(), 1);
    EXPECT_EQ(ui.requests[0].caption, QString("选择业务员"));
    EXPECT_EQ(codes(InitialSelectionQuery(*m_conn, ui.requests[0].spec, "", "")), QStringList({"00002"}));
    EXPECT_TRUE(LookupSalesman(*m_conn, "Code", "00002", ds, &ui));
}

// Only cards that are both '储值卡' and '有效' are offered. V002 has the wrong type and V003 is lost,
// so the list holds V001 and V004, with V004's amount of 20 last.
TEST_P(SelectionTest, StoredValueCardLookupOffersValidStoredValueCardsByNumber) {
    run("INSERT INTO B_VIPCards (CardId, CardNo, CardType, DiscountType, HolderName, Amount, CardState) "
        "VALUES "
        "(1, 'V001', '储值卡', '无', '张三', 50, '有效'), (2, 'V002', '折扣卡', '无', '李四', 0, '有效'), "
        "(3, 'V003', '储值卡', '无', '王五', 80, '挂失'), (4, 'V004', '储值卡', '无', '赵六', 20, '有效')");
    FakeSelection ui;
    DataSet ds;
    EXPECT_TRUE(LookupStoredValueCard(*m_conn, "CardNo", "V001", ds, &ui));
    EXPECT_EQ(ds.FieldByName("CardId").AsInteger(), 1);
    EXPECT_TRUE(ui.requests.isEmpty());

    ui.answer = "V004";
    EXPECT_TRUE(LookupStoredValueCard(*m_conn, "CardNo", "V003", ds, &ui)); // a lost card falls back
    ASSERT_EQ(ui.requests.size(), 1);
    EXPECT_EQ(ui.requests[0].caption, QString("选择会员卡"));
    EXPECT_EQ(ds.FieldByName("CardId").AsInteger(), 4);
    SelectionQuery q = InitialSelectionQuery(*m_conn, ui.requests[0].spec, "", "");
    DataSet list;
    ASSERT_TRUE(list.open(*m_conn, q.sql, q.params)) << list.errorText().toStdString();
    QStringList cards;
    for (bool more = list.First(); more && !list.Eof(); list.Next())
        cards << list.FieldByName("CardNo").AsString() + "/" + list.FieldByName("HolderName").AsString();
    EXPECT_EQ(cards, QStringList({"V001/张三", "V004/赵六"}));
    ASSERT_TRUE(list.Last());
    EXPECT_EQ(list.FieldByName("Amount").AsFloat(), 20.0);
    // The holder's name is the name filter.
    q = SearchSelectionQuery(*m_conn, ui.requests[0].spec, FilterField::Name, "三");
    ASSERT_TRUE(list.open(*m_conn, q.sql, q.params));
    ASSERT_EQ(list.RecordCount(), 1);
    EXPECT_EQ(list.FieldByName("CardNo").AsString(), QString("V001"));
}
