// Message boxes by kind number.
#include "ScriptedMessages.h"

#include <gtest/gtest.h>

using namespace jxc;

// Kinds 1, 2 and 3 each record one box with its own caption, kind 3 as MsgKind::Error; kinds 4 and
// 0 record nothing, so three boxes remain in call order.
TEST(Messages, KindNumbersGiveTheirCaptionsAndOthersShowNothing) {
    test::ScriptedMessages messages;
    ShowMsg("a", 1);
    ShowMsg("b", 2);
    ShowMsg("c", 3);
    ShowMsg("d", 4);
    ShowMsg("e", 0);
    ASSERT_EQ(messages.shown.size(), 3);
    EXPECT_EQ(messages.shown[0].caption, QString("提示"));
    EXPECT_EQ(messages.shown[1].caption, QString("警告"));
    EXPECT_EQ(messages.shown[2].caption, QString("错误"));
    EXPECT_EQ(messages.shown[2].kind, MsgKind::Error);
    EXPECT_EQ(messages.shown[2].text, QString("c"));
}
