// Operator rights per module, the module catalogue and the names it gives.
#include "AccountSetTest.h"

#include "framework/Rights.h"

#include <QSet>

using namespace jxc;
using jxc::test::AccountSetTest;

namespace {

// One S_UserRight row given to operator 02 for a case.
struct Grant {
    const char* module;
    const char* right;
};

// One row of the rights table: who asks, for which module, which grants exist, and the expected
// checked, noRight and granted results.
struct RightsCase {
    const char* name;
    const char* operatorCode;
    const char* moduleCode;
    std::vector<Grant> grants; // S_UserRight rows of operator 02
    bool checked;
    bool noRight;
    QSet<QString> granted;
};

// The five guarded actions that a module right can enable.
const QSet<QString> kAllFive = {"acNew", "acEdit", "acDel", "acMakeRed", "acPrint"};

// A function-local static, built once. As the rows read: "01" gets all five without grants; "001"
// is the base right that must be present; "002" to "006" enable the actions, with "006" enabling
// acPrint; rights whose Active is empty or not guarded add nothing. Action rights without the
// base, or a base right on another module, give noRight. An operator code containing a quote
// matches no one. An empty module or operator code is left unchecked.
const std::vector<RightsCase>& rightsCases() {
    static const std::vector<RightsCase> cases = {
        {"manager needs no grant", "01", "frmBuy", {}, true, false, kAllFive},
        {"base right only", "02", "frmBuy", {{"frmBuy", "001"}}, true, false, {}},
        {"base and print", "02", "frmBuy", {{"frmBuy", "001"}, {"frmBuy", "006"}}, true, false, {"acPrint"}},
        {"every action right",
         "02",
         "frmBuy",
         {{"frmBuy", "001"},
          {"frmBuy", "002"},
          {"frmBuy", "003"},
          {"frmBuy", "004"},
          {"frmBuy", "005"},
          {"frmBuy", "006"}},
         true,
         false,
         kAllFive},
        {"empty and unknown Active",
         "02",
         "frmBuy",
         {{"frmBuy", "001"}, {"frmBuy", "T1"}, {"frmBuy", "T2"}},
         true,
         false,
         {}},
        {"action right without base", "02", "frmBuy", {{"frmBuy", "002"}, {"frmBuy", "006"}}, true, true, {}},
        {"base right on another module",
         "02",
         "frmBuy",
         {{"frmSale1", "001"}, {"frmSale1", "002"}},
         true,
         true,
         {}},
        {"nobody has no right", "99", "frmBuy", {}, true, true, {}},
        {"quote in the code is a value", "02' OR '1'='1", "frmBuy", {{"frmBuy", "001"}}, true, true, {}},
        {"empty module code", "02", "", {{"frmBuy", "001"}}, false, false, {}},
        {"empty operator code", "", "frmBuy", {}, false, false, {}},
    };
    return cases;
}

} // namespace

// Adds operator "02" and two rights used only by these tests: T1 with an empty Active and T2 with
// acSave, which is not one of the five.
class RightsTest : public AccountSetTest {
protected:
    void SetUp() override {
        AccountSetTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        addOperator("02", "张三");
        // Rights whose Active names no guarded action.
        run("INSERT INTO S_Right (RightCode, RightName, IsBase, Active) VALUES ('T1', '空', 0, '')");
        run("INSERT INTO S_Right (RightCode, RightName, IsBase, Active) VALUES ('T2', '保存', 0, 'acSave')");
    }
    // Values are bound, so the operator code containing a quote in the table is stored as plain
    // text.
    void grant(const char* op, const char* module, const char* right) {
        run("INSERT INTO S_UserRight (UserCode, ModuleCode, RightCode) VALUES (:u, :m, :r)",
            {{"u", op}, {"m", module}, {"r", right}});
    }
};
JXC_INSTANTIATE_BACKENDS(RightsTest);

// S_UserRight is emptied before each case so grants do not carry over. SCOPED_TRACE names the
// failing case.
TEST_P(RightsTest, ResolvesGrantsAsATable) {
    for (const RightsCase& c : rightsCases()) {
        SCOPED_TRACE(c.name);
        run("DELETE FROM S_UserRight");
        for (const Grant& g : c.grants)
            grant("02", g.module, g.right);
        const ModuleRights r = resolveModuleRights(*m_conn, c.operatorCode, c.moduleCode);
        // Every case, refusals included, is expected to read without failure.
        EXPECT_FALSE(r.failed) << error();
        EXPECT_EQ(r.checked, c.checked);
        EXPECT_EQ(r.noRight, c.noRight);
        EXPECT_EQ(r.granted, c.granted);
    }
}

// Dropping S_UserRight makes the read fail. The result must then refuse everything: failed and
// noRight are set, nothing is granted, and the pseudo-module check is false as well.
TEST_P(RightsTest, AFailedReadRefusesTheModule) {
    run("DROP TABLE S_UserRight");
    const ModuleRights r = resolveModuleRights(*m_conn, "02", "frmBuy");
    EXPECT_TRUE(r.failed);
    EXPECT_TRUE(r.noRight);
    EXPECT_TRUE(r.granted.isEmpty());
    EXPECT_FALSE(HasModuleRight(*m_conn, "02", "CPrice"));
}

// For a pseudo-module, a single grant of any right code is enough. "01" passes without grants, and
// an empty operator code never passes.
TEST_P(RightsTest, PseudoModulesNeedAnyGrant) {
    EXPECT_TRUE(HasModuleRight(*m_conn, "01", "CPrice")) << "system managers hold every right";
    EXPECT_FALSE(HasModuleRight(*m_conn, "02", "CPrice"));
    grant("02", "QueryHisBill", "008");
    grant("02", "StockQty", "T1"); // any grant counts, even one that enables no action
    EXPECT_TRUE(HasModuleRight(*m_conn, "02", "QueryHisBill"));
    EXPECT_TRUE(HasModuleRight(*m_conn, "02", "StockQty"));
    EXPECT_FALSE(HasModuleRight(*m_conn, "02", "CPrice"));
    EXPECT_FALSE(HasModuleRight(*m_conn, "", "QueryHisBill"));
}

// Names come from S_Module. An unknown or empty code gives a null QString, not an error text.
TEST_P(RightsTest, ModuleNamesComeFromTheCatalogue) {
    EXPECT_EQ(GetModuleName(*m_conn, "frmBuy"), QString("进货开单"));
    EXPECT_EQ(GetModuleName(*m_conn, "frmDisassembly"), QString("拆卸单"));
    EXPECT_EQ(GetModuleName(*m_conn, "frmRptClientGoods_T"), QString("客户/货品销售汇总表"));
    EXPECT_EQ(GetModuleName(*m_conn, "frmNoSuchForm"), QString());
    EXPECT_EQ(GetModuleName(*m_conn, ""), QString());
}

// Checks the catalogue: more than 100 modules, with unique codes and MIDs; each module has a name
// and an existing group; each group right points to an existing group and right.
TEST_P(RightsTest, CatalogueIsConsistent) {
    EXPECT_GT(count("SELECT COUNT(*) FROM S_Module"), 100);
    EXPECT_EQ(count("SELECT COUNT(*) FROM S_Module"),
              count("SELECT COUNT(DISTINCT ModuleCode) FROM S_Module"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM S_Module"), count("SELECT COUNT(DISTINCT MID) FROM S_Module"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM S_Module m WHERE m.MGroupCode IS NULL OR NOT EXISTS "
                    "(SELECT 1 FROM S_ModuleGroup g WHERE g.MGroupCode = m.MGroupCode)"),
              0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM S_Module WHERE ModuleName IS NULL OR ModuleName = ''"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM S_ModuleGroupRight x WHERE "
                    "NOT EXISTS (SELECT 1 FROM S_ModuleGroup g WHERE g.MGroupCode = x.MGroupCode) OR "
                    "NOT EXISTS (SELECT 1 FROM S_Right r WHERE r.RightCode = x.RightCode)"),
              0);
    // Every group that grants rights offers exactly one base right (the rights editor ticks it with the
    // others).
    EXPECT_EQ(
        count("SELECT COUNT(*) FROM S_ModuleGroup g WHERE EXISTS (SELECT 1 FROM S_ModuleGroupRight x "
              "WHERE x.MGroupCode = g.MGroupCode) AND (SELECT COUNT(*) FROM S_ModuleGroupRight x JOIN "
              "S_Right r ON r.RightCode = x.RightCode WHERE x.MGroupCode = g.MGroupCode AND r.IsBase = 1) "
              "<> 1"),
        0);
    // Non-base rights name a guarded action; each guarded action has its right.
    EXPECT_EQ(count("SELECT COUNT(*) FROM S_Right WHERE IsBase <> 1 AND Active NOT IN "
                    "('acNew', 'acEdit', 'acDel', 'acMakeRed', 'acPrint') AND RightCode NOT IN ('T1', 'T2')"),
              0);
    // Five distinct Active values among the non-base catalogue rights. Together with the previous
    // check, each of the five actions has a right.
    EXPECT_EQ(
        count("SELECT COUNT(DISTINCT Active) FROM S_Right WHERE IsBase <> 1 AND RightCode NOT IN ('T1', "
              "'T2')"),
        5);
    // The right every saved operator receives exists, on a module its group grants it for.
    EXPECT_EQ(
        count("SELECT COUNT(*) FROM S_Module m JOIN S_ModuleGroupRight x ON x.MGroupCode = m.MGroupCode "
              "WHERE m.ModuleCode = 'QueryHisBill' AND x.RightCode = '008'"),
        1);
    // Each pseudo-module checked through HasModuleRight is in the catalogue exactly once.
    for (const char* pseudo : {"CPrice", "Price", "StockQty", "LowPrice", "QueryHisBill"})
        EXPECT_EQ(count("SELECT COUNT(*) FROM S_Module WHERE ModuleCode = :m", {{"m", pseudo}}), 1) << pseudo;
}
