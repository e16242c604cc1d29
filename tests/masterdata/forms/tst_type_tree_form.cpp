// The type-tree forms: codes of new types, rename, delete with its refusals, picking.
#include "../MasterDataTest.h"
#include "ModalDriver.h"

#include "framework/forms/FormRegistry.h"
#include "masterdata/forms/MasterDataPickers.h"
#include "masterdata/forms/TfrmTreeEditBase.h"
#include "masterdata/forms/TfrmTypeEdit.h"
#include "masterdata/forms/TypeTreeForms.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QTreeWidget>

using namespace jxc;
using jxc::test::MasterDataTest;

class TypeTreeFormTest : public MasterDataTest {
protected:
    // The connection is assigned before loadTree, which reads the type rows from it. A failed load
    // is only a non-fatal expectation, so the form is still returned to the test.
    std::unique_ptr<TfrmTreeEditBase> openTree(TypeTreeKind kind) {
        auto tree = std::make_unique<TfrmTreeEditBase>(kind);
        tree->AssignConnection(m_conn.get());
        EXPECT_TRUE(tree->loadTree());
        return tree;
    }
    // The table name is spliced into the SQL text, while the code is bound as :c.
    QString nameOf(const QString& table, const QString& code) {
        return m_conn->scalar("select Name from " + table + " where Code=:c", {{"c", code}}).toString();
    }
};
// Instantiates the parameterized fixture, so every TEST_P below runs once for each parameter the
// macro supplies.
JXC_INSTANTIATE_BACKENDS(TypeTreeFormTest);

// Codes grow by three digits per level. A child appends to its parent's code, and a sibling takes
// the next number at its own level. Root children become 001 and 002, a child of 001 becomes
// 001001, a sibling of 001001 becomes 001002, and a sibling of 002 becomes 003.
TEST_P(TypeTreeFormTest, NewTypesGetChildAndSiblingCodes) {
    auto tree = openTree(TypeTreeKind::Goods);
    QTreeWidget* tv = tree->tvType();
    // A fresh goods tree holds only the root node, which has no table row behind it.
    ASSERT_EQ(tv->topLevelItemCount(), 1);
    EXPECT_EQ(tv->topLevelItem(0)->text(0), QString("商品分类"));

    struct Step {
        QString from; // node made current first
        bool sibling;
        QString name;
        QString code; // expected
    };
    // Each step first makes its from node current; an empty from selects the root.
    const QList<Step> steps = {
        {"", false, "食品", "001"},         {"", false, "饮料", "002"},     {"001", false, "水果", "001001"},
        {"001001", true, "蔬菜", "001002"}, {"002", true, "日用品", "003"},
    };
    for (const Step& s : steps) {
        ASSERT_TRUE(tree->selectCode(s.from)) << s.from.toStdString();
        // proposedCode is checked before addType, so the code offered beforehand must be the code
        // that is stored.
        EXPECT_EQ(tree->proposedCode(s.sibling), s.code);
        ASSERT_TRUE(tree->addType(s.name, s.sibling));
        // The new node becomes the current node after a successful add.
        EXPECT_EQ(tree->currentCode(), s.code);
        EXPECT_EQ(nameOf("B_GoodsType", s.code), s.name);
    }
    // A blank name stores nothing.
    ASSERT_TRUE(tree->selectCode("002"));
    // A whitespace-only name is refused, so the table keeps the five rows from the steps.
    EXPECT_FALSE(tree->addType("  "));
    EXPECT_EQ(count("select count(*) from B_GoodsType"), 5);

    // The tree shows the stored rows under their parents, and so does a fresh reading.
    auto reread = openTree(TypeTreeKind::Goods);
    QTreeWidgetItem* root = reread->tvType()->topLevelItem(0);
    // The root has three children (001, 002 and 003), since 001001 and 001002 nest under 001.
    ASSERT_EQ(root->childCount(), 3);
    // 日用品 has code 003 yet comes first, so the order comes from the captions, not the codes.
    EXPECT_EQ(root->child(0)->text(0), QString("日用品")); // sorted by text
    ASSERT_TRUE(reread->selectCode("001"));
    // The two children of 001 are 水果 and 蔬菜.
    EXPECT_EQ(reread->tvType()->currentItem()->childCount(), 2);

    // Rename: the row and the node.
    ASSERT_TRUE(reread->selectCode("001001"));
    // Surrounding spaces are trimmed before the name is stored and before it is shown on the node.
    EXPECT_TRUE(reread->renameType(" 鲜果 "));
    EXPECT_EQ(nameOf("B_GoodsType", "001001"), QString("鲜果"));
    EXPECT_EQ(reread->tvType()->currentItem()->text(0), QString("鲜果"));
    ASSERT_TRUE(reread->selectCode(""));
    EXPECT_FALSE(reread->renameType("根")); // the root has no row
}

// These five codes give one node per level, with code lengths of 3, 6, 9, 12 and 15. Adding under
// the 15-character node is refused with the limit message and writes no row.
TEST_P(TypeTreeFormTest, ALevelFiveNodeGetsNoChild) {
    run("insert into B_GoodsType (Code, Name) values ('001','a'), ('001001','b'), ('001001001','c'), "
        "('001001001001','d'), ('001001001001001','e')");
    auto tree = openTree(TypeTreeKind::Goods);
    ASSERT_TRUE(tree->selectCode("001001001001001"));
    EXPECT_FALSE(tree->addType("f"));
    EXPECT_EQ(m_msgs.lastText(), QString("分类级数已超过最大数！ "));
    EXPECT_EQ(count("select count(*) from B_GoodsType"), 5);
}

// The delete outcome depends on the node. A node with children is Refused, a used node is Refused,
// and the root is Declined. An unused leaf is Declined or Deleted, depending on the answer to the
// confirmation.
TEST_P(TypeTreeFormTest, DeleteRefusesUsedTypesAndParents) {
    run("insert into B_ClientType (Code, Name) values ('001','批发'), ('001001','大客户'), ('002','零售'), "
        "('003','团购')");
    run("insert into B_Client (ClientId, Code, Name, TypeCode) values (1, 'C1', '甲', '002')");
    auto tree = openTree(TypeTreeKind::Client);

    // 001 is refused because 001001 is below it, and the refusal happens before any question is
    // asked.
    ASSERT_TRUE(tree->selectCode("001"));
    EXPECT_EQ(tree->deleteType(), TypeDeleteOutcome::Refused);
    EXPECT_EQ(m_msgs.lastText(), QString("该结点包含下级子结点,不能删除！ "));
    // 002 is refused because a client row has TypeCode 002.
    ASSERT_TRUE(tree->selectCode("002"));
    EXPECT_EQ(tree->deleteType(), TypeDeleteOutcome::Refused);
    EXPECT_EQ(m_msgs.lastText(), QString("该资料已发生了业务关系,不能删除！"));
    // The root gives Declined, not Refused, and the table still holds all four rows.
    ASSERT_TRUE(tree->selectCode(""));
    EXPECT_EQ(tree->deleteType(), TypeDeleteOutcome::Declined);
    EXPECT_EQ(count("select count(*) from B_ClientType"), 4);

    // With no answer set, the confirmation is answered No. The node stays in the tree, which is
    // why selectCode still succeeds.
    ASSERT_TRUE(tree->selectCode("003"));
    EXPECT_EQ(tree->deleteType(), TypeDeleteOutcome::Declined); // the question answered No
    EXPECT_TRUE(tree->selectCode("003"));
    // After a Yes, the node leaves the tree and its row leaves the table.
    m_msgs.answer(true);
    EXPECT_EQ(tree->deleteType(), TypeDeleteOutcome::Deleted);
    EXPECT_EQ(m_msgs.asked.last(), QString("您真的要删除该类别吗？"));
    EXPECT_FALSE(tree->selectCode("003"));
    EXPECT_EQ(count("select count(*) from B_ClientType where Code='003'"), 0);
    EXPECT_EQ(count("select count(*) from B_ClientType"), 3);
}

// For income/expense types the third addType argument is stored as Flag. When the argument is
// omitted, the stored Flag is 0.
TEST_P(TypeTreeFormTest, IncomeExpenseTypesKeepTheirFlag) {
    auto tree = openTree(TypeTreeKind::IE);
    // No node is selected first, so the new type goes under the root that the fresh tree starts
    // on, and it gets code 001.
    ASSERT_TRUE(tree->addType("利息收入", false, 1));
    ASSERT_TRUE(tree->selectCode(""));
    ASSERT_TRUE(tree->addType("房租"));
    // count is used here to read the scalar Flag value of a single row.
    EXPECT_EQ(count("select Flag from B_IEType where Code='001'"), 1);
    EXPECT_EQ(count("select Flag from B_IEType where Code='002'"), 0);

    // The node dialog: a new type is an expense; an income type shows as income; cancel clears.
    TfrmIETypeEdit dialog;
    // The code editor is disabled, so only the name and flag can be changed. Flag 0 is reported
    // back as the selection.
    dialog.setValues("003", "", 0);
    EXPECT_FALSE(dialog.edtCode()->isEnabled());
    EXPECT_EQ(dialog.editedFlag(), QVariant(0));
    dialog.setValues("001", "利息收入", 1);
    EXPECT_EQ(dialog.editedFlag(), QVariant(1));
    dialog.edtName()->setText(" 存款利息 ");
    // confirm trims the name and returns the code that was set, unchanged.
    dialog.confirm();
    EXPECT_EQ(dialog.editedCode(), QString("001"));
    EXPECT_EQ(dialog.editedName(), QString("存款利息"));
    // cancel empties the edited name after an earlier confirm.
    dialog.cancel();
    EXPECT_TRUE(dialog.editedName().isEmpty());
}

TEST_P(TypeTreeFormTest, PickingReturnsTheNodeCode) {
    run("insert into B_Area (Code, Name) values ('001','华东'), ('001001','上海')");
    auto tree = openTree(TypeTreeKind::Area);
    ASSERT_TRUE(tree->selectCode("001001"));
    // Outside picking mode, pick records nothing.
    tree->pick(); // a maintenance window only closes
    EXPECT_TRUE(tree->pickedCode().isEmpty());

    // In picking mode, pick takes the current node's code and name and accepts the dialog.
    tree->setPickingMode(true);
    ASSERT_TRUE(tree->selectCode("001001"));
    tree->pick();
    EXPECT_EQ(tree->pickedCode(), QString("001001"));
    EXPECT_EQ(tree->pickedName(), QString("上海"));
    EXPECT_EQ(tree->result(), int(QDialog::Accepted));
    // closeWithoutPick empties the picked code that the earlier pick left behind.
    tree->closeWithoutPick();
    EXPECT_TRUE(tree->pickedCode().isEmpty());

    // The condition dialog's area input (kind 24) through the modal picker.
    jxc::test::onModal<TfrmTreeEditBase>([](TfrmTreeEditBase& picker) {
        EXPECT_EQ(picker.kind(), TypeTreeKind::Area);
        EXPECT_TRUE(picker.selectCode("001"));
        picker.pick();
    });
    QString key, shown;
    // A pick returns true and fills key with the node code and shown with the node name.
    EXPECT_TRUE(PickConditionValue(nullptr, *m_conn, 24, key, shown));
    EXPECT_EQ(key, QString("001"));
    EXPECT_EQ(shown, QString("华东"));
    // Leaving the picker without a pick clears both.
    jxc::test::onModal<TfrmTreeEditBase>([](TfrmTreeEditBase& picker) { picker.closeWithoutPick(); });
    // Both outputs still held 001 and 华东 from the previous call, and a closed picker empties them.
    EXPECT_FALSE(PickConditionValue(nullptr, *m_conn, 24, key, shown));
    EXPECT_TRUE(key.isEmpty() && shown.isEmpty());
}

TEST_P(TypeTreeFormTest, ButtonsRunTheNodeDialog) {
    auto tree = openTree(TypeTreeKind::IE);
    // New: the dialog shows the generated code; the typed name and flag are stored.
    jxc::test::onModal<TfrmTypeEdit>([](TfrmTypeEdit& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QString("收支类别编辑"));
        EXPECT_EQ(dialog.edtCode()->text(), QString("001"));
        auto* ie = qobject_cast<TfrmIETypeEdit*>(&dialog);
        ASSERT_TRUE(ie);
        EXPECT_TRUE(ie->rbExpense()->isChecked());
        ie->rbIncome()->setChecked(true);
        dialog.edtName()->setText("销售收入");
        dialog.confirm();
    });
    tree->acNewExecute();
    EXPECT_EQ(nameOf("B_IEType", "001"), QString("销售收入"));
    EXPECT_EQ(count("select Flag from B_IEType where Code='001'"), 1);

    // Edit: the stored flag is shown; a cancelled dialog changes nothing.
    ASSERT_TRUE(tree->selectCode("001"));
    // Cancelling the edit dialog leaves the stored name unchanged.
    jxc::test::onModal<TfrmTypeEdit>([](TfrmTypeEdit& dialog) {
        EXPECT_TRUE(qobject_cast<TfrmIETypeEdit*>(&dialog)->rbIncome()->isChecked());
        dialog.edtName()->setText("其他");
        dialog.cancel();
    });
    tree->acEditExecute();
    EXPECT_EQ(nameOf("B_IEType", "001"), QString("销售收入"));
    // A confirmed edit rewrites both the name and the flag (expense gives 0) and updates the
    // current node's caption.
    jxc::test::onModal<TfrmTypeEdit>([](TfrmTypeEdit& dialog) {
        qobject_cast<TfrmIETypeEdit*>(&dialog)->rbExpense()->setChecked(true);
        dialog.edtName()->setText("销售退款");
        dialog.confirm();
    });
    tree->acEditExecute();
    EXPECT_EQ(nameOf("B_IEType", "001"), QString("销售退款"));
    EXPECT_EQ(count("select Flag from B_IEType where Code='001'"), 0);
    EXPECT_EQ(tree->currentName(), QString("销售退款"));
}

// A plain test with no database. registerTypeTreeForms must run before create can resolve the
// class names.
TEST(TypeTreeForms, RegisteredUnderTheirClassNames) {
    registerTypeTreeForms();
    const QList<QPair<QString, TypeTreeKind>> names = {{"TfrmGoodsType", TypeTreeKind::Goods},
                                                       {"TfrmClientType", TypeTreeKind::Client},
                                                       {"TfrmArea", TypeTreeKind::Area},
                                                       {"TfrmStoreType", TypeTreeKind::Store},
                                                       {"TfrmIEType", TypeTreeKind::IE}};
    for (const auto& [name, kind] : names) {
        // The form has no parent, so unique_ptr owns it and deletes it at the end of each
        // iteration.
        std::unique_ptr<TfrmCommonBase> form(FormRegistry::instance().create(name, nullptr));
        auto* tree = qobject_cast<TfrmTreeEditBase*>(form.get());
        ASSERT_TRUE(tree) << name.toStdString();
        EXPECT_EQ(tree->kind(), kind);
        // Each form's module code must match the one recorded for its kind in typeTreeMember.
        EXPECT_EQ(tree->moduleCode(), typeTreeMember(kind).moduleCode);
    }
}
