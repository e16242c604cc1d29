#include "BillFixture.h"

#include "bills/engine/ProductionKinds.h"
#include "db/DataSet.h"
#include "framework/DataDictionary.h"
#include "stock/AssemblyBill.h"
#include "stock/ProductionRules.h"

#include <map>

namespace jxc::test {

namespace {

// Components A (G01) and B (G02) at cost 10 with 20 of each in store 1; X (G04) is marked for assembly,
// G03 is not.
class ProductionTest : public BillTest {
protected:
    void SetUp() override {
        BillTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        run("insert into B_Goods(GoodsId,Code,Name,Unit1,CPrice,IsStock,IsCombine) "
            "values(4,'G04','组合件','套',0,1,1)");
        run("update B_Goods set CPrice=10 where GoodsId in (1,2)");
        run("insert into D_Stock(GoodsId,StoreId,Quantity) values(1,1,20),(2,1,20)");
    }

    // A model of X making `qty` from A 4 and B 6.
    QString model(double qty, int isFix) {
        auto d = doc(assemblyModelKind());
        EXPECT_TRUE(d->newBill());
        EXPECT_TRUE(ChooseModelGoods(*d, "Name", QStringLiteral("组合件")));
        d->head().FieldByName("Quantity").setValue(qty);
        d->head().FieldByName("IsFix").setValue(isFix);
        quantityLine(*d, "G01", 4);
        quantityLine(*d, "G02", 6);
        return save(*d);
    }

    // A bill with its editing rules (which go first).
    struct Combine {
        std::unique_ptr<BillDocument> doc;
        std::unique_ptr<AssemblyBill> rules;
    };
    // A new assembly (or disassembly) in store 1 whose finished goods X was chosen by name.
    Combine combine(bool assembly) {
        Combine c{doc(assembly ? assemblyKind() : disassemblyKind()), nullptr};
        EXPECT_TRUE(c.doc->newBill());
        c.rules = std::make_unique<AssemblyBill>(*c.doc);
        c.rules->headOpened();
        c.doc->head().FieldByName("StoreId").setValue(1);
        c.doc->head().FieldByName("Name").setValue(QStringLiteral("组合件"));
        return c;
    }
    // A line of goods and quantity only (models, draws).
    static void quantityLine(BillDocument& d, const QString& code, double qty) {
        ASSERT_TRUE(d.appendLine());
        d.lines().FieldByName("Code").setValue(code);
        d.lines().FieldByName("Quantity").setValue(qty);
        ASSERT_TRUE(d.lines().Post());
    }

    std::map<QString, double> lineQuantities(BillDocument& d) {
        std::map<QString, double> out;
        for (d.lines().First(); !d.lines().Eof(); d.lines().Next())
            if (BillDocument::isGoodsLine(d.lines()))
                out[d.lines().FieldByName("Code").AsString()] = d.lines().FieldByName("Quantity").AsFloat();
        return out;
    }
};

// The model's quantity and components fill the bill; a changed finished quantity rescales them, an
// adjusted one keeps them; the components' cost is spread over the finished quantity.
TEST_P(ProductionTest, AssemblyFromModelRescalesAndSpreadsTheCost) {
    const struct {
        double quantity; // typed into the head (0: left as the model gives it)
        double adjust;   // through "调整成品数量" (0: none)
        int isFix;
        double a, b, finished;
    } cases[] = {
        {0, 0, 0, 4, 6, 2},
        {5, 0, 1, 10, 15, 5},
        {0, 3, 0, 4, 6, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "quantity " << c.quantity << " adjust " << c.adjust);
        run("delete from D_CombineDetail");
        run("delete from D_Combine");
        run("delete from D_MMaterialDetail");
        run("delete from D_MMaterial");
        run("update D_Stock set Quantity=20 where GoodsId in (1,2)");
        run("delete from D_Stock where GoodsId=4");
        run("update B_Goods set CPrice=0 where GoodsId=4");
        model(2, c.isFix);

        auto [d, rules] = combine(true);
        EXPECT_EQ(d->head().FieldByName("Quantity").AsFloat(), 2);
        EXPECT_EQ(rules->componentsLocked(), c.isFix == 1) << "a fixed model locks the components";
        if (c.quantity != 0) d->head().FieldByName("Quantity").setValue(c.quantity);
        if (c.adjust != 0) {
            EXPECT_TRUE(rules->adjustQuantity(c.adjust));
        }
        EXPECT_EQ(lineQuantities(*d), (std::map<QString, double>{{"G01", c.a}, {"G02", c.b}}));
        const double total = (c.a + c.b) * 10;
        EXPECT_DOUBLE_EQ(d->head().FieldByName("Price").AsFloat(), total / c.finished);

        const QString no = save(*d);
        EXPECT_DOUBLE_EQ(num("select Price from D_Combine where BillNo=:B", {{"B", no}}), total / c.finished);
        EXPECT_DOUBLE_EQ(num("select Amount from D_Combine where BillNo=:B", {{"B", no}}), total);
        EXPECT_DOUBLE_EQ(stock(4), c.finished);
        EXPECT_DOUBLE_EQ(cost(4), total / c.finished);
        EXPECT_DOUBLE_EQ(stock(1), 20 - c.a);
        EXPECT_DOUBLE_EQ(stock(2), 20 - c.b);
    }
}

// A disassembly takes X out and the components in at the lines' cost; more X than the store holds is
// refused on entry; deleting an assembly puts everything back even if X's stock goes negative.
TEST_P(ProductionTest, DisassemblyAndDeletionMoveStockTheOtherWay) {
    model(2, 0);
    run("insert into D_Stock(GoodsId,StoreId,Quantity) values(4,1,5)");
    run("update B_Goods set CPrice=60 where GoodsId=4");
    Combine dis = combine(false);
    BillDocument* d = dis.doc.get();
    EXPECT_EQ(d->head().FieldByName("IsCombine").AsInteger(), 0);
    d->head().FieldByName("Quantity").setValue(6);
    EXPECT_EQ(m_msgs.lastText(), QStringLiteral("输入的数量可能使库存数量为负数！\r\n输入数量不能大于5"));
    EXPECT_EQ(lineQuantities(*d), (std::map<QString, double>{{"G01", 4}, {"G02", 6}})) << "nothing rescaled";
    d->head().FieldByName("Quantity").setValue(2);
    d->lines().First();
    d->lines().Edit();
    d->lines().FieldByName("Price").setValue(13.0);
    d->lines().Post();
    const QString no = save(*d);
    EXPECT_DOUBLE_EQ(stock(4), 3);
    EXPECT_DOUBLE_EQ(stock(1), 24);
    EXPECT_DOUBLE_EQ(stock(2), 26);
    EXPECT_DOUBLE_EQ(cost(1), (20 * 10 + 4 * 13) / 24.0);
    EXPECT_DOUBLE_EQ(cost(2), 10);

    // An assembly of 2 X whose X then leaves by a draw: deleting the assembly leaves X at -2.
    Combine a = combine(true);
    const QString assembled = save(*a.doc);
    auto draw = enter(materialDrawKind(), {}, {{"StoreId", 1}});
    quantityLine(*draw, "G04", 5);
    save(*draw);
    EXPECT_DOUBLE_EQ(stock(4), 0);
    EXPECT_TRUE(DeleteStoredBill(*m_conn, assemblyKind(), assembled).ok);
    EXPECT_DOUBLE_EQ(stock(4), -2);
    EXPECT_DOUBLE_EQ(stock(1), 24);
    EXPECT_DOUBLE_EQ(stock(2), 26);
    EXPECT_TRUE(DeleteStoredBill(*m_conn, disassemblyKind(), no).ok);
    EXPECT_DOUBLE_EQ(stock(4), 0);
    EXPECT_DOUBLE_EQ(stock(1), 20);
}

// A finished quantity of 0 is refused on entry and at save; a component beyond the stock on entry.
TEST_P(ProductionTest, ZeroFinishedQuantityAndShortComponentsAreRefused) {
    model(2, 0);
    Combine c = combine(true);
    BillDocument* d = c.doc.get();
    d->head().FieldByName("Quantity").setValue(0.0);
    EXPECT_EQ(m_msgs.lastText(), QStringLiteral("成品数量不能为0！"));
    EXPECT_EQ(lineQuantities(*d), (std::map<QString, double>{{"G01", 4}, {"G02", 6}}));
    EXPECT_EQ(BillSaver(*d).saveBill().status, SaveResult::Stopped);
    EXPECT_EQ(m_msgs.lastText(), QStringLiteral("成品数量不能为0！"));
    EXPECT_EQ(count("select count(*) from D_Combine"), 0);
    EXPECT_DOUBLE_EQ(stock(1), 20);

    d->lines().First();
    d->lines().Edit();
    d->lines().FieldByName("Quantity").setValue(21.0);
    EXPECT_EQ(m_msgs.lastText(), QStringLiteral("输入的数量可能使库存数量为负数！\r\n输入数量不能大于20"));
    EXPECT_EQ(d->lines().FieldByName("Quantity").AsFloat(), 0);
}

// A finished quantity whose components (assembly) or finished goods (disassembly) the store cannot give
// is refused whole: the check's message, the head back at the quantity the components make and every
// component as it was, whichever line the check refused. Saved afterwards, the bill moves what it shows.
TEST_P(ProductionTest, RefusedFinishedQuantityChangesNothing) {
    model(2, 0); // X 2 from A 4 and B 6
    const struct {
        const char* what;
        bool assembly;
        bool stored;     // a stored bill of 2, modified
        double accepted; // typed first and taken (0: nothing)
        double refused;
        const char* limit;
        double a, b, finished; // the bill after the refusal
    } cases[] = {
        {"new assembly, the second component short", true, false, 0, 8, "20", 4, 6, 2},
        {"stored assembly, the first component short", true, true, 3, 12, "20", 6, 9, 3},
        {"stored disassembly, the finished goods short", false, true, 3, 10, "5", 6, 9, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        run("delete from D_CombineDetail");
        run("delete from D_Combine");
        run("update D_Stock set Quantity=20 where GoodsId in (1,2)");
        run("delete from D_Stock where GoodsId=4");
        if (!c.assembly) run("insert into D_Stock(GoodsId,StoreId,Quantity) values(4,1,5)");
        Combine bill = combine(c.assembly);
        if (c.stored) {
            const QString no = save(*bill.doc);
            bill.rules.reset();
            bill.doc = doc(c.assembly ? assemblyKind() : disassemblyKind());
            ASSERT_TRUE(bill.doc->open(no) && bill.doc->edit()) << error();
            bill.rules = std::make_unique<AssemblyBill>(*bill.doc);
            bill.rules->headOpened();
            bill.doc->head().Edit();
        }
        BillDocument& d = *bill.doc;
        Field& quantity = d.head().FieldByName("Quantity");
        if (c.accepted != 0) {
            const qsizetype shown = m_msgs.shown.size();
            quantity.setValue(c.accepted);
            EXPECT_EQ(m_msgs.shown.size(), shown) << m_msgs.lastText().toStdString();
        }
        quantity.setValue(c.refused);
        EXPECT_EQ(m_msgs.lastText(),
                  QStringLiteral("输入的数量可能使库存数量为负数！\r\n输入数量不能大于") + QLatin1String(c.limit));
        EXPECT_EQ(quantity.AsFloat(), c.finished);
        EXPECT_EQ(lineQuantities(d), (std::map<QString, double>{{"G01", c.a}, {"G02", c.b}}));
        EXPECT_DOUBLE_EQ(d.head().FieldByName("Amount").AsFloat(), (c.a + c.b) * 10);
        EXPECT_DOUBLE_EQ(d.head().FieldByName("Price").AsFloat(), (c.a + c.b) * 10 / c.finished);

        save(d);
        const double sign = c.assembly ? 1 : -1;
        EXPECT_DOUBLE_EQ(stock(4), (c.assembly ? 0 : 5) + sign * c.finished);
        EXPECT_DOUBLE_EQ(stock(1), 20 - sign * c.a);
        EXPECT_DOUBLE_EQ(stock(2), 20 - sign * c.b);
    }
}

// With several models the chooser decides; the first model is the current one.
TEST_P(ProductionTest, SeveralModelsAreChosenFrom) {
    model(2, 0);
    const QString second = model(4, 1);
    auto d = doc(assemblyKind());
    ASSERT_TRUE(d->newBill());
    AssemblyBill rules(*d);
    rules.headOpened();
    int offered = 0;
    rules.setModelChooser([&](DataSet& models) {
        offered = models.RecordCount();
        return 1;
    });
    d->head().FieldByName("Name").setValue(QStringLiteral("组合件"));
    EXPECT_EQ(offered, 2);
    EXPECT_EQ(d->head().FieldByName("Quantity").AsFloat(), 4);
    EXPECT_TRUE(rules.componentsLocked());
    d->head().FieldByName("Name").setValue(QStringLiteral("没有这个货品"));
    EXPECT_TRUE(d->head().FieldByName("GoodsId").IsNull());
}

// Only goods marked for assembly make a model; a model needs its finished goods.
TEST_P(ProductionTest, ModelsTakeOnlyAssemblyGoods) {
    auto d = doc(assemblyModelKind());
    ASSERT_TRUE(d->newBill());
    EXPECT_EQ(d->head().FieldByName("IsFix").AsInteger(), 0);
    EXPECT_FALSE(ChooseModelGoods(*d, "Name", QStringLiteral("垫片")));
    EXPECT_TRUE(d->head().FieldByName("GoodsId").IsNull());
    quantityLine(*d, "G01", 1);
    EXPECT_EQ(BillSaver(*d).saveBill().status, SaveResult::Stopped);
    EXPECT_EQ(m_msgs.lastText(), QStringLiteral("成品名称不能为空！"));
    EXPECT_TRUE(ChooseModelGoods(*d, "Code", QStringLiteral("G04")));
    EXPECT_EQ(d->head().FieldByName("GoodsName").AsString(), QStringLiteral("组合件"));
    EXPECT_FALSE(save(*d).isEmpty());
    EXPECT_DOUBLE_EQ(stock(1), 20) << "a model moves no stock";
}

// A draw takes its lines out of the store, a deletion or a red reversal puts them back; a plan moves
// nothing; the employee brings the department.
TEST_P(ProductionTest, DrawsTakeStockAndTheirReversalReturnsIt) {
    run("insert into B_Department(DptId,Code,Name) values(1,'D1','生产部'),(2,'D2','装配部')");
    run("update B_Employ set DptId=1 where EmployID=1");
    auto d = enter(materialDrawKind(), {}, {{"StoreId", 1}});
    d->head().FieldByName("EmployId").setValue(1);
    EXPECT_TRUE(FillDrawDepartment(*d));
    EXPECT_EQ(d->head().FieldByName("DptName").AsString(), QStringLiteral("生产部"));
    quantityLine(*d, "G01", 21);
    EXPECT_EQ(m_msgs.lastText(), QStringLiteral("输入的数量可能使库存数量变为负数！\r\n输入数量不能大于20"));
    d->lines().Edit();
    d->lines().FieldByName("Quantity").setValue(3.0);
    d->lines().Post();
    const QString no = save(*d);
    EXPECT_DOUBLE_EQ(stock(1), 17);
    EXPECT_EQ(num("select DptId from D_DrawItem where BillNo=:B", {{"B", no}}), 1);

    auto red = doc(materialDrawKind());
    ASSERT_TRUE(red->open(no));
    ASSERT_TRUE(red->makeRed());
    const QString redNo = save(*red);
    EXPECT_DOUBLE_EQ(stock(1), 20);
    EXPECT_DOUBLE_EQ(num("select Quantity from D_DrawDetail where BillNo=:B", {{"B", redNo}}), -3);
    EXPECT_TRUE(DeleteStoredBill(*m_conn, materialDrawKind(), no).ok);
    EXPECT_DOUBLE_EQ(stock(1), 23);

    // A draw beyond the stock is refused at save as well (its quantity typed with negative stock
    // allowed, saved without).
    workingState().negStock = true;
    auto big = enter(materialDrawKind(), {}, {{"StoreId", 1}});
    quantityLine(*big, "G02", 25);
    workingState().negStock = false;
    EXPECT_EQ(BillSaver(*big).saveBill().status, SaveResult::Failed);
    EXPECT_DOUBLE_EQ(stock(2), 20);

    auto plan = doc(productionPlanKind());
    ASSERT_TRUE(plan->newBill());
    ASSERT_TRUE(plan->appendLine());
    plan->lines().FieldByName("Code").setValue(QStringLiteral("G02"));
    plan->lines().FieldByName("Quantity").setValue(4.0);
    plan->lines().FieldByName("CPrice").setValue(2.5);
    plan->lines().Post();
    const QString planNo = save(*plan);
    EXPECT_DOUBLE_EQ(num("select Amount from D_PPlanDetail where BillNo=:B", {{"B", planNo}}), 10);
    EXPECT_DOUBLE_EQ(num("select Amount from D_PPlan where BillNo=:B", {{"B", planNo}}), 10);
    EXPECT_DOUBLE_EQ(stock(2), 20);
}

// Forms and lists read the statements from the data dictionary, the engine from its kind: they agree.
TEST_P(ProductionTest, DictionaryStatementsAreTheKindsStatements) {
    const struct {
        const BillKind* kind;
        const char* view;
        const char* detail;
    } cases[] = {{&assemblyKind(), "frmCombine", "frmCombineDetail"},
                 {&assemblyModelKind(), "frmMMaterial", "frmMMaterialDetail"},
                 {&productionPlanKind(), "frmPPlan", "frmPPlanDetail"},
                 {&materialDrawKind(), "frmDrawItem", "frmDrawDetail"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.view);
        EXPECT_EQ(GetViewSql(*m_conn, c.view), c.kind->headSql);
        EXPECT_EQ(GetViewSql(*m_conn, c.detail), c.kind->lineSql);
        EXPECT_EQ(GetViewKeyField(*m_conn, c.view), QStringLiteral("BillNo"));
    }
}

} // namespace

JXC_INSTANTIATE_BACKENDS(ProductionTest);

} // namespace jxc::test
