// Type trees: levels, the tree built from the table, new child codes with their limits, usage and delete.
#include "MasterDataTest.h"

#include "masterdata/TypeTree.h"

using namespace jxc;
using jxc::test::MasterDataTest;

// With the default format the levels end at lengths 3, 6, 9, 12 and 15, so "001002" is level 2. A
// length between those ends (4), an empty code, or one past the fifth level (16) gives -1.
TEST(TypeTreeCodes, CodeLevelIsThePositionWhereTheFormatAddsUpToTheLength) {
    const QList<QPair<QString, int>> cases = {{"001", 1},   {"001002", 2}, {"001002003004005", 5},
                                              {"0011", -1}, {"", -1},      {"0010020030040050", -1}};
    for (const auto& [code, level] : cases)
        EXPECT_EQ(CodeLevel(code), level) << code.toStdString();
    // An empty format has no levels, so even "001" gets -1.
    EXPECT_EQ(CodeLevel("001", ""), -1);
    // With format "24" the levels end at lengths 2 and 6: "001234" (6) is level 2, while "0012"
    // (4) falls between them.
    EXPECT_EQ(CodeLevel("0012", "24"), -1);
    EXPECT_EQ(CodeLevel("001234", "24"), 2);
}

// addType writes one row straight into a type table, B_GoodsType unless another is named, with the
// name "类" followed by the code, so tests can seed a tree without the functions under test.
class TypeTreeTest : public MasterDataTest {
protected:
    void addType(const QString& code, const QString& table = "B_GoodsType") {
        run("INSERT INTO " + table + " (Code, Name) VALUES (:c, :n)",
            {{"c", code}, {"n", QString("类" + code)}});
    }
};
JXC_INSTANTIATE_BACKENDS(TypeTreeTest);

TEST_P(TypeTreeTest, NewChildCodes) {
    // On an empty table the first top-level code is "001".
    EXPECT_EQ(NewChildCode(*m_conn, "B_GoodsType", ""), QString("001"));
    addType("001");
    EXPECT_EQ(NewChildCode(*m_conn, "B_GoodsType", ""), QString("002"));
    EXPECT_EQ(NewChildCode(*m_conn, "B_GoodsType", "001"), QString("001001"));
    addType("001001");
    addType("001003");
    addType("0011"); // fits no level: not counted
    addType("002999");
    // The new child is one past the highest sibling, 001003 to 001004; the gap at 001002 is not
    // reused. "0011" fits no level and "002999" belongs to another parent, so neither one counts.
    EXPECT_EQ(NewChildCode(*m_conn, "B_GoodsType", "001"), QString("001004"));
    // Codes that can be issued show no message.
    EXPECT_TRUE(m_msgs.shown.isEmpty());

    struct Limit {
        QString parent, message;
    };
    // Each refusal returns an empty code and shows its message under the caption "提示". Parent
    // "002" already holds "002999", so another child would not fit the segment; a parent at the
    // fifth level would need a sixth level; "0011" has no level at all.
    for (const Limit& l :
         {Limit{"002", "该结点下的子结点数将超过最大数！不能再增加结点 "},
          Limit{"001001001001001", "分类级数已超过最大数！ "}, Limit{"0011", "格式代码或编码不合法！ "}}) {
        EXPECT_TRUE(NewChildCode(*m_conn, "B_GoodsType", l.parent).isEmpty()) << l.parent.toStdString();
        ASSERT_FALSE(m_msgs.shown.isEmpty());
        EXPECT_EQ(m_msgs.shown.last().text, l.message);
        EXPECT_EQ(m_msgs.shown.last().caption, QString("提示"));
    }
}

// Rows go in out of order, so the nesting has to come from the codes. Node 0 is a root named by
// the last argument of BuildTree; a code with no level, or one whose parent row is missing, gets
// no node.
TEST_P(TypeTreeTest, BuildTreeNestsByCodeAndHidesCodesOfNoLevel) {
    for (const QString c : {"002", "001", "001001", "001001001", "0011", "001002", "003005"})
        addType(c);
    auto tree = BuildTree(*m_conn, "B_GoodsType", "商品分类");
    ASSERT_TRUE(tree) << error();
    EXPECT_EQ(tree->nodes[0].name, QString("商品分类"));
    EXPECT_EQ(tree->find("0011"), -1);
    EXPECT_EQ(tree->find("003005"), -1); // its parent row is missing
    const int n001 = tree->find("001");
    ASSERT_GT(n001, 0);
    // The root holds only 001 and 002, so 003005 is not hung on the root in place of its missing
    // parent.
    EXPECT_EQ(tree->nodes[0].children.size(), 2);
    EXPECT_EQ(tree->nodes[n001].children.size(), 2);
    EXPECT_EQ(tree->nodes[tree->find("001001001")].parent, tree->find("001001"));
    EXPECT_EQ(tree->nodes[tree->find("001002")].parent, n001);
    EXPECT_EQ(tree->nodes[n001].name, QString("类001"));

    // A new type under 001: the next code, stored and shown; a blank name stores nothing.
    TypeTreeModel& t = *tree;
    // AddTypeNode takes the next free code under node n001 (001001 and 001002 exist, so 001003),
    // trims the name, stores the row, appends a node under n001 and returns that node's index.
    const int added = AddTypeNode(*m_conn, TypeTreeKind::Goods, t, n001, " 果汁 ");
    ASSERT_GT(added, 0);
    EXPECT_EQ(t.nodes[added].code, QString("001003"));
    EXPECT_TRUE(t.nodes[n001].children.contains(added));
    EXPECT_EQ(count("SELECT COUNT(*) FROM B_GoodsType WHERE Code = '001003' AND Name = '果汁'"), 1);
    // A name that is blank after trimming returns -1, and the count confirms that no row is
    // written.
    EXPECT_EQ(AddTypeNode(*m_conn, TypeTreeKind::Goods, t, 0, "  "), -1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM B_GoodsType WHERE Code = '004'"), 0);
}

// An area tree where 001 is named in a supplier's AreaCode, 002 has the child 002001, and 003 is
// free.
TEST_P(TypeTreeTest, UsedTypesAndTypesWithChildrenAreNotDeleted) {
    addType("001", "B_Area");
    addType("002", "B_Area");
    addType("002001", "B_Area");
    addType("003", "B_Area");
    run("INSERT INTO B_Supplier (SupplierId, Code, Name, AreaCode) VALUES (1, '00001', '甲', '001')");
    auto tree = BuildTree(*m_conn, "B_Area", "地区分类");
    ASSERT_TRUE(tree);

    // Index 0 is the root, which has no row; deleting it is Declined, not Refused.
    EXPECT_EQ(DeleteTypeNode(*m_conn, TypeTreeKind::Area, *tree, 0), TypeDeleteOutcome::Declined);
    // A code referenced by B_Supplier.AreaCode is Refused with the in-use message.
    EXPECT_EQ(DeleteTypeNode(*m_conn, TypeTreeKind::Area, *tree, tree->find("001")),
              TypeDeleteOutcome::Refused);
    EXPECT_EQ(m_msgs.lastText(), QString("该资料已发生了业务关系,不能删除！"));
    // A node with children is Refused even though nothing references it.
    EXPECT_EQ(DeleteTypeNode(*m_conn, TypeTreeKind::Area, *tree, tree->find("002")),
              TypeDeleteOutcome::Refused);
    EXPECT_EQ(m_msgs.lastText(), QString("该结点包含下级子结点,不能删除！ "));
    // A free node still needs a yes to the confirmation; with that answer, 003 leaves both the
    // table and the model, which leaves 3 rows.
    m_msgs.answer(true);
    EXPECT_EQ(DeleteTypeNode(*m_conn, TypeTreeKind::Area, *tree, tree->find("003")),
              TypeDeleteOutcome::Deleted);
    EXPECT_EQ(m_msgs.asked.last(), QString("您真的要删除该类别吗？"));
    EXPECT_EQ(tree->find("003"), -1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM B_Area"), 3);
}

// The codes 101 to 104 each sit in one column only, so each kind reports exactly the one that its
// own users hold. Goods types check B_Goods.TypeCode, client types B_Client.TypeCode, areas
// B_Client.AreaCode, and store types B_Store.TypeCode.
TEST_P(TypeTreeTest, EachTreeChecksItsOwnUsers) {
    run("INSERT INTO B_Goods (GoodsId, Code, Name, TypeCode) VALUES (1, '1', 'g', '101')");
    run("INSERT INTO B_Client (ClientId, Code, Name, TypeCode, AreaCode) VALUES (1, '1', 'c', '102', '103')");
    run("INSERT INTO B_Store (StoreId, Code, Name, TypeCode) VALUES (1, '1', 's', '104')");
    struct Case {
        TypeTreeKind kind;
        QString usedCode;
    };
    for (const Case& c : {Case{TypeTreeKind::Goods, "101"}, Case{TypeTreeKind::Client, "102"},
                          Case{TypeTreeKind::Area, "103"}, Case{TypeTreeKind::Store, "104"}}) {
        for (const QString code : {"101", "102", "103", "104"})
            EXPECT_EQ(TypeIsUsed(*m_conn, c.kind, code), std::optional<bool>(code == c.usedCode))
                << typeTreeMember(c.kind).table.toStdString() << " " << code.toStdString();
    }
    // No seeded table refers to income/expense types, so the answer is a definite false rather
    // than no answer.
    EXPECT_EQ(TypeIsUsed(*m_conn, TypeTreeKind::IE, "101"), std::optional<bool>(false));
}

// The first two calls pass true and create rows; the third passes false and rewrites row 001's
// name and flag in place rather than adding a row.
TEST_P(TypeTreeTest, IncomeExpenseTypesCarryTheirFlag) {
    ASSERT_TRUE(SaveTypeNode(*m_conn, TypeTreeKind::IE, "001", "房租", true));
    ASSERT_TRUE(SaveTypeNode(*m_conn, TypeTreeKind::IE, "002", "利息", true, 1));
    // count returns the query's single value, which here is the Flag itself: a save without a flag
    // stores 0.
    EXPECT_EQ(count("SELECT Flag FROM B_IEType WHERE Code = '001'"), 0);
    EXPECT_EQ(count("SELECT Flag FROM B_IEType WHERE Code = '002'"), 1);
    ASSERT_TRUE(SaveTypeNode(*m_conn, TypeTreeKind::IE, "001", "房租收入", false, 1));
    EXPECT_EQ(count("SELECT COUNT(*) FROM B_IEType WHERE Code = '001' AND Flag = 1 AND Name = '房租收入'"),
              1);
}
