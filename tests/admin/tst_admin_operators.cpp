/*
 * Exercises the operator administration functions without their forms: the system-manager checks,
 * SaveOperator and DeleteOperator, the RightsEditor's tick rules, grants and prompts, and
 * ChangeOwnPassword. ScriptedMessages records each message and question shown and gives the
 * answers set with answer(), so a test reads what the user would have seen. The fixture's helpers
 * count S_UserRight rows and find rights and groups by code.
 */
#include "AccountSetTest.h"
#include "ScriptedMessages.h"
#include "admin/OperatorAdmin.h"
#include "admin/PasswordChange.h"
#include "admin/RightsEditor.h"
#include "db/OperatorPassword.h"

using namespace jxc;
using namespace jxc::test;

namespace {

class OperatorAdminTest : public AccountSetTest {
protected:
    int rightRows(const QString& user, const QString& module = {}) {
        // An empty module counts the user's grants in every module.
        if (module.isEmpty())
            return count("SELECT count(*) FROM S_UserRight WHERE UserCode = :u", {{"u", user}});
        return count("SELECT count(*) FROM S_UserRight WHERE UserCode = :u AND ModuleCode = :m",
                     {{"u", user}, {"m", module}});
    }
    int operatorId(const QString& code) {
        // The tests rely on this giving 0 when no operator has the code.
        return count("SELECT OperatorId FROM B_Operator WHERE Code = :c", {{"c", code}});
    }
    // The editor on group "基本资料" (02) for the operator.
    std::unique_ptr<RightsEditor> editorOnBasicData(const QString& user) {
        auto editor = std::make_unique<RightsEditor>(*m_conn, user);
        // EXPECT is used rather than ASSERT because the helper returns a value. The check after
        // the loop fails the test when no group 02 was found.
        EXPECT_TRUE(editor->open()) << error();
        for (int i = 0; i < editor->groups().size(); ++i)
            if (editor->groups().at(i).code == "02") {
                EXPECT_TRUE(editor->selectGroup(i)) << error();
            }
        EXPECT_EQ(editor->groups().value(editor->currentGroup()).code, "02");
        return editor;
    }
    static int rightIndex(const RightsEditor& e, const QString& code) {
        for (int i = 0; i < e.rights().size(); ++i)
            if (e.rights().at(i).code == code) return i;
        return -1;
    }
    static QStringList ticked(const RightsEditor& e) {
        QStringList codes;
        for (const auto& r : e.rights())
            if (r.checked) codes << r.code;
        return codes;
    }
};

TEST_P(OperatorAdminTest, OnlySystemManagersReachTheListAndTheirRowsAreRefused) {
    ScriptedMessages messages;
    addOperator("02", "张三");
    EXPECT_FALSE(RequireOperatorManager(*m_conn, "02"));
    EXPECT_EQ(messages.lastText(), "只有系统管理员才能使用该功能！ ");
    EXPECT_TRUE(RequireOperatorManager(*m_conn, "01"));

    struct Case {
        // Each check refuses manager 01 with its own message and lets 02 through without any
        // message. The messages are cleared before each call so only that call is seen.
        bool (*check)(Connection&, const QString&);
        const char* refusal;
    };
    for (const Case& c :
         {Case{MayEditOperator, "不能修改系统管理员资料！"}, Case{MayDeleteOperator, "不能删除系统管理员！"},
          Case{MayGrantOperator, "系统管理员拥有全部权限，不需要给他授权。"}}) {
        messages.shown.clear();
        EXPECT_FALSE(c.check(*m_conn, "01"));
        EXPECT_EQ(messages.lastText(), QString::fromUtf8(c.refusal));
        messages.shown.clear();
        EXPECT_TRUE(c.check(*m_conn, "02"));
        EXPECT_TRUE(messages.shown.isEmpty());
    }
    EXPECT_EQ(DeleteOperator(*m_conn, operatorId("01")), DeleteOutcome::Refused);
    EXPECT_EQ(count("SELECT count(*) FROM B_Operator WHERE Code = '01'"), 1);
}

TEST_P(OperatorAdminTest, SavingChecksTheEntriesAndGrantsHistoryBrowsingOnce) {
    ScriptedMessages messages;
    struct Bad {
        OperatorInput input;
        const char* message;
        OperatorField focus;
    };
    // A code or name of only a space counts as empty, and each refusal names the field to focus.
    // None of the three saves, so 05 stays absent.
    for (const Bad& b :
         {Bad{{" ", "甲", "", ""}, "操作员代码不能为空！", OperatorField::Code},
          Bad{{"05", " ", "", ""}, "操作员名称不能为空！", OperatorField::Name},
          Bad{{"05", "甲", "abc", "abd"}, "您输入的密码与确认密码不一致！", OperatorField::Password}}) {
        const OperatorSaveResult r = SaveOperator(*m_conn, 0, b.input);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.focus, b.focus);
        EXPECT_EQ(messages.lastText(), QString::fromUtf8(b.message));
    }
    EXPECT_EQ(operatorId("05"), 0);

    const OperatorSaveResult saved = SaveOperator(*m_conn, 0, {"05", "李四", "pw5", "pw5"});
    ASSERT_TRUE(saved.ok) << messages.lastText().toStdString();
    EXPECT_TRUE(CheckOperatorPassword(*m_conn, "05", "pw5"));
    // The Password column does not hold the typed text pw5.
    EXPECT_EQ(count("SELECT count(*) FROM B_Operator WHERE Code = '05' AND Password = 'pw5'"), 0);
    // A new operator gets exactly one QueryHisBill grant.
    EXPECT_EQ(rightRows("05", "QueryHisBill"), 1);

    // Saving again without typing a password keeps it and does not repeat the grant; a new code takes
    // the grants along.
    OperatorInput again{"06", "李四", "", ""};
    // Saving twice under the new code 06 keeps pw5, leaves a single QueryHisBill grant and moves
    // every grant off 05.
    again.setPassword = false;
    ASSERT_TRUE(SaveOperator(*m_conn, saved.operatorId, again).ok);
    ASSERT_TRUE(SaveOperator(*m_conn, saved.operatorId, again).ok);
    EXPECT_TRUE(CheckOperatorPassword(*m_conn, "06", "pw5"));
    EXPECT_EQ(rightRows("06", "QueryHisBill"), 1);
    EXPECT_EQ(rightRows("05"), 0);

    // A new operator may not take 06: the save fails with the code focused and writes no row.
    const OperatorSaveResult taken = SaveOperator(*m_conn, 0, {"06", "王五", "", ""});
    EXPECT_FALSE(taken.ok);
    EXPECT_EQ(taken.focus, OperatorField::Code);
    EXPECT_EQ(messages.lastText(), "保存数据失败！已存在相同的代码！");
    EXPECT_EQ(count("SELECT count(*) FROM B_Operator WHERE Name = '王五'"), 0);

    // The manager's own row cannot be saved, even under its own code.
    EXPECT_FALSE(SaveOperator(*m_conn, operatorId("01"), {"01", "改名", "", ""}).ok);
    EXPECT_EQ(messages.lastText(), "不能修改系统管理员资料！");
}

TEST_P(OperatorAdminTest, DeletingAnOperatorTakesItsGrantsAlong) {
    ScriptedMessages messages;
    ASSERT_TRUE(SaveOperator(*m_conn, 0, {"07", "赵六", "", ""}).ok);
    run("INSERT INTO S_UserRight (UserCode, ModuleCode, RightCode) VALUES ('07', 'frmGoods', '001')");
    // The scripted yes answers the question DeleteOperator asks.
    messages.answer(true);
    EXPECT_EQ(DeleteOperator(*m_conn, operatorId("07")), DeleteOutcome::Deleted);
    EXPECT_EQ(operatorId("07"), 0);
    EXPECT_EQ(rightRows("07"), 0);
}

TEST_P(OperatorAdminTest, TickRulesFollowTheBaseRight) {
    ScriptedMessages messages;
    addOperator("02", "张三");
    auto editor = editorOnBasicData("02");
    // Opens the first module of group 02 with an empty list of modules to save into.
    ASSERT_TRUE(editor->moveToModule(0, {})) << error();
    const int base = rightIndex(*editor, "001"), add = rightIndex(*editor, "002"),
              edit = rightIndex(*editor, "003");
    ASSERT_GE(base, 0);
    ASSERT_GE(add, 0);
    ASSERT_GE(edit, 0);
    EXPECT_TRUE(ticked(*editor).isEmpty());

    editor->toggle(add); // another right brings the base right
    EXPECT_EQ(ticked(*editor), (QStringList{"001", "002"}));
    EXPECT_TRUE(editor->changed());
    editor->toggle(edit);
    editor->toggle(add); // unticking another right unticks only it
    EXPECT_EQ(ticked(*editor), (QStringList{"001", "003"}));
    editor->toggle(base); // unticking the base right clears every tick
    EXPECT_TRUE(ticked(*editor).isEmpty());
    editor->toggle(base); // ticking it ticks only it
    EXPECT_EQ(ticked(*editor), (QStringList{"001"}));

    // A group without a base right cannot grant the others.
    run("UPDATE S_Right SET IsBase = 0 WHERE RightCode = '001'");
    editor = editorOnBasicData("02");
    ASSERT_TRUE(editor->moveToModule(0, {}));
    editor->toggle(rightIndex(*editor, "002"));
    EXPECT_EQ(messages.lastText(), "未给模块设置基本权限！ ");
    EXPECT_EQ(messages.shown.last().caption, "");
    EXPECT_TRUE(ticked(*editor).isEmpty());
}

TEST_P(OperatorAdminTest, OneGrantGivesSeveralModulesTheSameRights) {
    ScriptedMessages messages;
    addOperator("02", "张三");
    auto editor = editorOnBasicData("02");
    // At least four modules are needed: three receive the grant and the fourth must stay empty.
    ASSERT_GE(editor->modules().size(), 4);
    // An earlier grant on the second module, which the grant replaces.
    run("INSERT INTO S_UserRight (UserCode, ModuleCode, RightCode) VALUES ('02', :m, '004')",
        {{"m", editor->modules().at(1).code}});
    ASSERT_TRUE(editor->moveToModule(0, {}));
    // Ticking 002 brings 001 along, so with 006 the grant writes three rights.
    editor->toggle(rightIndex(*editor, "002"));
    editor->toggle(rightIndex(*editor, "006"));
    // grant writes the ticks to modules 0, 1 and 2 and clears the changed flag.
    ASSERT_TRUE(editor->grant({0, 1, 2})) << error();
    EXPECT_FALSE(editor->changed());
    for (int i = 0; i < 3; ++i) {
        const QString module = editor->modules().at(i).code;
        EXPECT_EQ(count("SELECT count(*) FROM S_UserRight WHERE UserCode = '02' AND ModuleCode = :m AND "
                        "RightCode IN ('001', '002', '006')",
                        {{"m", module}}),
                  3)
            << module.toStdString();
        EXPECT_EQ(rightRows("02", module), 3) << module.toStdString(); // the earlier grant is replaced
        // Moving to each module shows the granted ticks read back.
        ASSERT_TRUE(editor->moveToModule(i, {}));
        EXPECT_EQ(ticked(*editor), (QStringList{"001", "002", "006"}));
    }
    // Module 3 was not in the grant list and holds nothing.
    EXPECT_EQ(rightRows("02", editor->modules().at(3).code), 0);
}

TEST_P(OperatorAdminTest, MovingOnAsksAboutUnsavedTicks) {
    ScriptedMessages messages;
    addOperator("02", "张三");
    auto editor = editorOnBasicData("02");
    ASSERT_TRUE(editor->moveToModule(0, {}));
    // Ticking 001 on module 0 marks the editor changed. Answering no on the way to module 1 asks
    // once and saves nothing.
    editor->toggle(rightIndex(*editor, "001"));
    messages.answer(false);
    ASSERT_TRUE(editor->moveToModule(1, {0}));
    EXPECT_EQ(messages.asked, QStringList{"权限设置已改变！要保存设置吗？"});
    EXPECT_EQ(rightRows("02"), 0);

    // Now on module 1, the yes answer saves the tick into module 1, because {1} names it as the
    // module to save into.
    editor->toggle(rightIndex(*editor, "001"));
    messages.answer(true);
    ASSERT_TRUE(editor->moveToModule(2, {1}));
    EXPECT_EQ(rightRows("02", editor->modules().at(1).code), 1);
    EXPECT_FALSE(editor->changed());
    EXPECT_TRUE(ticked(*editor).isEmpty()); // module 2 holds nothing
}

TEST_P(OperatorAdminTest, PasswordChangeNeedsTheOldPassword) {
    ScriptedMessages messages;
    addOperator("02", "张三");
    ASSERT_TRUE(SetOperatorPassword(*m_conn, "02", "old"));

    // The checks run in order: a wrong old password focuses Old, a mismatched confirmation focuses
    // New, and neither changes the stored password.
    PasswordChangeResult r = ChangeOwnPassword(*m_conn, "02", "wrong", "new", "new");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.focus, PasswordField::Old);
    EXPECT_EQ(messages.lastText(), "输入的旧密码不正确！");
    EXPECT_TRUE(CheckOperatorPassword(*m_conn, "02", "old"));

    r = ChangeOwnPassword(*m_conn, "02", "old", "new", "new1");
    EXPECT_EQ(r.focus, PasswordField::New);
    EXPECT_EQ(messages.lastText(), "新密码与确认新密码不相同！ ");
    EXPECT_TRUE(CheckOperatorPassword(*m_conn, "02", "old"));

    r = ChangeOwnPassword(*m_conn, "02", "old", "new", "new");
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(messages.lastText(), "更改密码成功！");
    EXPECT_TRUE(CheckOperatorPassword(*m_conn, "02", "new"));
    EXPECT_FALSE(CheckOperatorPassword(*m_conn, "02", "old"));

    // An empty new password is accepted and stored.
    EXPECT_TRUE(ChangeOwnPassword(*m_conn, "02", "new", "", "").ok);
    EXPECT_TRUE(CheckOperatorPassword(*m_conn, "02", ""));
}

JXC_INSTANTIATE_BACKENDS(OperatorAdminTest);

} // namespace
